#pragma once
#include <cstdint>
#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"

// The kinds of framework dialog; the value is also the index of the kind's template.
enum class DialogType : std::int32_t {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    RateGame = 9,
};
constexpr int kDialogTypeCount = 10;
const char* DialogTypeName(DialogType type);  // "Settings"; "" for a value out of range

// Where a new dialog goes relative to the one showing now.
enum class DialogShow : std::int32_t {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,  // the new one is dropped unshown
    REPLACE_CURRENT = 1,              // the current one closes first
    STACK = 2,                        // the current one hides and comes back later
    SHOW_PREVIOUS = 3,                // bring back a dialog already on the stack
    OVER_CURRENT = 4,                 // the current one stays visible underneath
};

// What a dialog is to the adverts. A warning or a choice the player must see (the quit question,
// "Save damaged") is never covered by one: its showing tries no interstitial, and none is shown
// while it is on screen.
enum class DialogRole : std::int32_t { Ordinary = 0, Warning = 1 };

// The base of every framework dialog: a component on the dialog's own object, which also carries a
// canvas and an animator with the resting state "Idle" and the triggers "show" and "hide". Shown
// and closed with those animations; the back key closes it. Never reused: closing destroys it.
class Dialog : public engine::Component {
  public:
    engine::Animator* anim = nullptr;  // taken from the object on creation when not set
    // The animator state whose clip plays while closing; its length is the closing delay.
    std::string hidingAnimation;
    engine::Signal<Dialog*> onDialogOpened;   // when the show animation starts
    engine::Signal<Dialog*> onDialogClosed;   // when closing starts
    engine::Signal<> onDialogCompleteClosed;  // after the object has been destroyed
    DialogType dialogType = DialogType::Ok;
    bool enableAd = true;      // showing tries the paced interstitial
    bool warning = false;      // DialogRole::Warning: no interstitial while it shows, nor with it
    bool enableEscape = true;  // the back key closes it
    std::string info;          // the animator state IsIdle read last
    bool isShowing = false;    // shown and not closing

    virtual void Show();
    virtual void Close();
    void Hide();
    bool IsIdle();
    bool IsShowing() const { return isShowing; }
    virtual void OnDialogCompleteClosed();

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    void DoClose();
    // Button handlers of derived dialogs ask this first: once closing has begun, the dialog's
    // buttons do nothing (a second tap during the hiding animation must not run a choice twice).
    bool ClosingStarted() const { return closingStarted_; }

  private:
    // Not bound to the dialog as owner: the signal is raised after the dialog is destroyed.
    engine::ScopedConnection ownCompleteListener_;
    bool closingStarted_ = false;
};

// Puts `text` into the text component of `holder` (a dialog's title or message), if both are there.
void SetDialogText(engine::GameObject* holder, const std::string& text);
