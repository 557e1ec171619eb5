#pragma once
#include <deque>
#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

// One toast request.
struct AToast {
    std::string msg;
    float duration = 0;      // seconds on screen
    double requestTime = 0;  // game time when it was asked for
};

// Short messages, one at a time. A message asked for while another shows waits; once the screen is
// free it is shown only if it has waited no more than 2 seconds. A toast of duration d holds the
// screen for d + 0.75 s (the last 0.75 s hiding). The toast's animator has the bool "show".
class Toast : public engine::Component {
  public:
    static inline Toast* instance = nullptr;
    static constexpr double kMaxWait = 2.0;
    static constexpr float kHidingTime = 0.75f;
    static constexpr float kBackgroundPadding = 30;

    engine::UIRect* backgroundTransform = nullptr;  // its width follows the text
    engine::UIRect* messageTransform = nullptr;     // carries the message text
    engine::Animator* anim = nullptr;               // taken from the object on creation when not set
    bool isShowing = false;                         // on screen or hiding
    std::deque<AToast> queue;                       // waiting, oldest first

    void ShowMessage(const std::string& msg, float duration);
    // On the run's toast, if there is one. The game's refusals and results stay two seconds.
    static void Show(const std::string& msg, float duration = 2);

    // A toast that appeared, with the game time it appeared at. Told for every toast of every
    // game of the process, for whoever keeps a record (the scenario dump).
    struct Shown {
        std::string text;
        double time = 0;
    };
    static inline engine::Signal<const Shown&> onShown;

    void Awake() override;
    void OnDestroy() override;

  private:
    void TryShowOldest();
    void ShowRequest(const AToast& toast);
    void SetMessage(const std::string& msg);
    void Hide();
    void CompleteHiding();
    void SetChildrenActive(bool on);
};
