/*
 * Checks which events reach the analytics back end, depending on the stored sharing choice, on
 * whether the back end can record and on the switch in the settings dialog. Events can be looked
 * at from two sides: FakeAnalytics lists what it received, and a journal on Analytics::onLogged
 * lists what Analytics announced. Reading either list empties it, so a test that wants an exact
 * list first takes away what Analytics::Start left there.
 */
#include "framework/analytics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/signal_journal.hpp"
#include "framework/button_share_toggle.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/settings_dialog.hpp"
#include "tests/framework/dialog_test_fixture.hpp"
#include "tests/support/fake_analytics.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using testing_support::FakeAnalytics;
using Names = std::vector<std::string>;

// Before the services, so that the back end outlives the scope that installs it.
struct BackendHolder {
    FakeAnalytics backend;
};

class AnalyticsTest : protected BackendHolder, public testing_support::FrameworkUiTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp, because that is where InstallServices runs and the fake has
        // to be in place by then.
        analytics = &backend;
        FrameworkUiTest::SetUp();
        logged.Clear();
    }

    // The events recorded since the last call.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        for (const auto& e : logged.Take())
            out.push_back(e.name + " " + e.parameter + " " + std::to_string(e.value));
        return out;
    }
    // Half a second lets the opening animation finish, so that taps meet a settled dialog. The
    // cast gives null when the current dialog is of another kind or there is none, hence the
    // ASSERT_NE in the callers.
    SettingsDialog* OpenSettings() {
        dialogs().ShowDialog(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        Seconds(0.5);
        return dynamic_cast<SettingsDialog*>(dialogs().current.get());
    }

    engine::SignalJournal<Analytics::Logged> logged{Analytics::onLogged};
};

TEST_F(AnalyticsTest, AFreshInstallSharesAndTheStartSetsTheSignUpProperty) {
    testing_support::LogCapture log;
    EXPECT_EQ(Analytics::Start(), Analytics::DependencyStatus::Available);
    EXPECT_NE(log.Text().find("Set user properties."), std::string::npos);
    Analytics::LogEvent("x2Speed", "BuySpeedX2", 1);
    // Start sends the property to the back end before the event, but the property is no event, so
    // the journal below holds one line and not two.
    EXPECT_EQ(backend.Take(), (Names{"user_property sign_up_method Google", "x2Speed BuySpeedX2 1"}));
    EXPECT_EQ(Logged(), Names{"x2Speed BuySpeedX2 1"});
    EXPECT_FALSE(CPlayerPrefs::HasKey(Analytics::kShareKey));  // the default is not written
}

TEST_F(AnalyticsTest, ThePlayersNoIsKeptAcrossAStartAndNothingIsRecorded) {
    Analytics::SetSharing(false);
    Analytics::Start();
    Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
    EXPECT_FALSE(backend.collecting);
    EXPECT_EQ(backend.Take(), Names{});
    EXPECT_EQ(Logged(), Names{});
    EXPECT_EQ(StoredText(Analytics::kShareKey), "0");
}

TEST_F(AnalyticsTest, ABackEndThatCannotRecordIsLoggedAndStaysOffWhateverTheSwitch) {
    backend.dependenciesAvailable = false;
    testing_support::LogCapture log;
    EXPECT_EQ(Analytics::Start(), Analytics::DependencyStatus::UnavailableOther);
    EXPECT_NE(log.Text().find("the test says no"), std::string::npos);
    // Turning the switch on after a failed start must not begin the recording.
    Analytics::SetSharing(true);
    Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
    EXPECT_FALSE(backend.collecting);
    EXPECT_EQ(Logged(), Names{});
}

TEST_F(AnalyticsTest, TheSettingsSwitchStopsTheRecordingAtOnceAndStartsItAgain) {
    Analytics::Start();
    // Drops the sign-up property that Start sent; the exact comparisons below would otherwise see
    // it.
    backend.Take();
    SettingsDialog* d = OpenSettings();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->shareToggle, nullptr);
    EXPECT_TRUE(d->shareToggle->IsOn());

    TapOn(*d->shareToggle->button);
    // The list reaches back to the set-up, so this also shows that opening the dialog made no
    // audible one-shot.
    EXPECT_EQ(Sounds(), Names{"Click"});
    EXPECT_FALSE(d->shareToggle->IsOn());
    EXPECT_EQ(d->shareToggle->image->sprite, d->shareToggle->off);
    EXPECT_FALSE(backend.collecting);
    Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
    EXPECT_EQ(backend.Take(), Names{});

    TapOn(*d->shareToggle->button);
    // The fallback is false, so a true here can only come from a stored value.
    EXPECT_TRUE(CPlayerPrefs::GetBool(Analytics::kShareKey, false));
    Analytics::LogEvent("RubyShop", "WatchAdsForFreeRuby", 1);
    EXPECT_EQ(backend.Take(), Names{"RubyShop WatchAdsForFreeRuby 1"});
}

TEST_F(AnalyticsTest, TheSettingsShowTheStoredNo) {
    // Stored before the dialog opens and without Analytics::Start: the toggle has to take its
    // state from the preference.
    CPlayerPrefs::SetBool(Analytics::kShareKey, false);
    SettingsDialog* d = OpenSettings();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->shareToggle->IsOn());
    EXPECT_EQ(d->shareToggle->image->sprite, d->shareToggle->off);
}

}  // namespace
