#include "framework/dialog_overlay.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/scene.hpp"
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
    // The dialogs went with the last scene; the next one opens the overlay again.
    sceneLoads_ = engine().sceneLoaded.Connect(this, [this](engine::Scene&) { SetShown(false); });
}

void DialogOverlay::OnDisable() {
    sceneLoads_.Disconnect();
}

void DialogOverlay::SetShown(bool on) {
    if (overlay) overlay->SetEnabled(on);
}
