#include "framework/dialog_overlay.hpp"

#include "engine/runtime/log.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/dialog_listeners.hpp"

void DialogOverlay::Awake() {
    if (!overlay) overlay = GetComponent<engine::UIImage>();
}

void DialogOverlay::Start() {
    DialogController* c = DialogController::instance;
    if (!c) {
        engine::Log().warn("DialogOverlay: there is no dialog controller to follow");
        return;
    }
    controller_ = engine::WeakOf(c);
    auto self = engine::WeakOf(this);
    openedListener_ = c->onDialogsOpened.Add([self] {
        if (DialogOverlay* o = self.get()) o->SetShown(true);
    });
    closedListener_ = c->onDialogsClosed.Add([self] {
        if (DialogOverlay* o = self.get()) o->SetShown(false);
    });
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

void DialogOverlay::OnDestroy() {
    if (DialogController* c = controller_.get()) {
        c->onDialogsOpened.Remove(openedListener_);
        c->onDialogsClosed.Remove(closedListener_);
    }
}

void DialogOverlay::SetShown(bool on) {
    // A dialog opened by the new scene before our first look at it counts as after the load.
    if (on) seenScene_ = scene();
    if (overlay) overlay->SetEnabled(on);
}
