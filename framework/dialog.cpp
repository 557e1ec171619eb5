/*
 * Runs a dialog from its first showing to its destruction. Show marks it as showing only if the
 * animator rests in "Idle", and Close acts only on a dialog so marked. Hide takes it off the
 * screen without raising a signal, so that a later Show can bring it back.
 */
#include "framework/dialog.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_utils.hpp"
#include "framework/timer.hpp"

namespace {

constexpr const char* kIdle = "Idle";
// Indexed by the enum's value, so the order must match DialogType: Settings = 4 reads the fifth
// name. An entry left out at the end would be a null pointer.
constexpr const char* kTypeNames[kDialogTypeCount] = {"PromoteQuit",   "PromotePopup", "QuitGame", "Pause",
                                                      "Settings",      "YesNo",        "Ok",       "Shop",
                                                      "InviteFriends", "RateGame"};

}  // namespace

const char* DialogTypeName(DialogType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kDialogTypeCount ? kTypeNames[i] : "";
}

void Dialog::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void Dialog::Start() {
    ownCompleteListener_ = onDialogCompleteClosed.Connect([this] { OnDialogCompleteClosed(); });
}

void Dialog::Update() {
    if (enableEscape && engine().input().GetKeyDown(engine::Key::Back)) Close();
}

bool Dialog::IsIdle() {
    info = anim ? anim->CurrentStateName() : "";
    return info == kIdle;
}

void Dialog::Show() {
    gameObject()->SetActive(true);
    if (anim && IsIdle()) {
        isShowing = true;
        anim->SetTrigger("show");
        onDialogOpened.Emit(this);
    }
    if (enableAd && !warning) CUtils::ShowInterstitialAd();
}

void Dialog::Close() {
    // Lets a second Close, such as the back key during the hiding animation, pass without a second
    // timer or signal.
    if (!isShowing) return;
    isShowing = false;
    closingStarted_ = true;
    const bool haveHiding = anim && !hidingAnimation.empty() && anim->HasState(hidingAnimation);
    // Outside "Idle", for example during the opening animation, the dialog is destroyed at once,
    // and onDialogCompleteClosed is then raised before onDialogClosed.
    if (haveHiding && IsIdle()) {
        anim->SetTrigger("hide");
        Timer::Schedule(this, anim->ClipLength(hidingAnimation), [this] { DoClose(); });
    } else {
        DoClose();
    }
    // At once, before the hiding animation ends: the dialog below comes back while this one leaves.
    onDialogClosed.Emit(this);
}

void Dialog::Hide() {
    gameObject()->SetActive(false);
    isShowing = false;
    // Our animator keeps its state while inactive. A dialog hidden during its opening animation
    // would come back outside "Idle", and Show would then leave it unclosable; it rests instead.
    if (anim && anim->HasState(kIdle) && !IsIdle()) anim->Play(kIdle);
}

void Dialog::DoClose() {
    scene()->Destroy(gameObject());
    onDialogCompleteClosed.Emit();
}

void Dialog::OnDialogCompleteClosed() {
    ownCompleteListener_.Disconnect();
}

void SetDialogText(engine::GameObject* holder, const std::string& text) {
    if (!holder) return;
    if (auto* t = holder->GetComponent<engine::UIText>()) t->text = text;
}
