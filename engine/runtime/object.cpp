#include "engine/runtime/object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"

namespace engine {
namespace {

unsigned g_nextObjectId = 1;

// Turns counter-clockwise about z and leaves z alone: (1, 0) by 90 degrees becomes (0, 1), up to
// rounding. The early return keeps unrotated points exact.
Vec3 Rotate(Vec3 p, float degrees) {
    if (degrees == 0) return p;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

// ---- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset; the inverse depends on this order. With scale 2, rotation
    // 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vec3 p = Rotate(local.Scaled(localScale), localRotation) + localPosition;
    return parent() ? parent()->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, then this transform's offset, rotation and scale, the
    // reverse of TransformPoint.
    Vec3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localRotation);
    // An axis scaled to zero cannot be undone; dividing by 1 there avoids infinities and NaN.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent() ? parent()->rotation() : 0.0f);
}

void Transform::Moved() {
    if (dirty_) return;
    dirty_ = true;
    ++moves_;
    for (GameObject* child : owner_->children()) child->transform.Moved();
}

void Transform::Refresh() const {
    // Worked out exactly as the values were before they were kept, to the last bit.
    if (const Transform* p = parent()) {
        // Reading the parent's scale refreshes the parent if it is dirty. That way a transform
        // does not become clean under a dirty one, which Moved relies on when it stops early.
        worldScale_ = p->lossyScale().Scaled(localScale);
        worldRotation_ = p->rotation() + localRotation;
        worldPosition_ = p->TransformPoint(localPosition);
    } else {
        worldScale_ = localScale;
        worldRotation_ = localRotation;
        worldPosition_ = localPosition;
    }
    dirty_ = false;
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(Scene* scene, std::string n)
    : name(std::move(n)), scene_(scene), engine_(&scene->engine()), id_(g_nextObjectId++) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::AttachComponent(Component* c) {
    scene_->OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    // Under an inactive parent the effective state stays false either way, so only the flag
    // changes and no hooks run.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Walks by index and reads the size again each time, because a hook may add components and
    // reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive)
            scene_->Wake(c);
        else
            scene_->Sleep(c);
        // A hook may have flipped us back; the later hooks follow the latest state.
        if (activeInHierarchy() != nowActive) return;
    }
    // A hook may reparent children during the walk, so it goes over a copy and skips those that
    // have left. A child switched off itself stays inactive, and its whole branch is passed over.
    auto kids = children_;
    for (GameObject* child : kids)
        if (child->activeSelf_ && child->parent_ == this) child->PropagateActive(nowActive);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from the new parent also catches the object itself. A loop in the tree would make
    // every walk towards the root endless.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log().error("Cannot parent '{}' under its own child '{}'", name, newParent->name);
            return;
        }
    // Read before unlinking, since the world position depends on the old parent. Rotation and
    // scale are not preserved.
    const Vec3 world = transform.position();
    const bool was = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    transform.Moved();
    if (worldPositionStays) transform.SetPosition(world);
    const bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    // Goes branch by branch, so a deep match under the first child wins over a shallower one under
    // the second.
    for (GameObject* c : children_)
        if (auto* found = c->FindChild(childName)) return found;
    return nullptr;
}

// ---- Component -------------------------------------------------------------------------------

Component::~Component() {
    // Whatever still holds our lifeline (a signal connection, a weak handle) must never reach
    // freed memory, however the component went.
    life_->alive = false;
    destroyed_ = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && object_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (destroyed() || !awoken_ || !object_->activeInHierarchy()) return;
    if (e)
        scene()->Wake(this);
    else if (enabledCalled_) {
        // Cleared before the hook, so that running() is already false inside OnDisable.
        enabledCalled_ = false;
        scene()->MarkRunnersStale(this);
        OnDisable();
    }
}

void Component::SetResting(bool rest) {
    if (resting_ == rest) return;
    resting_ = rest;
    // There is no object yet when a constructor calls this, before AddComponent links the two.
    if (object_) scene()->MarkRunnersStale(this);
}

TaskHandle Component::StartRoutine(Routine routine) {
    // The component's own enabled flag is not asked: a disabled one on an active object can still
    // start routines. A refusal returns an empty handle, which tests false.
    if (destroyed() || !object_->activeInHierarchy()) {
        Log().warn("A routine was not started: '{}' is inactive or destroyed", object_->name);
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(TaskHandle handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    engine().routines().StopAll(this);
}

}  // namespace engine
