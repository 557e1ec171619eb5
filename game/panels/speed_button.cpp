/*
 * Shows either the x2 button's icon and label or the boost's remaining time, as UpdateButtonState
 * last said.
 */
#include "game/panels/speed_button.hpp"

#include "framework/dialog_widgets.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/ui/text_styles.hpp"

namespace game {

SpeedButton* SpeedButton::Attach(engine::Scene& scene, engine::UIButton& button) {
    SpeedButton* self = nullptr;
    scene.Build([&] {
        engine::GameObject* o = button.gameObject();
        self = o->AddComponent<SpeedButton>();
        self->speedIcon = o->FindChild("Icon");
        self->speedLabel = o->FindChild("Label");
        self->speedTimeTxt =
            dialog_widgets::AddText(scene, o, "Time", "", {0, -3}, {button.size.x - 12, 50}, 30);
        self->speedTimeTxt->SetStyle(text_styles::kButtonTime);
    });
    return self;
}

void SpeedButton::UpdateButtonState(bool show) {
    if (speedIcon) speedIcon->SetActive(!show);
    if (speedLabel) speedLabel->SetActive(!show);
    showTime = show;
    // The time is written at once rather than at the next FixedUpdate. When the boost ends the
    // text is cleared here, because UpdateTime stops writing as soon as showTime is false.
    if (showTime)
        UpdateTime();
    else if (speedTimeTxt)
        speedTimeTxt->text.clear();
}

void SpeedButton::UpdateTime() {
    if (showTime && speedTimeTxt) speedTimeTxt->text = SpeedX2Dialog::TimeText(SpeedX2Dialog::TimeLeft());
}

}  // namespace game
