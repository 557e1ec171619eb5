#pragma once
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/trusted_clock.hpp"

namespace engine {
class Broker;
class Engine;
}  // namespace engine

// What the economy's static classes stand on, installed by the app at start-up (and by tests).
// Nothing is owned. Anything left unset falls back to a harmless stand-in with one warning, so that
// an unwired run never writes anywhere by accident.
class EconomyServices {
  public:
    // The tamper-resistant store of coins, prices, the boss and timestamps.
    static void SetObscuredStore(engine::ObscuredStore* store);
    static engine::ObscuredStore& Obscured();

    // The clock of cool-downs that must resist changes of the device time. Unset: the device clock
    // of CUtils, taken as trusted.
    static void SetTrustedClock(engine::TrustedClock* clock);
    static engine::TrustedClock& Trusted();

    // The running engine: its broker carries the coin balance to the labels and its game clock
    // paces coin saves. A new engine is a new run: whatever the last run kept in memory (the coin
    // balance, the save pacing, the id counter) is forgotten, so a restart reads the stores afresh.
    static void SetEngine(engine::Engine* engine);
    // nullptr when no engine is installed (messages then go nowhere).
    static engine::Broker* Broker();
    // Seconds of game time since the run began.
    static double GameTime();
};
