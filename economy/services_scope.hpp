#pragma once
#include <functional>
#include <optional>

#include "engine/runtime/analytics_backend.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/storage/trusted_clock.hpp"
#include "framework/framework_hooks.hpp"
#include "framework/game_config.hpp"

namespace engine {
class Engine;
}  // namespace engine

// Everything a run of the game stands on that the static classes below the game reach without a
// scene: the two stores, the clocks, the engine and the framework's hooks. Nothing here is owned;
// each piece must outlive the scope that installs it.
struct Services {
    engine::PreferenceStore& prefs;      // under CPlayerPrefs, encrypted
    engine::ObscuredStore& obscured;     // coins, prices, the boss, timestamps
    engine::DeviceClock& deviceClock;    // the boost's "now"
    engine::TrustedClock& trustedClock;  // the stamps and cool-downs, which resist clock changes
    engine::Engine& engine;              // its broker and game clock serve the economy
    // The cipher's fixed values; nullopt leaves the ones installed before (the shipped file's,
    // read on first need).
    std::optional<PrefsCipherSettings> cipher;
    // The advert service's interstitial, for the framework's paced one; empty: no adverts.
    FrameworkHooks::Adverts adverts;
    // Where usage events go; none: nowhere.
    engine::AnalyticsBackend* analytics = nullptr;
    // The seconds of frames the run has played, which no change of the device's date moves: the
    // action timers' latest time runs on by them while the device clock lags behind it. Empty (a
    // test's clocks): the device clock's own forward steps count instead.
    std::function<double()> runSeconds = {};
};

// The one way to install the services: the session does it for a run of the game and every test
// fixture does it for its test, so that both stand on the same ground. Installing switches the
// preference cipher on before anything can be stored (the game never stores in plain text) and
// begins a new run of the economy (what the last run kept in memory is forgotten). The scope
// removes everything again in the reverse order; in between nothing else installs or removes a
// service. Only one scope at a time: a second one throws std::logic_error, since its end would
// strip the first one's services.
class ServicesScope {
  public:
    explicit ServicesScope(const Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

    // Whether a scope is installed now.
    static bool Active();
};
