/*
 * Lets a test draw frames with the SDL renderer and read them back as pixels. SetUp calls Open,
 * which builds the window, the renderer, the engine and a scene in that order, as each step uses
 * the one before. A test then adds objects through scene(), calls Draw, and checks pixels of the
 * returned image with At and Near. The engine owns the renderer, so the plain pointer kept beside
 * it is good only while that engine lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_sdl.hpp"

namespace testing_support {

// A real SDL window with no display behind it (SDL's dummy video driver, drawn in software), an
// engine drawing into it with the SDL renderer, and one empty scene.
class OffscreenTest : public ::testing::Test {
  public:
    struct Rgb {
        int r, g, b;
    };

  protected:
    void Open(int width = 1280, int height = 720) {
        // SDL reads this when its video starts, so it has to be set before the window opens; the
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        platform::SdlWindow::Options o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        o.software = true;
        window = platform::SdlWindow::Open(o, &error);
        ASSERT_TRUE(window) << error;
        // The pointer is taken before the move below hands ownership to the engine, so that tests
        // can still reach stats() and letterbox().
        auto r = std::make_unique<platform::SdlRenderer>(window->renderer());
        renderer = r.get();
        // Opaque black is what tests expect wherever nothing was drawn.
        renderer->SetClearColor({0, 0, 0, 1});
        engine = std::make_unique<engine::Engine>(std::move(r), nullptr);
        engine->RegisterScene(0, "Test", [](engine::Scene&) {});
        engine->LoadScene(0);
    }
    void SetUp() override { Open(); }
    void TearDown() override {
        engine.reset();  // the renderer's textures go before the window
        window.reset();
    }

    engine::Scene& scene() { return *engine->scene(); }
    engine::Image Draw() {
        engine->Frame(1.0 / 60);
        auto img = window->ReadPixels();
        EXPECT_TRUE(img);
        return img ? *img : engine::Image();
    }

    // A picture of one colour, `w` x `h` pixels, `ppu` pixels to a world unit.
    static std::shared_ptr<const engine::Sprite> Solid(engine::Color c, int w = 64, int h = 64,
                                                       float ppu = 64) {
        engine::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* p = img.pixel(x, y);
                p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
            }
        auto s = std::make_shared<engine::Sprite>();
        s->image = std::make_shared<const engine::Image>(std::move(img));
        s->pixelsPerUnit = ppu;
        return s;
    }
    // Takes 0 to 1 and rounds to the nearest byte: 0.5 gives 127.5, which becomes 128. Values
    // outside that range would not fit the byte.
    static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); }

    static Rgb At(const engine::Image& img, int x, int y) {
        const auto* p = img.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Each channel is judged alone: with the default tolerance 128 matches 122, but not 121.
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    engine::GameObject* Canvas(int order = 0) {
        engine::GameObject* c = scene().CreateObject("Canvas");
        c->AddComponent<engine::Canvas>()->sortingOrder = order;
        return c;
    }

    std::unique_ptr<platform::SdlWindow> window;
    platform::SdlRenderer* renderer = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
