#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace testing_support {

// A person's tap at the centre of an interface element, routed by the engine's input: one frame
// down, one frame up.
inline void TapOn(engine::Engine& engine, const engine::UIRect& r) {
    const engine::Rect box = r.CanvasRect();
    const engine::Vec2 at{box.x + box.w / 2, box.y + box.h / 2};
    engine.input().QueuePointerDown(at);
    engine.Frame(1.0 / 60);
    engine.input().QueuePointerUp(at);
    engine.Frame(1.0 / 60);
}

// Writes down what happens to it, for order-of-events checks.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    size_t Count(const std::string& s) const {
        size_t n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
};

// An engine with the headless backends and one empty scene, driven at 60 frames a second.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : engine(nullptr, nullptr) {
        engine.RegisterScene(0, "Test", [](engine::Scene&) {});
        engine.LoadScene(0);
    }
    engine::Scene& scene() { return *engine.scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    Journal journal;  // outlives the engine, so goodbye hooks may still write to it
    engine::Engine engine;
};

}  // namespace testing_support
