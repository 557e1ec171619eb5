#include "framework/dialog_overlay.hpp"

#include "engine/runtime/log.hpp"
#include "framework/dialog_controller.hpp"

void DialogOverlay::Awake() {
    if (!overlay) overlay = GetComponent<engine::UIImage>();
}

void DialogOverlay::Start() {
    DialogController* c = DialogController::instance;
    if (!c) {
        engine::Log().warn("DialogOverlay: there is no dialog controller to follow");
        return;
    }
    // Bound to us: the connections end with the overlay.
    c->onDialogsOpened.Connect(this, [this] { SetShown(true); });
    c->onDialogsClosed.Connect(this, [this] { SetShown(false); });
}

void DialogOverlay::OnEnable() {
    seenScene_ = scene();
}

void DialogOverlay::Update() {
    // The engine has no scene-loaded event; a survivor notices the move into a new scene instead.
    if (scene() == seenScene_) return;
    seenScene_ = scene();
    SetShown(false);
}

void DialogOverlay::SetShown(bool on) {
    // A dialog opened by the new scene before our first look at it counts as after the load.
    if (on) seenScene_ = scene();
    if (overlay) overlay->SetEnabled(on);
}
