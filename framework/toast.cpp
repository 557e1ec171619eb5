/*
 * Shows queued messages one at a time. A request joins the queue, and TryShowOldest takes the
 * first that is still fresh; ShowRequest puts it on screen and starts a timer, Hide clears the
 * animator's bool and starts a second one, and CompleteHiding frees the screen and asks for the
 * next. isShowing stays set for that whole cycle, so a request made meanwhile only waits.
 */
#include "framework/toast.hpp"

#include <utility>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/single_instance.hpp"
#include "framework/timer.hpp"

void Toast::Awake() {
    if (!engine::ClaimInstance(instance, this)) return;
    if (!anim) anim = GetComponent<engine::Animator>();
}

void Toast::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void Toast::ShowMessage(const std::string& msg, float duration) {
    queue.push_back({msg, duration, engine().time()});
    TryShowOldest();
}

void Toast::Show(const std::string& msg, float duration) {
    if (instance) instance->ShowMessage(msg, duration);
}

void Toast::TryShowOldest() {
    while (!queue.empty() && !isShowing) {
        AToast next = std::move(queue.front());
        queue.pop_front();
        // A request made at 10.0 is dropped if the screen frees at 12.5, and the loop tries the
        // next.
        if (engine().time() - next.requestTime > kMaxWait) continue;  // waited too long
        ShowRequest(next);
        return;
    }
}

void Toast::ShowRequest(const AToast& toast) {
    SetChildrenActive(true);
    SetMessage(toast.msg);
    if (anim) anim->SetBool("show", true);
    Timer::Schedule(this, toast.duration, [this] { Hide(); });
    isShowing = true;
    onShown.Emit({toast.msg, engine().time()});
}

void Toast::SetMessage(const std::string& msg) {
    auto* text = messageTransform ? messageTransform->gameObject()->GetComponent<engine::UIText>() : nullptr;
    if (!text) return;
    text->text = msg;
    // One frame later, once the text has been laid out.
    Timer::Schedule(this, 0, [this, weakText = engine::WeakOf(text)] {
        // The text may be gone a frame later; the background then keeps its width.
        engine::UIText* laidOut = weakText.get();
        if (laidOut && backgroundTransform)
            backgroundTransform->size.x = laidOut->PreferredWidth() + kBackgroundPadding;
    });
}

void Toast::Hide() {
    if (anim) anim->SetBool("show", false);
    Timer::Schedule(this, kHidingTime, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    // Must be cleared first: TryShowOldest shows nothing while it is set, and the queue would
    // stall.
    isShowing = false;
    TryShowOldest();
}

void Toast::SetChildrenActive(bool on) {
    const auto children = gameObject()->children();
    for (engine::GameObject* child : children) child->SetActive(on);
}
