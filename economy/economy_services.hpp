#pragma once
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/trusted_clock.hpp"

namespace engine {
class Broker;
class Engine;
}  // namespace engine

// What the economy's static classes stand on. Installed only by ServicesScope (the session's and
// every test fixture's); nothing is owned. Anything left unset falls back to a harmless stand-in
// with one warning, so that an unwired run never writes anywhere by accident.
class EconomyServices {
  public:
    // The tamper-resistant store of coins, prices, the boss and timestamps.
    static engine::ObscuredStore& Obscured();
    // The clock of cool-downs that must resist changes of the device time. Unset: the device clock
    // of CUtils, taken as trusted.
    static engine::TrustedClock& Trusted();
    // The running engine's broker, which carries the coin balance to the labels; nullptr when no
    // engine is installed (messages then go nowhere).
    static engine::Broker* Broker();
    // Seconds of game time since the run began; the game clock paces coin saves.
    static double GameTime();

  private:
    friend class ServicesScope;
    static void SetObscuredStore(engine::ObscuredStore* store);
    static void SetTrustedClock(engine::TrustedClock* clock);
    // A new engine is a new run: whatever the last run kept in memory (the coin balance, the save
    // pacing, the id counter) is forgotten, so a restart reads the stores afresh.
    static void SetEngine(engine::Engine* engine);
};
