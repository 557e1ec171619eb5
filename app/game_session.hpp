#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/device_clock.hpp"
#include "engine/engine.hpp"
#include "engine/obscured_store.hpp"
#include "engine/prefs_store.hpp"

namespace app {

struct SessionOptions {
    std::string saveDir;     // empty: the player's usual save folder
    std::uint32_t seed = 0;  // 0: a fresh random seed each run
    bool headless = true;
};

// One run of the game, from start-up to quit: the engine with its backends, the player's stores on
// the save folder and the game's scenes. The headless runner makes a new session on `restart`.
class GameSession {
  public:
    GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                std::unique_ptr<engine::AudioBackend> audio, engine::SystemDeviceClock* deviceClock);
    ~GameSession();

    // Enters the first scene (window) or, headless, the home scene as if play had been pressed.
    void Start();
    void Frame(double dt) { engine_->Frame(dt); }
    void Pause(bool paused) { engine_->Pause(paused); }
    // The app closes: every component hears it, then the stores are flushed.
    void Quit();
    // Ends without the quit report: nothing more is saved (a scenario stopped on an error).
    void Abandon() { quit_ = true; }

    engine::Engine& engine() { return *engine_; }
    const SessionOptions& options() const { return options_; }
    engine::SystemDeviceClock& deviceClock() { return *deviceClock_; }

  private:
    SessionOptions options_;
    // The player's stores, until the session owns all of them.
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::ObscuredStore> obscured_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SystemDeviceClock* deviceClock_;
    bool quit_ = false;
};

}  // namespace app
