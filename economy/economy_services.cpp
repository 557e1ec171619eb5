/*
 * Hands the economy code its store, clock, broker and game time from one process-wide State, so
 * static classes such as CurrencyController need nothing passed in. An installed object is used
 * first; without one the getters fall back to a store in memory, the device clock, the process
 * clock, or null for the broker. Installing an engine also starts a new run.
 */
#include "economy/economy_services.hpp"

#include <chrono>
#include <cstdint>
#include <memory>

#include "economy/currency_controller.hpp"
#include "economy/game_tools.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "framework/c_utils.hpp"

namespace {

// The device clock of CUtils taken as trusted, read afresh each time since tests swap it.
class CUtilsTrustedClock final : public engine::TrustedClock {
  public:
    std::int64_t NowUnixMillis() override { return CUtils::DeviceClock().NowUnixMillis(); }
    int LocalUtcOffsetSeconds() override { return CUtils::DeviceClock().LocalUtcOffsetSeconds(); }
};

struct State {
    // Installed objects are not owned: they must outlive their use here or be replaced, or set to
    // null, first.
    engine::ObscuredStore* obscured = nullptr;
    std::unique_ptr<engine::ObscuredStore> fallbackObscured;
    engine::TrustedClock* trusted = nullptr;
    CUtilsTrustedClock fallbackTrusted;
    engine::Engine* engine = nullptr;
    bool warnedNoEngine = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void EconomyServices::SetObscuredStore(engine::ObscuredStore* store) {
    S().obscured = store;
}

engine::ObscuredStore& EconomyServices::Obscured() {
    State& s = S();
    if (s.obscured) return *s.obscured;
    // Made once and kept, so coins written to it are found again by later calls.
    if (!s.fallbackObscured) {
        engine::Log().warn("economy: no obscured store installed; coins and prices live in memory only");
        s.fallbackObscured = engine::MakeMemoryObscuredStore();
    }
    return *s.fallbackObscured;
}

void EconomyServices::SetTrustedClock(engine::TrustedClock* clock) {
    S().trusted = clock;
}

engine::TrustedClock& EconomyServices::Trusted() {
    State& s = S();
    return s.trusted ? *s.trusted : s.fallbackTrusted;
}

void EconomyServices::SetEngine(engine::Engine* engine) {
    S().engine = engine;
    S().warnedNoEngine = false;
    // Setting null leaves the coins in memory alone. After a real engine, the balance is read
    // again only at the next GetCurCoin.
    if (engine) {
        CurrencyController::BeginRun();
        GameTools::incrementId = 1;
    }
}

engine::Broker* EconomyServices::Broker() {
    return S().engine ? &S().engine->broker() : nullptr;
}

double EconomyServices::GameTime() {
    State& s = S();
    if (s.engine) return s.engine->time();
    if (!s.warnedNoEngine) {
        engine::Log().warn("economy: no engine installed; coin saves are paced by the process clock");
        s.warnedNoEngine = true;
    }
    // Counts from the first call made without an engine. Engine time starts elsewhere, which is
    // why BeginRun resets lastUpdateCoin when one is installed.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
