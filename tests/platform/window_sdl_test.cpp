/*
 * Checks the window layer: the mapping between window and logical pixels, the way from system
 * events to the game's input, reading back and saving pictures, and the choice of a renderer.
 * Input tests queue made-up gestures on the window, let it translate them into the engine's input
 * and run one frame, after which the input state or a logging component is inspected. The last
 * groups need no engine: they judge device names, a made-up device folder and windows opened
 * directly.
 */
#include "platform/window_sdl.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/platform/offscreen_sdl_fixture.hpp"
#include "tests/support/temp_dir.hpp"

using engine::Vec2;
using Gesture = platform::SdlWindow::Gesture;
using Kind = Gesture::Kind;
using testing_support::OffscreenTest;

namespace {

// The unit of the position depends on the kind: mouse gestures give window pixels, finger gestures
// give fractions of the window from 0 to 1. The finger number matters only for touches.
Gesture G(Kind kind, Vec2 at = {}, long long finger = 0) {
    Gesture g;
    g.kind = kind;
    g.at = at;
    g.finger = finger;
    return g;
}

Gesture KeyDown(engine::Key key) {
    Gesture g = G(Kind::Key);
    g.key = key;
    return g;
}

struct FitCase {
    const char* name;
    int w, h;
    float scale, offsetX, offsetY;
};

class LetterboxTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxTest, FitsTheLogicalScreenEvenlyAndCentred) {
    const FitCase& c = GetParam();
    const platform::Letterbox b = platform::Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_FLOAT_EQ(b.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(b.offsetY, c.offsetY);
    // The far corner of the logical screen lies one scaled screen size beyond the offset, so it
    // must map back to (1280, 720).
    const Vec2 corner = b.ToLogical({c.offsetX + 1280 * c.scale, c.offsetY + 720 * c.scale});
    EXPECT_NEAR(corner.x, 1280, 1e-3);
    EXPECT_NEAR(corner.y, 720, 1e-3);
    // The point may lie in a bar; the two conversions must undo each other there as well.
    const Vec2 back = b.ToOutput(b.ToLogical({123, 45}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
}

// For the square window the scale is 1000 / 1280 = 0.78125 and the picture is 562.5 pixels high;
// half of the remaining 437.5 is 218.75, cut to the whole pixel 218. The phone is limited by its
// height: 1080 / 720 = 1.5, and (2400 - 1920) / 2 = 240. A window of no size gets scale 1, so
// converting back never divides by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterboxTest,
    ::testing::Values(FitCase{"same", 1280, 720, 1, 0, 0}, FitCase{"dense", 2560, 1440, 2, 0, 0},
                      FitCase{"wide", 1920, 720, 1, 320, 0}, FitCase{"square", 1000, 1000, 0.78125f, 0, 218},
                      FitCase{"phone", 2400, 1080, 1.5f, 240, 0}, FitCase{"nothing", 0, 0, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Notes what the game sees of the keys, frame by frame.
struct KeyLog : engine::Component {
    std::vector<std::string> seen;
    // Keys that go down in the same frame are noted in the order of these checks, not in the order
    // they were pressed, so a test about order needs separate frames.
    void Update() override {
        if (engine().input().GetKeyDown(engine::Key::Space)) seen.push_back("space");
        if (engine().input().GetKeyDown(engine::Key::Back)) seen.push_back("back");
        if (engine().input().GetKeyDown(engine::Key::F11)) seen.push_back("f11");
        if (engine().input().GetKeyDown(engine::Key::Backspace)) seen.push_back("backspace");
        if (engine().input().GetKeyDown(engine::Key::Left)) seen.push_back("left");
        if (!engine().input().textTyped().empty()) seen.push_back("text " + engine().input().textTyped());
    }
};

// A 640 x 480 window: the logical screen is drawn at half size with 60-pixel bars above and below.
class WindowInputTest : public OffscreenTest {
  protected:
    void SetUp() override { Open(640, 480); }
    // The order matters: the gestures are queued, the window turns them into input, and only then
    // does the frame let the game see them. All gestures of one call land in the same frame.
    platform::WindowEvents Pump(std::initializer_list<Gesture> gestures) {
        for (const Gesture& g : gestures) window->Simulate(g);
        auto ev = window->PumpEvents(engine->input());
        engine->Frame(1.0 / 60);
        return ev;
    }
    engine::Input& input() { return engine->input(); }
};

TEST_F(WindowInputTest, MouseIsThePointerInLogicalPixels) {
    // With scale 0.5 and a 60-pixel bar, (320, 240) becomes 320 / 0.5 = 640 and (240 - 60) / 0.5 =
    // 360. In the same way (0, 60) is the logical origin and (640, 420) the far corner.
    Pump({G(Kind::MouseDown, {320, 240})});
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_NEAR(input().pointerScreen().x, 640, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 360, 0.5);
    Pump({G(Kind::MouseMove, {0, 60})});
    EXPECT_NEAR(input().pointerScreen().x, 0, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 0, 0.5);
    Pump({G(Kind::MouseUp, {640, 420})});
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_NEAR(input().pointerScreen().x, 1280, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 720, 0.5);
}

TEST_F(WindowInputTest, AMouseDownWhileTheButtonIsHeldIsIgnored) {
    Pump({G(Kind::MouseDown, {320, 240})});
    Pump({G(Kind::MouseDown, {100, 100})});  // its up was lost on the way
    EXPECT_TRUE(input().pointerHeld());
    // The second press must not move the pointer either: it stays where the first one put it.
    EXPECT_NEAR(input().pointerScreen().x, 640, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 360, 0.5);
    Pump({G(Kind::MouseUp, {100, 100})});
    EXPECT_FALSE(input().pointerHeld());
    Pump({G(Kind::MouseDown, {320, 240})});
    EXPECT_TRUE(input().pointerHeld()) << "the next press is taken again";
}

TEST_F(WindowInputTest, MovesWithoutAPressAreNotDrags) {
    Pump({G(Kind::MouseMove, {100, 100})});
    EXPECT_FALSE(input().pointerHeld());
    // The pointer has not been pressed yet, so it still has its starting position; a move taken as
    // a drag would have put it at 200.
    EXPECT_EQ(input().pointerScreen().x, 0);
}

TEST_F(WindowInputTest, TouchIsTheSamePointerFirstFingerOnly) {
    // A quarter of 640 is 160, which is 320 in logical pixels; half of 480 is 240, which is 360
    // after the bar is taken off.
    Pump({G(Kind::FingerDown, {0.25f, 0.5f}, 7)});
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_NEAR(input().pointerScreen().x, 320, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 360, 0.5);

    // Another finger and the mouse neither move nor lift the pointer.
    Pump({G(Kind::FingerDown, {0.9f, 0.9f}, 8), G(Kind::FingerUp, {0.9f, 0.9f}, 8),
          G(Kind::MouseDown, {600, 400})});
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_NEAR(input().pointerScreen().x, 320, 0.5);

    // 0.125 of 480 is 60, exactly the height of the bar, so the finger is at the top edge of the
    // logical screen.
    Pump({G(Kind::FingerMove, {0.5f, 0.125f}, 7)});
    EXPECT_NEAR(input().pointerScreen().x, 640, 0.5);
    EXPECT_NEAR(input().pointerScreen().y, 0, 0.5);
    Pump({G(Kind::FingerUp, {0.5f, 0.125f}, 7)});
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(WindowInputTest, MouseEventsMadeUpFromTouchAreIgnored) {
    Gesture fake = G(Kind::MouseDown, {320, 240});
    // Marks a mouse event that was derived from a touch. The finger events already move the
    // pointer, so taking this one too would count the touch twice.
    fake.touchMouse = true;
    Pump({fake});
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(WindowInputTest, KeysReachTheGameAndF11StaysWithTheWindow) {
    auto* log = scene().CreateObject("Log")->AddComponent<KeyLog>();
    engine->Frame(1.0 / 60);
    Pump({KeyDown(engine::Key::Space)});
    Pump({KeyDown(engine::Key::Back), KeyDown(engine::Key::F11)});
    // F11 went down in the same frame as Back, yet the log has no entry for it.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"space", "back"}));
}

TEST_F(WindowInputTest, TypedTextAndHeldEditingKeysReachTheTextFields) {
    auto* log = scene().CreateObject("Log")->AddComponent<KeyLog>();
    engine->Frame(1.0 / 60);
    Gesture text = G(Kind::Text);
    // The last two bytes are one accented letter in UTF-8, so this also shows that text passes
    // through whole and not cut to ASCII.
    text.text = "-5\xc3\xa9";
    Pump({text});
    // An editing key held down repeats; the game's own keys do not.
    Gesture held = KeyDown(engine::Key::Backspace), heldSpace = KeyDown(engine::Key::Space);
    held.repeat = heldSpace.repeat = true;
    Pump({KeyDown(engine::Key::Backspace)});
    Pump({held, heldSpace});
    Pump({KeyDown(engine::Key::Left)});
    // Backspace appears twice, once for the press and once for the repeat. The repeated Space came
    // in the same frame as the second Backspace and left no entry.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"text -5\xc3\xa9", "backspace", "backspace", "left"}));
}

TEST_F(WindowInputTest, QuitMinimiseAndRestoreAreReported) {
    auto ev = Pump({G(Kind::Minimize)});
    // The value is optional, so its presence is asserted before it is read; reading an empty one
    // would be undefined.
    ASSERT_TRUE(ev.pause.has_value());
    EXPECT_TRUE(*ev.pause);
    ev = Pump({G(Kind::Restore)});
    ASSERT_TRUE(ev.pause.has_value());
    EXPECT_FALSE(*ev.pause);
    EXPECT_FALSE(ev.quit);
    EXPECT_TRUE(Pump({G(Kind::Quit)}).quit);
}

// A click through the window lands on the button under it, letterbox and all.
TEST_F(WindowInputTest, AClickPressesTheButtonUnderIt) {
    auto* o = scene().CreateObject("Button", Canvas());
    o->transform.localPosition = {1000, 600, 0};
    auto* b = o->AddComponent<engine::UIButton>();
    b->size = {100, 60};
    int clicks = 0;
    b->onClick.Connect(b, [&] { ++clicks; });
    // The click is given in logical pixels, (1000, 600) being window pixel (500, 360). Press and
    // release arrive in one pump, and a single frame must be enough to make a click of them.
    window->PushClick({1000, 600});
    window->PumpEvents(engine->input());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // The button covers x 950 to 1050, so 880 misses it and the count stays at 1.
    window->PushClick({880, 600});
    window->PumpEvents(engine->input());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, ReadsBackWhatWasDrawnAndKeepsItAsBmp) {
    auto* box = scene().CreateObject("Box", Canvas())->AddComponent<engine::UIImage>();
    box->transform().localPosition = {640, 360, 0};
    box->size = {1280, 720};
    box->color = {0, 0.5f, 1, 1};
    const engine::Image img = Draw();
    // The picture has the window's size in pixels, not that of the logical screen.
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    const testing_support::TempDir dir;
    const std::string file = (dir / "window_sdl_test.bmp").string();
    ASSERT_TRUE(platform::SaveImageBmp(img, file));
    auto back = platform::LoadImageBmp(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 640);
    // Saving and loading must lose nothing: every byte is compared, alpha included.
    EXPECT_EQ(back->rgba, img.rgba);
    EXPECT_TRUE(Near(At(*back, 320, 240), {0, 128, 255}, 2));
    // Row 30 is in the upper bar, which ends at row 60, so it stays black although the box fills
    // the logical screen.
    EXPECT_TRUE(Near(At(*back, 320, 30), {0, 0, 0}, 2));
    EXPECT_FALSE(platform::LoadImageBmp(file + ".missing"));
}

}  // namespace

namespace {

// OpenGL on the processor is what the software renderer beats; a graphics card's driver is kept.
struct DeviceCase {
    const char* device;
    bool onProcessor;
};

class GlDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(GlDeviceTest, OpenGlOnTheProcessorIsToldFromAGraphicsCard) {
    EXPECT_EQ(platform::DrawsOnTheProcessor(GetParam().device), GetParam().onProcessor) << GetParam().device;
}

// The Radeon's name mentions LLVM as well, so that word alone must not count as drawing on the
// processor. An empty name is not taken for a software device either.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlDeviceTest,
    ::testing::Values(DeviceCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, DeviceCase{"softpipe", true},
                      DeviceCase{"Software Rasterizer", true},
                      DeviceCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      DeviceCase{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
                      DeviceCase{"", false}));

// A machine without a graphics device draws in software without trying OpenGL first: a render
// node or the proprietary driver's device is one; a display card node alone is not.
struct DeviceFolderCase {
    std::vector<const char*> files;
    bool hasDevice;
};

class GraphicsDeviceTest : public ::testing::TestWithParam<DeviceFolderCase> {};

TEST_P(GraphicsDeviceTest, AGraphicsDeviceIsFoundInTheDeviceFolder) {
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    const std::filesystem::path dev =
        std::filesystem::path(MERGELINGS_BUILD_DIR) / ("graphics-device-test-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process number may have left, since a stray
    // file could change the answer.
    std::filesystem::remove_all(dev);
    std::filesystem::create_directories(dev);
    for (const char* f : GetParam().files) {
        std::filesystem::create_directories((dev / f).parent_path());
        // Plain files stand in for device nodes, so the check has to go by path and must not
        // insist on a real device.
        std::ofstream(dev / f).put('\n');
    }
    // An EXPECT and not an ASSERT, so that the folder is still removed below when the check fails.
    EXPECT_EQ(platform::HasGraphicsDevice(dev), GetParam().hasDevice);
    std::filesystem::remove_all(dev);
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsDeviceTest,
                         ::testing::Values(DeviceFolderCase{{}, false},
                                           DeviceFolderCase{{"dri/card0"}, false},
                                           DeviceFolderCase{{"dri/card0", "dri/renderD128"}, true},
                                           DeviceFolderCase{{"nvidia0"}, true},
                                           DeviceFolderCase{{"null", "tty"}, false}));

// A renderer asked for by name draws; one that cannot draw here leaves the choice to the machine.
TEST(WindowRendererTest, ARendererByNameOrTheMachinesChoice) {
    // Must be set before a window is opened, because SDL reads it when it starts its video part.
    // The dummy driver needs no display, and the setting stays for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const auto& [asked, drawing] :
         {std::pair{"software", "software"}, std::pair{"no-such-renderer", "software"},
          std::pair{"auto", "software"}}) {
        std::string error;
        platform::SdlWindow::Options o;
        o.vsync = false;
        // Under the dummy driver all three requests end in software drawing: asked for by name, as
        // the fallback for an unknown name, and as the automatic choice.
        o.renderer = asked;
        auto w = platform::SdlWindow::Open(o, &error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->rendererName(), drawing) << asked;
    }
}

}  // namespace
