/*
 * Shows how long the double speed boost still runs and sells more of it, for rubies or for a
 * video. Both buttons pass through TakePurchase and then an action's Check before its Run. The
 * dialog keeps no countdown of its own: TimeLeft works the seconds out from the stored end time at
 * each call, and UpdateTime redraws the clock and the bar from it. TimeLeft, TimeText and AddBoost
 * are static, so they also work without an open dialog.
 */
#include "game/panels/speed_x2_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/resources.hpp"
#include "framework/analytics.hpp"
#include "framework/c_utils.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "game/actions/boost_actions.hpp"
#include "game/panels/panel.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr engine::Vec2 kChoiceSize{220, 80};
constexpr float kChoiceGap = 40;

engine::UIButton* AddChoice(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const std::string& look, const std::string& icon, const std::string& label,
                            float x, float y) {
    engine::UIButton* button = w::AddButton(scene, parent, kButtonPrefix + name, "", {x, y}, kChoiceSize);
    button->sprite = scene.engine().resources().LoadSprite(look);
    AddPanelIcon(scene, button->gameObject(), "Icon", icon, {-70, -3}, 50);
    engine::UIText* text = w::AddText(scene, button->gameObject(), "Label", label, {26, -3}, {150, 60}, 32);
    text->SetStyle(text_styles::kChoiceLabel);
    return button;
}

}  // namespace

void SpeedX2Dialog::Build(engine::Scene& scene, Panel& panel) {
    auto* self = panel.gameObject()->AddComponent<SpeedX2Dialog>();
    self->panel = &panel;
    scene.Build([&] {
        const auto [content, area] = panel.TakeContent();
        // Positions count from the middle of the area and y grows downwards, so the top edge is
        // negative.
        const float top = -area.y / 2;
        w::AddText(scene, content, "Caption", "Every lap at double speed:\n2 more minutes a boost",
                   {0, top + 44}, {area.x, 84}, 26);

        // The time left, large, with the bar under it.
        engine::GameObject* clock = AddPanelChild(scene, content, "Clock", {0, top + 128});
        AddPanelIcon(scene, clock, "Icon", "Icons/speed", {-118, 0}, 70);
        self->timer = w::AddText(scene, clock, "Timer", "00:00", {30, 0}, {200, 76}, 60);
        self->timer->SetStyle(text_styles::kTimer);

        engine::GameObject* bar = AddPanelChild(scene, content, "Bar", {0, top + 206});
        auto* back = bar->AddComponent<engine::UIImage>();
        back->sprite = scene.engine().resources().LoadSprite("UI/bar_bg");
        // Eight more than the fill each way, which leaves a border of 4 on every side.
        back->size = {kBarWidth + 8, kBarHeight + 8};
        back->slice = 16;
        self->progress =
            AddPanelChild(scene, bar, "Progress", {-kBarWidth / 2, 0})->AddComponent<engine::UIImage>();
        self->progress->sprite = scene.engine().resources().LoadSprite("UI/bar_fill");
        // With the pivot on its left edge the fill grows rightwards from the bar's start; a
        // centred pivot would spread it both ways.
        self->progress->pivot = {0, 0.5f};
        self->progress->slice = 14;
        self->progress->size = {0, kBarHeight};

        const float y = area.y / 2 - kChoiceSize.y / 2 - 8;
        // Half of 220 + 40 is 130, so buttons centred at -130 and 130 leave exactly the gap
        // between them.
        const float x = (kChoiceSize.x + kChoiceGap) / 2;
        self->buyButton =
            AddChoice(scene, content, kBuyButtonName, "UI/button_pink", "Icons/ruby", "", -x, y);
        // The ruby button was made with an empty label, which ShowDialog fills with the price.
        self->priceTxt = self->buyButton->gameObject()->FindChild("Label")->GetComponent<engine::UIText>();
        self->buyButton->onClick.Connect(self, &SpeedX2Dialog::BuySpeedX2);
        self->watchButton =
            AddChoice(scene, content, kWatchButtonName, "UI/button_blue", "Icons/video", "Free", x, y);
        self->watchButton->onClick.Connect(self, &SpeedX2Dialog::OnWatchAdsClicked);
    });
}

void SpeedX2Dialog::ShowDialog() {
    // The price is read before the label is written, and BuySpeedX2 charges this same COST, so the
    // player pays what the button shows.
    COST = GameConfigs::intance ? GameConfigs::intance->constantConfigData.doublespeedprice : 0;
    if (priceTxt) priceTxt->text = std::to_string(COST);
    UpdateTime();
}

bool SpeedX2Dialog::TakePurchase() {
    if (panel && !panel->IsShown()) return false;
    const long long frame = engine().clock().frame;
    // Both buttons share this frame number, so a press on each within one frame also counts once.
    // The frame is used up even if the action's check then refuses.
    if (frame == lastPurchaseFrame_) return false;
    lastPurchaseFrame_ = frame;
    return true;
}

void SpeedX2Dialog::BuySpeedX2() {
    if (!TakePurchase()) return;
    Sound::PlayEffect(Sound::Others::Buy);
    const BuyBoost buy{COST};
    // A refused purchase returns before the event is logged, so the analytics count only those
    // that go on to Run.
    if (Refused(buy.Check())) return;
    Analytics::LogEvent("x2Speed", "BuySpeedX2", 1);
    buy.Run();
    UpdateTime();
}

void SpeedX2Dialog::OnWatchAdsClicked() {
    if (!TakePurchase()) return;
    Sound::PlayEffect(Sound::Others::Buy);
    // A finished video earns its boost even when the panel has gone meanwhile.
    const WatchAdvert watch{[self = engine::WeakOf(this)] {
                                // The weak handle gives null once the dialog is gone. The boost is
                                // then stored directly, and only the redraw is left out.
                                if (SpeedX2Dialog* d = self.get())
                                    d->OnWatchAdsSuccessfully();
                                else
                                    AddBoost();
                            },
                            nullptr};
    if (Refused(watch.Check())) return;
    Analytics::LogEvent("x2Speed", "OnWatchAdsClicked", 1);
    watch.Run();
}

void SpeedX2Dialog::OnWatchAdsSuccessfully() {
    x2Speed();
}

void SpeedX2Dialog::x2Speed() {
    AddBoost();
    UpdateTime();
}

void SpeedX2Dialog::AddBoost() {
    // What is left must be read before the end time is overwritten. With 50 seconds left the new
    // end is 170 seconds from now; with none left it is 120.
    const float left = TimeLeft();
    CUtils::SetActionTime(Quorlan::Utils::SPEED_X2, CUtils::GetCurrentTime() + left + BUY_TIME);
}

float SpeedX2Dialog::TimeLeft() {
    return static_cast<float>(CUtils::TimeLeftUntil(CUtils::GetActionTime(Quorlan::Utils::SPEED_X2)));
}

std::string SpeedX2Dialog::TimeText(float seconds) {
    // Negative and non-finite times become 0, since converting those that do not fit an integer
    // would be undefined. For 3725 seconds the whole minutes are 62, shown as 2 within the hour,
    // so the text is "02:05".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(whole / 60 % 60),
                  static_cast<int>(whole % 60));
    return buffer;
}

void SpeedX2Dialog::UpdateTime() {
    const float left = TimeLeft();
    if (timer) timer->text = TimeText(left);
    // A full bar stands for 960 seconds. With 240 left the fill is a quarter of 485, about 121
    // wide; beyond 960 the ratio is held at 1 so the fill stays inside its frame.
    if (progress)
        progress->size = {std::min(1.0f, left / static_cast<float>(BUY_TIME * 8)) * kBarWidth, kBarHeight};
}

}  // namespace game
