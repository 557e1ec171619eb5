#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/services_scope.hpp"
#include "engine/runtime/analytics_backend.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/storage/trusted_clock.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/framework_hooks.hpp"

namespace testing_support {

constexpr std::int64_t kJan2026 = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

// A trusted clock that moves only when told, apart from the device clock.
class ManualTrustedClock final : public engine::TrustedClock {
  public:
    explicit ManualTrustedClock(std::int64_t unixMillis = kJan2026, int utcOffsetSeconds = 0)
        : millis(unixMillis), offsetSeconds(utcOffsetSeconds) {}
    std::int64_t NowUnixMillis() override { return millis; }
    int LocalUtcOffsetSeconds() override { return offsetSeconds; }
    void ShiftHours(double hours) { millis += static_cast<std::int64_t>(hours * 3600'000.0); }

    std::int64_t millis;
    int offsetSeconds;
};

// What a fresh install stands on in a test: empty stores in memory and clocks standing still,
// installed through the game's one services scope (so with the preference cipher on, as the game
// has it). A fixture derives from this before the engine it installs over, so that the services
// are removed only after the engine and its components are gone:
//
//     class MyTest : protected TestServices, public EngineTest {
//         MyTest() { InstallServices(engine); }
//     };
class TestServices {
  protected:
    // Both clocks start at the same moment, with the same offset of the local time from UTC.
    explicit TestServices(std::int64_t unixMillis = kJan2026, int utcOffsetSeconds = 0)
        : device(unixMillis, utcOffsetSeconds), trusted(unixMillis, utcOffsetSeconds) {}
    ~TestServices() = default;

    // The advert service as the framework's paced interstitial reaches it; none by default.
    void InstallServices(engine::Engine& engine, FrameworkHooks::Adverts adverts = {}) {
        engine_ = &engine;
        adverts_ = std::move(adverts);
        scope_.emplace(Services{.prefs = *prefs,
                                .obscured = *obscured,
                                .deviceClock = device,
                                .trustedClock = trusted,
                                .engine = engine,
                                .cipher = std::nullopt,
                                .adverts = adverts_,
                                .analytics = analytics});
    }
    // What a restart of the game does to them: the stores keep what was written, everything the
    // run held in memory is forgotten.
    void RestartServices() {
        scope_.reset();
        InstallServices(*engine_, adverts_);
    }

    // The text the preference store holds under `key`, decrypted as the game reads it; nullopt when
    // it holds nothing there. A value stored in plain (not as cipher text) fails the test.
    std::optional<std::string> StoredText(const std::string& key) {
        if (!prefs->HasKey(key)) return std::nullopt;
        EXPECT_NE(prefs->GetString(key, ""), "") << '"' << key << "\" is not stored as cipher text";
        return CPlayerPrefs::GetString(key, "(damaged)");
    }

    std::unique_ptr<engine::PreferenceStore> prefs = engine::MakeMemoryPreferenceStore();
    std::unique_ptr<engine::ObscuredStore> obscured = engine::MakeMemoryObscuredStore();
    engine::ManualDeviceClock device;
    ManualTrustedClock trusted;
    // Where usage events go, when set before InstallServices; none by default.
    engine::AnalyticsBackend* analytics = nullptr;

  private:
    engine::Engine* engine_ = nullptr;
    FrameworkHooks::Adverts adverts_;
    std::optional<ServicesScope> scope_;
};

}  // namespace testing_support
