/*
 * Turns queued pointer, key, text and wheel input into one frame's state and events. BeginFrame
 * takes the queues over, then replays the pointer entries in the order they came. A press finds
 * its target through HitTest and keeps it in pressed_ as a weak handle, so a target destroyed
 * while held simply stops hearing events. HandOverIfDragging may pass that handle to an enclosing
 * object, and Release ends the press with whoever holds it then.
 */
#include "engine/runtime/input.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace engine {
namespace {

// Calls `fn` on each enabled component of `o`; a null object is ignored. The loop goes by index
// and reads the size afresh, so a callback may add components, and it stops once a callback
// destroys the object.
template <class Fn>
void SendToObject(GameObject* o, Fn&& fn) {
    if (!o) return;
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size() && !o->destroyed(); ++i) {
        Component* c = comps[i].get();
        if (c->enabled() && !c->destroyed()) fn(c);
    }
}

}  // namespace

bool Input::GetKeyDown(Key k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}

PointerEvent Input::MakeEvent(Engine& engine, Vec2 screen, bool ui) const {
    return PointerEvent{screen, engine.camera().ScreenToWorld(screen, 0), ui};
}

GameObject* Input::HitTest(Engine& engine, Vec2 screen, bool* overInterface) const {
    *overInterface = false;
    Scene* scene = engine.scene();
    if (!scene) return nullptr;

    // Interface first: the highest canvas, then whatever draws last (depth-first order) on it.
    GameObject* best = nullptr;
    int bestCanvas = 0;
    long bestOrder = -1;
    long order = 0;
    std::function<void(GameObject*, int)> walk = [&](GameObject* o, int canvasOrder) {
        if (o->destroyed() || !o->activeSelf()) return;
        // Returning here skips the children too, so one group or inactive object opens its whole
        // subtree to what lies behind.
        if (const auto* g = o->GetComponent<UIGroup>(); g && g->enabled() && g->letsPointerThrough) return;
        for (auto& c : o->components()) {
            auto* r = dynamic_cast<UIRect*>(c.get());
            if (!r || !r->raycastTarget || !r->enabled() || r->destroyed()) continue;
            // Counted before the hit check and on across canvases, so a larger number means drawn
            // later: a button numbered 4 beats its panel numbered 3.
            ++order;
            if (!r->CanvasRect().Contains(screen)) continue;
            // Without the `!best` test, a canvas with a negative sorting order could never win
            // against the starting 0.
            if (!best || canvasOrder > bestCanvas || (canvasOrder == bestCanvas && order > bestOrder)) {
                best = o;
                bestCanvas = canvasOrder;
                bestOrder = order;
            }
        }
        for (GameObject* child : o->children()) walk(child, canvasOrder);
    };
    for (auto& o : scene->objects()) {
        // Only root objects start a walk, so the rects of a canvas nested in another are ranked by
        // the root canvas's order.
        if (o->parent() || o->destroyed() || !o->activeSelf()) continue;
        if (auto* canvas = o->GetComponent<Canvas>()) walk(o.get(), canvas->sortingOrder);
    }
    if (best) {
        *overInterface = true;
        return best;
    }

    // Then the world: the collider with the highest sorting order, the newest on a tie.
    const Vec2 world = engine.camera().ScreenToWorld(screen, 0).xy();
    Collider2D* hit = nullptr;
    for (Collider2D* c : engine.physics().colliders()) {
        if (!c->pointerTarget || !c->isActiveAndEnabled() || !c->ContainsPoint(world)) continue;
        if (!hit || c->SortingOrder() > hit->SortingOrder() ||
            (c->SortingOrder() == hit->SortingOrder() && c->serial() > hit->serial()))
            hit = c;
    }
    return hit ? hit->gameObject() : nullptr;
}

void Input::Release(Engine& engine, Vec2 screen) {
    // The press is over before the target hears of it, so its OnPointerUp already sees
    // pointerHeld() false and no pressed object.
    held_ = false;
    GameObject* target = pressed_.get();
    pressed_.reset();
    PointerEvent e = MakeEvent(engine, screen, pressedUi_);
    SendToObject(target, [&](Component* c) { c->OnPointerUp(e); });
}

void Input::HandOverIfDragging(Engine& engine) {
    // The search runs once per press, even if nobody takes over. From a press at (100, 100), a
    // move to (100, 112) is still a tap and one to (100, 113) is a drag.
    if (dragging_ || (pointer_ - pressAt_).Length() <= kDragThreshold) return;
    dragging_ = true;
    GameObject* target = pressed_.get();
    if (!target) return;
    // Parents are offered the point where the press went down, not where the pointer is now.
    const PointerEvent press = MakeEvent(engine, pressAt_, pressedUi_);
    for (GameObject* o = target->parent(); o; o = o->parent()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        bool taken = false;
        SendToObject(o, [&](Component* c) { taken = taken || c->TakeOverDrag(press); });
        if (!taken) continue;
        // Changed before the cancel goes out, so the old target no longer counts as pressed while
        // it handles OnPointerCancel.
        pressed_ = o->weak();
        SendToObject(target, [&](Component* c) { c->OnPointerCancel(); });
        return;
    }
}

void Input::BeginFrame(Engine& engine) {
    keysDown_ = std::move(keysQueued_);
    keysQueued_.clear();
    textTyped_ = std::move(textQueued_);
    textQueued_.clear();
    wheel_ = wheelQueued_;
    wheelAt_ = wheelAtQueued_;
    wheelQueued_ = 0;
    // Handlers may queue more input while this loop runs; working on a local copy leaves that for
    // the next frame and keeps the loop's iterators valid.
    auto queue = std::move(queue_);
    queue_.clear();
    for (const QueuedPointer& q : queue) {
        switch (q.kind) {
            case PointerKind::Down: {
                // A second finger, or a mouse-up that never came: the held press ends first, where
                // the pointer last was, so that whatever it carried is let go and never stranded.
                if (held_) Release(engine, pointer_);
                pointer_ = q.screen;
                pressAt_ = q.screen;
                dragging_ = false;
                held_ = true;
                bool ui = false;
                GameObject* hit = HitTest(engine, q.screen, &ui);
                pressed_ = hit ? hit->weak() : Weak<GameObject>();
                pressedUi_ = ui;
                // Focus is dropped before OnPointerDown is sent, because a text field takes the
                // focus in that very call.
                if (hit != focused_.get()) focused_.reset();
                PointerEvent e = MakeEvent(engine, q.screen, ui);
                SendToObject(hit, [&](Component* c) { c->OnPointerDown(e); });
                break;
            }
            case PointerKind::Move:
                pointer_ = q.screen;
                if (held_) HandOverIfDragging(engine);
                break;
            case PointerKind::Up:
                pointer_ = q.screen;
                if (!held_) break;
                HandOverIfDragging(engine);  // a flick within one frame is a drag too
                Release(engine, q.screen);
                break;
        }
    }
    // One drag event per frame however many moves were queued, and also when the pointer rests. An
    // inactive target is passed over but stays pressed.
    if (held_) {
        if (GameObject* target = pressed_.get()) {
            PointerEvent e = MakeEvent(engine, pointer_, pressedUi_);
            if (target->activeInHierarchy()) SendToObject(target, [&](Component* c) { c->OnPointerDrag(e); });
        }
    }
}

}  // namespace engine
