#include "platform/window_sdl.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/runtime/log.hpp"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Touch reaches us as fingers; a mouse is not also a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("no display to open a window on");
    // Without a display SDL falls back to drivers that draw nowhere: the game would run unseen
    // for ever. They serve only when asked for by name (the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        if (error) *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY lead nowhere)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    WindowPlacement place;
    place.width = options.width;
    place.height = options.height;
    if (options.placement) {
        std::vector<ScreenRect> displays;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        place = FitToDisplays(*options.placement, displays);
    }
    const int x = place.position ? place.position->x : int(SDL_WINDOWPOS_CENTERED);
    const int y = place.position ? place.position->y : int(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, place.width, place.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot open the window");
    }
    w->NoteWindowedPlace();
    if (place.fullscreen) w->ToggleFullscreen();
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // The keyboard's text reaches the game's text fields (SDL leaves it off on some systems).
    SDL_StartTextInput();
    w->renderer_ = CreateRenderer(w->window_, options);
    if (!w->renderer_) return fail("cannot draw in the window");
    engine::Log().debug("Drawing with '{}'", w->rendererName());
    return w;
}

namespace {

const char* RendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return r && SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "";
}

// The graphics driver behind an OpenGL renderer, as OpenGL names it ("llvmpipe (LLVM 15.0.6, 256
// bits)", or a graphics card's name).
std::string GlDevice(SDL_Renderer* r) {
    if (std::strncmp(RendererName(r), "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The keys a text field edits with, which repeat while held; the typed characters themselves
// come as text input.
constexpr std::pair<SDL_Keycode, engine::Key> kEditingKeys[] = {
    {SDLK_BACKSPACE, engine::Key::Backspace}, {SDLK_DELETE, engine::Key::Delete},
    {SDLK_LEFT, engine::Key::Left},           {SDLK_RIGHT, engine::Key::Right},
    {SDLK_HOME, engine::Key::Home},           {SDLK_END, engine::Key::End}};

std::optional<engine::Key> EditingKey(SDL_Keycode sym) {
    for (const auto& [code, key] : kEditingKeys)
        if (code == sym) return key;
    return std::nullopt;
}

SDL_Keycode KeyCode(engine::Key key) {
    for (const auto& [code, k] : kEditingKeys)
        if (k == key) return code;
    return key == engine::Key::Space ? SDLK_SPACE : key == engine::Key::Back ? SDLK_ESCAPE : SDLK_F11;
}

}  // namespace

bool DrawsOnTheProcessor(const std::string& glDevice) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (glDevice.find(soft) != std::string::npos) return true;
    return false;
}

namespace {

// SDL's software renderer for a window whose OpenGL would draw on the processor, if at all. SDL
// would otherwise open a hidden OpenGL window to learn whether to show the window's pixels through
// OpenGL, which it does only for some graphics cards' drivers.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool HasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists(devices / "nvidia0", ec);
}

SDL_Renderer* SdlWindow::CreateRenderer(SDL_Window* window, const Options& options) {
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const std::string& asked = options.software ? std::string("software") : options.renderer;
    if (!asked.empty() && asked != "auto") {
        // One by name; when it cannot draw here, the machine's choice.
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || asked != info.name) continue;
            const Uint32 kind = asked == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
            if (SDL_Renderer* r = SDL_CreateRenderer(window, i, kind | vsync)) return r;
        }
        engine::Log().warn("Cannot draw with the renderer '{}' ({}); choosing one", asked, SDL_GetError());
    }
    // A graphics card draws fastest. Without its driver, OpenGL draws on the processor, and SDL's
    // own software renderer draws the same frame for a fraction of the processor time. With no
    // graphics device at all that is known without loading OpenGL, which takes a good part of the
    // start on such a machine.
    if (!HasGraphicsDevice("/dev")) {
        engine::Log().info("No graphics device; drawing with SDL's software renderer");
        return CreateSoftwareRenderer(window);
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (r) {
        const std::string device = GlDevice(r);
        if (!DrawsOnTheProcessor(device)) return r;
        engine::Log().info("OpenGL draws on the processor here ({}); drawing with SDL's software renderer",
                           device);
        SDL_DestroyRenderer(r);
    } else {
        engine::Log().info("No accelerated drawing ({}); drawing in software", SDL_GetError());
    }
    return CreateSoftwareRenderer(window);
}

std::string SdlWindow::rendererName() const {
    return RendererName(renderer_);
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out lets SDL close what it opened for itself (its bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool SdlWindow::Windowed() const {
    constexpr Uint32 kNotWindowed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;
    return (SDL_GetWindowFlags(window_) & kNotWindowed) == 0;
}

void SdlWindow::NoteWindowedPlace() {
    // Full screen, minimised and maximised sizes are not the player's own choice of size.
    if (!Windowed()) return;
    windowed_ = MeasuredPlace();
}

WindowPlacement SdlWindow::MeasuredPlace() const {
    WindowPlacement p;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    // Some desktops (Wayland) do not let a program know or choose where its window stands.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0) return p;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // SDL tells where the drawing area stands, but a new window is placed by its outer corner,
    // the desktop's frame included: kept as it was, the window would creep down by its title bar
    // at every start.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    p.position = ScreenRect{x - left, y - top, 0, 0};
    return p;
}

WindowPlacement SdlWindow::Placement() const {
    // Measured again now: the frame's size may have come after the window's last move.
    WindowPlacement p = Windowed() ? MeasuredPlace() : windowed_;
    p.fullscreen = fullscreen();
    return p;
}

Letterbox SdlWindow::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::Fit(w, h);
}

engine::Vec2 SdlWindow::WindowToLogical(engine::Vec2 p) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // On a dense screen the window's points are several output pixels each.
    const float kx = ww > 0 ? float(ow) / ww : 1, ky = wh > 0 ? float(oh) / wh : 1;
    return Letterbox::Fit(ow, oh).ToLogical({p.x * kx, p.y * ky});
}

engine::Vec2 SdlWindow::LogicalToWindow(engine::Vec2 logical) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const engine::Vec2 out = Letterbox::Fit(ow, oh).ToOutput(logical);
    return {ow > 0 ? out.x * ww / ow : out.x, oh > 0 ? out.y * wh / oh : out.y};
}

WindowEvents SdlWindow::PumpEvents(engine::Input& input) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, input, out);
    return out;
}

void SdlWindow::HandleEvent(const SDL_Event& e, engine::Input& input, WindowEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.pause = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.pause = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.pause = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.pause = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                NoteWindowedPlace();
            break;
        case SDL_TEXTINPUT:
            input.QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Editing keys repeat while held, as they do in any text field.
            if (auto edit = EditingKey(e.key.keysym.sym)) {
                input.QueueKeyDown(*edit);
                break;
            }
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_SPACE) input.QueueKeyDown(engine::Key::Space);
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                input.QueueKeyDown(engine::Key::Back);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A down while the button is held means its up was lost: the press held goes on.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0 ||
                mouseHeld_)
                break;
            mouseHeld_ = true;
            input.QueuePointerDown(WindowToLogical({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            input.QueuePointerMove(WindowToLogical({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const float notches = float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            input.QueueWheel(WindowToLogical({float(x), float(y)}), notches);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
                break;
            mouseHeld_ = false;
            input.QueuePointerUp(WindowToLogical({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // The first finger down is the pointer; other fingers are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ >= 0 || mouseHeld_) break;
                finger_ = e.tfinger.fingerId;
            } else if (e.tfinger.fingerId != finger_) {
                break;
            }
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer_, &ow, &oh);
            const engine::Vec2 p = Letterbox::Fit(ow, oh).ToLogical({e.tfinger.x * ow, e.tfinger.y * oh});
            if (e.type == SDL_FINGERDOWN) input.QueuePointerDown(p);
            if (e.type == SDL_FINGERMOTION) input.QueuePointerMove(p);
            if (e.type == SDL_FINGERUP) {
                input.QueuePointerUp(p);
                finger_ = -1;
            }
            break;
        }
        default:
            break;
    }
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::ToggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log().warn("Cannot switch full screen: {}", SDL_GetError());
}

void SdlWindow::Simulate(const Gesture& g) const {
    using Kind = Gesture::Kind;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    const Uint32 id = SDL_GetWindowID(window_);
    switch (g.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
            e.type = g.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = id;
            e.button.which = g.touchMouse ? SDL_TOUCH_MOUSEID : 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = g.kind == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(std::lround(g.at.x));
            e.button.y = static_cast<Sint32>(std::lround(g.at.y));
            break;
        case Kind::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.which = g.touchMouse ? SDL_TOUCH_MOUSEID : 0;
            e.motion.x = static_cast<Sint32>(std::lround(g.at.x));
            e.motion.y = static_cast<Sint32>(std::lround(g.at.y));
            break;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            e.type = g.kind == Kind::FingerDown   ? SDL_FINGERDOWN
                     : g.kind == Kind::FingerMove ? SDL_FINGERMOTION
                                                  : SDL_FINGERUP;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = g.finger;
            e.tfinger.x = g.at.x;
            e.tfinger.y = g.at.y;
            e.tfinger.pressure = 1;
            e.tfinger.windowID = id;
            break;
        case Kind::Key:
            e.type = SDL_KEYDOWN;
            e.key.windowID = id;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = KeyCode(g.key);
            e.key.repeat = g.repeat ? 1 : 0;
            break;
        case Kind::Text:
            e.type = SDL_TEXTINPUT;
            e.text.windowID = id;
            std::snprintf(e.text.text, sizeof e.text.text, "%s", g.text.c_str());
            break;
        case Kind::Quit:
            e.type = SDL_QUIT;
            break;
        case Kind::Minimize:
        case Kind::Restore:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = g.kind == Kind::Minimize ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
            break;
    }
    SDL_PushEvent(&e);
}

void SdlWindow::PushClick(engine::Vec2 logical) const {
    const engine::Vec2 p = LogicalToWindow(logical);
    Simulate({Gesture::Kind::MouseDown, p});
    Simulate({Gesture::Kind::MouseUp, p});
}

std::optional<engine::Image> SdlWindow::ReadPixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return std::nullopt;
    engine::Image img(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        engine::Log().error("Cannot read the frame back: {}", SDL_GetError());
        return std::nullopt;
    }
    return img;
}

bool SaveImageBmp(const engine::Image& image, const std::string& file) {
    if (image.empty()) return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = SDL_SaveBMP(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::optional<engine::Image> LoadImageBmp(const std::string& file) {
    SDL_Surface* raw = SDL_LoadBMP(file.c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    engine::Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace platform
