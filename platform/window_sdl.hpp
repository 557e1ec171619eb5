#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/paint/image.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "platform/renderer_sdl.hpp"
#include "platform/window_placement.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

// What the window heard in one pump, besides the pointer and keys it passed to the input.
struct WindowEvents {
    bool quit = false;
    std::optional<bool> pause;  // true: to the background; false: back
};

// Whether OpenGL, by the name it gives its device, draws on the processor (no graphics driver).
bool DrawsOnTheProcessor(const std::string& glDevice);
// Whether the machine's device folder (/dev) holds a graphics device that OpenGL could draw with:
// a render node of the kernel's graphics drivers, or the proprietary driver's device.
bool HasGraphicsDevice(const std::filesystem::path& devices);

// The game's window: resizable, 1280 x 720 logical pixels letterboxed into whatever size it has,
// drawn at the screen's real pixel density. F11 toggles full screen. Mouse and touch reach the
// game as one pointer in logical pixels; Space and Escape (or a phone's back key) as keys.
// Typed text and the editing keys (Backspace, Delete, the arrows, Home, End) reach the text fields.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Mergelings";
        int width = 1280, height = 720;
        // Where the player left the window last time; fitted to the displays there are now
        // (FitToDisplays) and wins over width and height.
        std::optional<WindowPlacement> placement;
        bool vsync = true;
        bool software = false;  // draw without the graphics card (tests)
        // SDL's renderer by name ("opengl", "software", ...); "auto" or empty: the one that
        // serves this machine (see ChooseRenderer).
        std::string renderer;
    };
    // Null (and `error` says why) when there is no display to open a window on.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The name of the renderer drawing ("opengl", "software", ...).
    std::string rendererName() const;
    WindowEvents PumpEvents(engine::Input& input);
    // Passes one event on: pointer and keys to `input`, window matters to `out`.
    void HandleEvent(const SDL_Event& event, engine::Input& input, WindowEvents& out);
    void Present();
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's size and place while not full screen (the last ones it had before it went full
    // screen), and whether it is full screen now: what the next start opens with.
    WindowPlacement Placement() const;

    // Logical pixels of a point given in window coordinates (what mouse events carry).
    engine::Vec2 WindowToLogical(engine::Vec2 windowPoint) const;
    engine::Vec2 LogicalToWindow(engine::Vec2 logical) const;
    Letterbox letterbox() const;

    // What a person does, put into the event queue as the system would: for drivers that play
    // the game through the window (the window tests) and for testing the window itself.
    struct Gesture {
        enum class Kind {
            MouseDown,
            MouseMove,
            MouseUp,
            FingerDown,
            FingerMove,
            FingerUp,
            Key,
            Text,  // typed text, as the keyboard's text input sends it
            Quit,
            Minimize,
            Restore
        };
        Kind kind = Kind::MouseDown;
        engine::Vec2 at;  // window points for the mouse; 0..1 across the window for a finger
        long long finger = 0;
        engine::Key key = engine::Key::Space;
        bool repeat = false;      // a key held down, repeating
        std::string text = {};    // for Text: UTF-8, at most 31 bytes
        bool touchMouse = false;  // a mouse event that the system made up from a touch
    };
    void Simulate(const Gesture& gesture) const;
    // A left-button press and release at a logical point.
    void PushClick(engine::Vec2 logical) const;
    // The frame drawn so far (before Present), as RGBA pixels.
    std::optional<engine::Image> ReadPixels() const;

  private:
    SdlWindow() = default;
    static SDL_Renderer* CreateRenderer(SDL_Window* window, const Options& options);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::int64_t finger_ = -1;  // the finger that is the pointer, while one is down
    bool mouseHeld_ = false;
    bool Windowed() const;  // neither full screen, minimised nor maximised
    void NoteWindowedPlace();
    WindowPlacement MeasuredPlace() const;  // as the window stands now
    WindowPlacement windowed_;              // the last size and place seen while not full screen
};

// Writes `image` as a BMP file; reads BMP files back (screenshots, test pictures).
bool SaveImageBmp(const engine::Image& image, const std::string& file);
std::optional<engine::Image> LoadImageBmp(const std::string& file);

}  // namespace platform
