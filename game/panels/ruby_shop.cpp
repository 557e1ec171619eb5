/*
 * Builds the free ruby offer on a panel and swaps it between a watch button and a countdown. Both
 * groups are made once, at the same spot, and ShowOffer is the one place that decides which of
 * them is active. It runs when the component is enabled, when the app resumes, after a rewarded
 * video and when the countdown ends, so no caller has to track the offer's state. The reward
 * figure is separate: Start writes it once from the config.
 */
#include "game/panels/ruby_shop.hpp"

#include <string>
#include <utility>

#include "ads/rewarded_video_button.hpp"
#include "ads/rewarded_video_offer.hpp"
#include "engine/runtime/engine.hpp"
#include "framework/config_controller.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/timer_text.hpp"
#include "game/actions/boost_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Vec2 kWatchSize{300, 88};
constexpr float kRubySize = 120;

}  // namespace

RubyShop* RubyShop::Build(engine::Scene& scene, Panel& panel) {
    RubyShop* shop = nullptr;
    scene.Build([&] {
        engine::GameObject* content = panel.content->gameObject();
        const float wide = panel.content->size.x;
        // The pointer is cleared along with the object, so nothing that reads the panel later can
        // reach a destroyed placeholder.
        if (panel.emptyState) {
            scene.Destroy(panel.emptyState);
            panel.emptyState = nullptr;
        }
        shop = panel.gameObject()->AddComponent<RubyShop>();

        w::AddText(scene, content, "Offer", "Watch a video\nfor free rubies!", {0, -128}, {wide, 84}, 30)
            ->bold = true;
        AddPanelIcon(scene, content, "Ruby", "Icons/ruby", {-48, -10}, kRubySize);
        // Left empty here, because the amount comes from the config in Start.
        shop->rewardValueText = w::AddText(scene, content, "RewardValue", "", {62, -6}, {120, 72}, 56);
        shop->rewardValueText->SetStyle(text_styles::kRewardValue);

        shop->offerGroup = AddPanelChild(scene, content, "OfferGroup", {0, 118});
        engine::UIButton* watch = w::AddButton(
            scene, shop->offerGroup, kButtonPrefix + std::string(kWatchButtonName), "", {0, 0}, kWatchSize);
        AddPanelIcon(scene, watch->gameObject(), "Icon", "Icons/video", {-94, -2}, 56);
        engine::UIText* label =
            w::AddText(scene, watch->gameObject(), "Label", "Watch", {34, -2}, {170, 60}, 34);
        label->color = w::kButtonInk;
        label->bold = true;
        shop->watchButton = watch->gameObject()->AddComponent<RewardedVideoButton>();
        shop->watchButton->button = watch;
        // The first function runs the check of an action that has no callback. The second moves
        // the button's callback into a fresh action and runs that.
        shop->watchButton->offer = {
            [] { return Refused(TakeFreeRubies{}.Check()); },
            [](std::function<void()> rewarded) { TakeFreeRubies{std::move(rewarded)}.Run(); }};
        shop->watchButton->onRewarded.Connect(shop, &RubyShop::ShowOffer);

        shop->countdownGroup = AddPanelChild(scene, content, "CountdownGroup", {0, 118});
        w::AddText(scene, shop->countdownGroup, "Caption", "More free rubies in", {0, -36}, {wide, 40}, 26);
        engine::UIText* clock =
            w::AddText(scene, shop->countdownGroup, "Countdown", "", {0, 20}, {220, 64}, 50);
        clock->bold = true;
        shop->countdown = clock->gameObject()->AddComponent<TimerText>();
        shop->countdown->text = clock;
        shop->countdown->countUp = false;
        // When the countdown runs out the offer is looked up again, which brings the button back
        // without the panel being reopened.
        shop->countdown->onCountDownComplete.Connect(shop, &RubyShop::ShowOffer);
        shop->countdownGroup->SetActive(false);
    });
    return shop;
}

void RubyShop::Start() {
    // The amount is read once, so a config that changes later does not alter the text already
    // shown.
    if (isInit) return;
    isInit = true;
    rewardValueText->text = std::to_string(ConfigController::Current().rewardedVideoAmount);
}

void RubyShop::OnEnable() {
    ShowOffer();
}

void RubyShop::OnApplicationPause(bool paused) {
    // The clock ran on in the background: the countdown is brought in line with it.
    if (!paused) ShowOffer();
}

void RubyShop::ShowOffer() {
    const bool sleeping = !rewarded_video_offer::IsActionAvailable();
    offerGroup->SetActive(!sleeping);
    countdownGroup->SetActive(sleeping);
    // An awake offer leaves the countdown untouched. A sleeping one gets freshly read seconds
    // before Run, so time counted earlier never carries over.
    if (!sleeping) return;
    countdown->SetTime(rewarded_video_offer::SecondsLeft());
    countdown->Run();
}

}  // namespace game
