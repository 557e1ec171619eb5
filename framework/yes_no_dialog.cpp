/*
 * Builds a two-button question and sends both answers through Answer, which runs the chosen
 * listener, plays the click and closes the dialog.
 */
#include "framework/yes_no_dialog.hpp"

#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"

void YesNoDialog::OnYesClick() {
    Answer(onYesClick);
}

void YesNoDialog::OnNoClick() {
    Answer(onNoClick);
}

void YesNoDialog::Answer(const std::function<void()>& listener) {
    // A click that arrives once closing has begun is ignored, so it can't run a listener again.
    if (ClosingStarted()) return;
    // A copy: the listener may replace the dialog's own callbacks.
    if (auto fn = listener) fn();
    Sound::PlayButtonSound();
    Close();
}

engine::GameObject* YesNoDialog::Build(engine::Scene& scene, engine::GameObject* parent) {
    namespace w = dialog_widgets;
    auto* dialog = w::MakeMessageDialog<YesNoDialog>(scene, parent, "YesNoDialog");
    engine::GameObject* root = dialog->gameObject();
    // Buttons 200 wide at x -125 and 125 sit evenly about the middle with a gap of 50.
    w::AddButton(scene, root, "YesButton", "Yes", {-125, 110}, {200, 76})
        ->onClick.Connect(dialog, &YesNoDialog::OnYesClick);
    w::AddButton(scene, root, "NoButton", "No", {125, 110}, {200, 76})
        ->onClick.Connect(dialog, &YesNoDialog::OnNoClick);
    return root;
}
