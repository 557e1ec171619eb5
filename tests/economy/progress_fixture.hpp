#pragma once
#include <cstdint>
#include <memory>

#include "economy/economy_services.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/storage/trusted_clock.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "tests/support/engine_fixture.hpp"

namespace progress_testing {

constexpr std::int64_t kJan2026 = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

// A trusted clock that moves only when told, apart from the device clock.
class FakeTrustedClock final : public engine::TrustedClock {
  public:
    std::int64_t NowUnixMillis() override { return millis; }
    int LocalUtcOffsetSeconds() override { return offsetSeconds; }
    void ShiftHours(double hours) { millis += static_cast<std::int64_t>(hours * 3600'000.0); }

    std::int64_t millis = kJan2026;
    int offsetSeconds = 2 * 3600;
};

// A fresh install: empty stores in memory (preferences unencrypted, for speed), clocks standing
// still, and the engine of a new run whose game time the test may set.
class ProgressTest : public testing_support::EngineTest {
  protected:
    ProgressTest() {
        CPlayerPrefs::SetStore(prefs.get());
        CPlayerPrefs::useRijndael(false);
        CUtils::SetDeviceClock(&device);
        EconomyServices::SetObscuredStore(obscured.get());
        EconomyServices::SetTrustedClock(&trusted);
        EconomyServices::SetEngine(&engine);
    }
    ~ProgressTest() override {
        EconomyServices::SetEngine(nullptr);
        EconomyServices::SetTrustedClock(nullptr);
        EconomyServices::SetObscuredStore(nullptr);
        CUtils::SetDeviceClock(nullptr);
        CPlayerPrefs::SetStore(nullptr);
    }

    void SetGameTime(double seconds) { engine.clock().time = seconds; }

    std::unique_ptr<engine::PreferenceStore> prefs = engine::MakeMemoryPreferenceStore();
    std::unique_ptr<engine::ObscuredStore> obscured = engine::MakeMemoryObscuredStore();
    engine::ManualDeviceClock device{kJan2026, 2 * 3600};
    FakeTrustedClock trusted;
};

}  // namespace progress_testing
