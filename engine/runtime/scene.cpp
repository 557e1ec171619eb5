/*
 * Runs a scene's objects from creation to teardown. Components are tracked when attached and woken
 * at once, or, during a build, when the outermost build ends; waking queues Start, and the update
 * passes call a component only once it has started. Destroying takes two steps: Destroy marks the
 * whole subtree and queues its top object, then FlushDestroyed runs the callbacks and frees the
 * memory. Changes to who runs mark the runner lists stale, and the next pass rebuilds them.
 */
#include "engine/runtime/scene.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {

Scene::Scene(Engine* engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Everything left says goodbye while the engine's services still stand.
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyed()) Destroy(o.get());
    FlushDestroyed();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* o = objects_.back().get();
    if (parent) o->SetParent(parent, false);
    return o;
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
    if (!t) return nullptr;
    BeginBuild();
    GameObject* root = t(*this, parent);
    EndBuild();
    return root;
}

void Scene::EndBuild() {
    // Builds nest: an Instantiate inside a Build brings the depth to 2, so its own EndBuild drops
    // it to 1 and returns, and the outer one reaches 0 and wakes both sets.
    if (--buildDepth_ > 0) return;
    while (!pendingWake_.empty()) {
        // Moved out first, because an Awake may instantiate a template, which fills and drains
        // pendingWake_ while this batch is still being walked.
        auto batch = std::move(pendingWake_);
        pendingWake_.clear();
        for (Component* c : batch)
            if (!c->destroyed() && c->gameObject()->activeInHierarchy()) Wake(c);
    }
}

void Scene::Track(Component* c) {
    components_.push_back(c);
    if (c->hasUpdate_) updaters_.push_back(c);
    if (c->hasFixedUpdate_) fixedUpdaters_.push_back(c);
    MarkRunnersStale(c);
}

void Scene::OnComponentAttached(Component* c) {
    Track(c);
    if (buildDepth_ > 0)
        pendingWake_.push_back(c);
    else if (c->gameObject()->activeInHierarchy())
        Wake(c);
}

void Scene::Wake(Component* c) {
    if (c->destroyed()) return;
    if (!c->awoken_) {
        if (buildDepth_ > 0) return;  // wakes with the rest of its template
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed its own component, which must then get no OnEnable.
        if (c->destroyed()) return;
    }
    // Awake may also have disabled the component or deactivated its object, so both are read
    // afterwards. enabledCalled_ keeps OnEnable and OnDisable paired.
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject()->activeInHierarchy()) {
        c->enabledCalled_ = true;
        MarkRunnersStale(c);
        c->OnEnable();
        if (!c->started_ && !c->destroyed()) pendingStart_.push_back(WeakOf(c));
    }
}

void Scene::Sleep(Component* c) {
    if (!c->enabledCalled_) return;
    // Cleared before OnDisable, so a nested Sleep from that callback returns at once. started_
    // stays set, so enabling again does not repeat Start.
    c->enabledCalled_ = false;
    MarkRunnersStale(c);
    engine_->routines().StopAll(c);
    c->OnDisable();
}

void Scene::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& w : batch) {
            Component* c = w.get();
            // A component switched off before its Start is dropped here and queued again by the
            // next Wake. One switched off and on again before this step is queued twice; started_
            // stops the second call.
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            MarkRunnersStale(c);
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    RunHook(updaters_, runningUpdaters_, [](Component* c) { c->Update(); });
}

void Scene::RunFixedUpdates() {
    RunHook(fixedUpdaters_, runningFixed_, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RebuildRunners() {
    runnersStale_ = false;
    ++runnerRebuilds_;
    const auto narrow = [](const std::vector<Component*>& all, std::vector<Runner>& running) {
        running.clear();
        for (size_t i = 0; i < all.size(); ++i)
            if (Runs(all[i])) running.push_back({all[i], i});
    };
    narrow(updaters_, runningUpdaters_);
    narrow(fixedUpdaters_, runningFixed_);
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed()) return;
    MarkDestroyed(object);
    destroyQueue_.push_back(object);
}

// Marks an object and its descendants without running OnDisable or OnDestroy; those wait for
// TearDown. Components whose life had already ended are skipped, so the engine is not told of them
// again here.
void Scene::MarkDestroyed(GameObject* object) {
    object->life_->alive = false;
    object->destroyed_ = true;
    engine_->OnObjectDestroyed(object);
    for (auto& c : object->components_) {
        if (!c->life_->alive) continue;
        c->life_->alive = false;
        c->destroyed_ = true;
        MarkRunnersStale(c.get());
        engine_->OnComponentDestroyed(c.get());
    }
    for (GameObject* child : object->children_)
        if (!child->destroyed()) MarkDestroyed(child);
}

void Scene::TearDown(GameObject* object) {
    if (object->tornDown_) return;
    object->tornDown_ = true;
    for (auto& c : object->components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            MarkRunnersStale(c.get());
            c->OnDisable();
        }
        // A component that was never awake, such as one on an object that stayed inactive, gets no
        // OnDestroy.
        if (c->awoken_) c->OnDestroy();
    }
    // A copy, since the callbacks run below may change the child list.
    auto kids = object->children_;
    for (GameObject* child : kids) {
        // Catches a child attached after the subtree was marked.
        if (!child->destroyed()) MarkDestroyed(child);
        TearDown(child);
    }
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    // OnDisable and OnDestroy may destroy further objects; those land in the emptied queue and go
    // in the next round.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : batch) {
            // With a child and then its parent queued, the child is torn down and unlinked first;
            // in the other order the parent's TearDown already covered it, and it is skipped here.
            if (o->tornDown_) continue;
            TearDown(o);
            if (o->parent_ && !o->parent_->tornDown_) {
                std::erase(o->parent_->children_, o);
                o->parent_ = nullptr;
            }
        }
    }
    // Everything destroyed by now is torn down, so a component's own mark tells, without a look
    // at its object.
    Untrack([](const Component* c) { return c->destroyed_; });
    // Freed last: the Untrack above still reads the components these objects own.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->tornDown_; });
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    object->survivesSceneChange_ = true;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name == name && !o->destroyed() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

const ScenePath* Scene::path(const std::string& name) const {
    auto it = paths_.find(name);
    return it == paths_.end() ? nullptr : &it->second;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    // Covers this one object; its children have their own entries in objects_ and are not moved
    // along.
    Untrack([object](Component* c) { return c->gameObject() == object; });
    for (auto& o : objects_)
        if (o.get() == object) {
            auto owned = std::move(o);
            // Moving the pointer out left a null entry, which this removes.
            std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
            return owned;
        }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    // Track alone, not OnComponentAttached: the components keep their awake and started state, so
    // nothing wakes twice.
    for (auto& c : object->components_) Track(c.get());
    objects_.push_back(std::move(object));
}

}  // namespace engine
