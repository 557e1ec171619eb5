/*
 * Builds the one-button message dialog and handles its press, running the listener before the
 * dialog starts to close.
 */
#include "framework/ok_dialog.hpp"

#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"

void OkDialog::OnOkClick() {
    // A second tap while the dialog is leaving must not run the listener again.
    if (ClosingStarted()) return;
    Sound::PlayButtonSound();
    if (auto fn = onOkClick) fn();  // a copy: the listener may replace it
    Sound::PlayButtonSound();
    Close();
}

engine::GameObject* OkDialog::Build(engine::Scene& scene, engine::GameObject* parent) {
    namespace w = dialog_widgets;
    auto* dialog = w::MakeMessageDialog<OkDialog>(scene, parent, "OkDialog");
    w::AddButton(scene, dialog->gameObject(), "OkButton", "OK", {0, 110}, {220, 76})
        ->onClick.Connect(dialog, &OkDialog::OnOkClick);
    return dialog->gameObject();
}
