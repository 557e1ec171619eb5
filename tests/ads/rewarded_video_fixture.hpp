#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_mediation_backend.hpp"
#include "ads/game_ads.hpp"
#include "ads/game_event_center.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/signal_journal.hpp"
#include "framework/c_utils.hpp"
#include "framework/config_controller.hpp"
#include "framework/framework_objects.hpp"
#include "framework/toast.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/fake_ad_network.hpp"
#include "tests/support/fake_analytics.hpp"
#include "tests/support/test_services.hpp"

namespace testing_support {

// Before the services and the engine, so that both outlive what reaches them.
struct RewardedVideoDoubles {
    FakeAdNetwork network;
    FakeAnalytics usage;
};

// The advert service over a fake network, with the framework's objects (toasts, sound), a ruby
// shop offer that sleeps 300 s after a reward, and tables whose video pays `rubies`.
class RewardedVideoTest : protected RewardedVideoDoubles, protected TestServices, public EngineTest {
  protected:
    static constexpr int kPeriod = 300;
    static constexpr int kShownAmount = 5;

    explicit RewardedVideoTest(int rubies = 5) : configs(Tables(rubies)) {
        analytics = &usage;
        InstallServices(engine, GameAds::FrameworkAdverts());
        engine.resources().SetImageGenerator([](std::string_view) { return engine::Image(4, 4); });
        GameConfig config;
        config.rewardedVideoPeriod = kPeriod;
        config.rewardedVideoAmount = kShownAmount;
        ConfigController::Build(scene(), config);
        FrameworkObjects::Build(scene());
        ads = GameAds::Build(scene(), &network, {"5be7a4c0", "zorbaLink"});
        Seconds(AdsMediationBackend::kHandlersDelay + 0.1);  // the network reports from then on
        network.videoAvailable = true;
        usage.Take();
        toasts.Clear();
        Sounds();
    }
    ~RewardedVideoTest() override { GameEventCenter::TakeTriggerLog(); }

    static ConfigTables Tables(int rubies) {
        ConfigTables t;
        t.tierConfig.dataArray = {{.tier = 1, .price = 100, .speed = 7, .earning = 5, .gemprice = 5}};
        t.monsterConfig.dataArray = {{.id = 1, .name = "a", .tier = 1}};
        t.constantConfig.dataArray = {{.plancoinpriceincreaserate = 0.15f, .adrewardgem = rubies}};
        return t;
    }

    // The network's reports of the video on screen, and the frame that settles it.
    void WatchToTheEnd() {
        network.Reward();
        network.CloseVideo();
        Frames(1);
    }
    void CloseEarly() {
        network.CloseVideo();
        Frames(1);
    }
    // Someone else's video: a shop monster, a speed boost.
    void WatchForAnotherPurpose(bool toTheEnd) {
        ads->ShowRewardBasedVideo([this] { journal.Add("other reward"); },
                                  [this] { journal.Add("other failure"); });
        toTheEnd ? WatchToTheEnd() : CloseEarly();
    }

    // The toasts that appeared since the last call, a frame on (a toast appears in its frame).
    std::vector<std::string> Toasts() {
        Frames(1);
        std::vector<std::string> out;
        for (const auto& t : toasts.Take()) out.push_back(t.text);
        return out;
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& p : static_cast<engine::HeadlessAudio&>(engine.audio()).TakePlayed())
            if (p.oneShot) out.push_back(p.name);
        return out;
    }
    static float Rubies() { return CurrencyController::GetBalance(CurrencyController::kRuby); }
    int ShowCalls() {
        int n = 0;
        for (const auto& c : network.TakeCalls()) n += c == "ShowRewardedVideo RewardedVideo";
        return n;
    }
    // The device clock runs on while the game is in the background.
    void AwayFor(double seconds) {
        engine.Pause(true);
        device.Shift(seconds);
        engine.Pause(false);
        Frames(1);
    }

    GameConfigs configs;
    GameAds* ads = nullptr;
    engine::SignalJournal<Toast::Shown> toasts{Toast::onShown};
};

}  // namespace testing_support
