#pragma once
#include <string>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

class Engine;

// Space, back and F11 are the game's keys; the rest edit the focused text field.
enum class Key { Space, Back, F11, Backspace, Delete, Left, Right, Home, End };

struct PointerEvent {
    Vec2 screen;                 // logical pixels, y down
    Vec3 world;                  // the same point in the world at depth 0
    bool overInterface = false;  // the hit went to an interface element
};

// Mouse and touch as one pointer. Backends (or the scenario runner) queue what happened; the engine
// routes it in its frame: a press goes to the topmost hit area (interface first, then world
// colliders by sorting order), drags go to the pressed object every frame while held, and the
// release goes to it too. A press while one is held (a second finger, a lost mouse-up) first ends
// the held one with a release where the pointer last was; a release while nothing is held is
// ignored. A press that moves farther than kDragThreshold from where it went down is a drag: the
// nearest object around the pressed one that takes drags over (a scrolling list) gets it from then
// on, and the pressed object hears it cancelled instead of released.
class Input {
  public:
    // Logical pixels a press may wander and still be a tap.
    static constexpr float kDragThreshold = 12;

    enum class PointerKind { Down, Move, Up };
    struct QueuedPointer {
        PointerKind kind;
        Vec2 screen;
    };

    void QueuePointerDown(Vec2 screen) { queue_.push_back({PointerKind::Down, screen}); }
    void QueuePointerMove(Vec2 screen) { queue_.push_back({PointerKind::Move, screen}); }
    void QueuePointerUp(Vec2 screen) { queue_.push_back({PointerKind::Up, screen}); }
    void QueueKeyDown(Key k) { keysQueued_.push_back(k); }
    // Takes every queued press of `k` away before the frame sees it; false when there was none.
    bool DropQueuedKey(Key k) { return std::erase(keysQueued_, k) > 0; }
    // Text the keyboard typed (UTF-8), for the focused text field.
    void QueueText(const std::string& utf8) { textQueued_ += utf8; }
    // A turn of the mouse wheel with the pointer at `screen`: positive notches roll away from the
    // player (the list beneath moves down, showing what is above).
    void QueueWheel(Vec2 screen, float notches) {
        wheelQueued_ += notches;
        wheelAtQueued_ = screen;
    }

    bool GetKeyDown(Key k) const;  // went down in this frame
    bool pointerHeld() const { return held_; }
    Vec2 pointerScreen() const { return pointer_; }
    Vec2 pressScreen() const { return pressAt_; }  // where the held (or last) press went down
    GameObject* pressedObject() const { return pressed_.get(); }
    // What was typed in this frame.
    const std::string& textTyped() const { return textTyped_; }

    // The text field that takes the keyboard, or nullptr. A press anywhere else takes the focus
    // away, so typing never lands in a field the player has left.
    GameObject* focused() const { return focused_.get(); }
    void SetFocus(GameObject* object) { focused_ = object ? object->weak() : Weak<GameObject>(); }
    // The wheel's notches in this frame, and where the pointer was when it turned.
    float wheel() const { return wheel_; }
    Vec2 wheelAt() const { return wheelAt_; }

    // What is queued for the next frame, in the order it came (a recording of the session reads it).
    const std::vector<QueuedPointer>& queuedPointer() const { return queue_; }
    const std::vector<Key>& queuedKeys() const { return keysQueued_; }
    const std::string& queuedText() const { return textQueued_; }
    float queuedWheel() const { return wheelQueued_; }
    Vec2 queuedWheelAt() const { return wheelAtQueued_; }

    // Called by the engine.
    void BeginFrame(Engine& engine);
    void EndFrame() {
        keysDown_.clear();
        textTyped_.clear();
        wheel_ = 0;
    }

  private:
    PointerEvent MakeEvent(Engine& engine, Vec2 screen, bool ui) const;
    void Release(Engine& engine, Vec2 screen);
    void HandOverIfDragging(Engine& engine);
    GameObject* HitTest(Engine& engine, Vec2 screen, bool* overInterface) const;

    std::vector<QueuedPointer> queue_;
    std::vector<Key> keysQueued_;
    std::vector<Key> keysDown_;
    std::string textQueued_;
    std::string textTyped_;
    Weak<GameObject> focused_;
    float wheelQueued_ = 0, wheel_ = 0;
    Vec2 wheelAtQueued_, wheelAt_;
    bool held_ = false;
    bool pressedUi_ = false;
    Vec2 pointer_;
    Vec2 pressAt_;
    bool dragging_ = false;  // the held press has moved past the threshold
    Weak<GameObject> pressed_;
};

}  // namespace engine
