#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class Collider2D;
struct PointerEvent;
class Routine;

// Cancel handle for a routine or a tween: id plus generation, so a stale handle never hits a newer one.
struct TaskHandle {
    unsigned id = 0;
    unsigned generation = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

class Transform;

// A local value of a transform that tells it when it changes, so that the world values are worked
// out once and kept until something moves. Reads and assigns as the plain value.
template <class T>
class TransformLocal {
  public:
    TransformLocal(Transform* owner, T value) : value_(value), owner_(owner) {}
    TransformLocal(const TransformLocal&) = delete;
    TransformLocal& operator=(const T& value);
    TransformLocal& operator=(const TransformLocal& other) { return *this = other.value_; }

    operator const T&() const { return value_; }  // NOLINT: reads as the value
    const T& get() const { return value_; }

  protected:
    T value_;
    Transform* owner_;
};

// A local position or scale; x, y and z read as those of the vector.
class LocalVec3 : public TransformLocal<Vec3> {
  public:
    LocalVec3(Transform* owner, Vec3 value) : TransformLocal(owner, value) {}
    using TransformLocal::operator=;
    LocalVec3& operator=(const LocalVec3& other) {
        TransformLocal::operator=(other.get());
        return *this;
    }
    friend bool operator==(const LocalVec3& a, const Vec3& b) { return a.get() == b; }
    Vec3 Scaled(Vec3 o) const { return value_.Scaled(o); }
    Vec2 xy() const { return value_.xy(); }
    float Length() const { return value_.Length(); }

    const float& x = value_.x;
    const float& y = value_.y;
    const float& z = value_.z;
};

// Position, scale and rotation of an object relative to its parent. The world position, scale and
// rotation are kept from the last time they were asked for, until this transform or one above it
// changes.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    LocalVec3 localPosition{this, {}};
    LocalVec3 localScale{this, Vec3::One()};
    TransformLocal<float> localRotation{this, 0.0f};  // degrees about z, counter-clockwise

    Vec3 position() const {  // world position
        if (dirty_) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const {
        if (dirty_) Refresh();
        return worldScale_;
    }
    float rotation() const {  // world rotation in degrees
        if (dirty_) Refresh();
        return worldRotation_;
    }
    void SetRotation(float worldDegrees);
    // Maps a point given in this transform's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    // This transform, and so every one below it, moved (a local value changed, or its parent).
    void Moved();
    // Counts the moves after which the world values were asked for again: what was worked out from
    // them while this stays the same still holds.
    unsigned moves() const { return moves_; }

  private:
    void Refresh() const;

    GameObject* owner_;
    // The world values as last worked out; stale while dirty. Whatever is below a dirty transform
    // is dirty too, so a move stops marking where it finds one.
    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_;
    mutable Vec3 worldScale_;
    mutable float worldRotation_ = 0;
    unsigned moves_ = 0;
};

template <class T>
TransformLocal<T>& TransformLocal<T>::operator=(const T& value) {
    if (!(value_ == value)) {
        value_ = value;
        owner_->Moved();
    }
    return *this;
}

// A scene object: name, tag, active flag, parent and children, a transform, and its components.
class GameObject {
  public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform{this};

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    bool destroyed() const { return destroyed_; }

    // worldPositionStays keeps the world position; otherwise the local position is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(const std::string& childName) const;  // direct or deeper, first match

    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    unsigned id() const { return id_; }
    Weak<GameObject> weak() { return Weak<GameObject>(this, life_); }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Engine;
    void AttachComponent(Component* c);
    void PropagateActive(bool nowActive);

    Scene* scene_;
    Engine* engine_;  // the scene's, kept at hand: components reach their services through it
    unsigned id_;
    bool activeSelf_ = true;
    bool destroyed_ = false;  // as the lifeline says, at hand
    bool survivesSceneChange_ = false;
    bool tornDown_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
};

// Base of every behaviour. All hooks are optional. Call order for one component:
// Awake -> OnEnable -> Start (once, before its first frame) -> FixedUpdate/Update ... -> OnDisable ->
// OnDestroy.
class Component {
  public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer on this object's hit area (a collider in the world, or an interface element).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}  // every frame while held
    virtual void OnPointerUp(const PointerEvent&) {}    // always to the pressed component
    // A press on something inside this object moved past the drag threshold: returning true takes
    // the press over (its drags and its release come here from then on). A list that scrolls does,
    // so that a drag begun on one of its buttons moves the list. `press` is where it went down.
    virtual bool TakeOverDrag(const PointerEvent& /*press*/) { return false; }
    // The press this object held was taken over by something around it; no release follows.
    virtual void OnPointerCancel() {}
    virtual void OnTriggerEnter(Collider2D*) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject* gameObject() const { return object_; }
    Transform& transform() const { return object_->transform; }
    Scene* scene() const { return object_->scene(); }
    Engine& engine() const { return object_->engine(); }
    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // A disabled component gets no per-frame calls; its routines keep running (as they do for an
    // enabled component on an active object).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    // A component with nothing to do in its Update and FixedUpdate for a while may rest: frames
    // skip it, without looking at it, until it stops resting.
    void SetResting(bool rest);
    bool resting() const { return resting_; }
    // Awake, enabled and on an active object: what gets the per-frame calls (and what the physics
    // steps over). Unlike isActiveAndEnabled, false before the component has woken.
    bool running() const { return enabledCalled_ && !destroyed(); }

    // Routines: start a coroutine bound to this component. Runs at once up to its first wait.
    TaskHandle StartRoutine(Routine routine);
    void StopRoutine(TaskHandle handle);
    void StopAllRoutines();

    bool destroyed() const { return destroyed_; }
    template <class T>
    Weak<T> weak(T* self) {
        return Weak<T>(self, life_);
    }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject* object_ = nullptr;
    // Whether the component's class has an Update or FixedUpdate of its own (told when it is
    // added): a frame visits only those that do.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable seen without a matching OnDisable
    bool started_ = false;
    bool resting_ = false;
    bool destroyed_ = false;  // as the lifeline says, at hand
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
};

namespace hooks {

// Whether T (or a class between it and Component) declares the hook. An override we cannot see
// from here (not public) counts as one.
template <class T>
constexpr bool HasUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool HasFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}

}  // namespace hooks

template <class T>
Weak<T> WeakOf(T* component) {
    return component ? Weak<T>(component, component->lifeline()) : Weak<T>();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->object_ = this;
    raw->hasUpdate_ = hooks::HasUpdate<T>();
    raw->hasFixedUpdate_ = hooks::HasFixedUpdate<T>();
    components_.push_back(std::move(owned));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // The exact class is asked for most often, and comparing type identities costs a fraction of a
    // cast through the class tree; the cast is still what decides, in the order of the components.
    for (auto& c : components_) {
        Component* raw = c.get();
        if (typeid(*raw) == typeid(T)) return static_cast<T*>(raw);
        if (auto* t = dynamic_cast<T*>(raw)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace engine
