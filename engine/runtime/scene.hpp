#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

class Engine;
class Scene;

// A template ("prefab"): a function that builds an object tree under `parent` and returns its root.
using Template = std::function<GameObject*(Scene& scene, GameObject* parent)>;

// A named path laid out in the scene, such as the road the flyers run along.
struct ScenePath {
    std::vector<Vec3> nodes;
    bool closed = false;
};

// Owns the objects of one scene and runs their life cycle.
class Scene {
  public:
    Scene(Engine* engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    // A new empty object. Components added while a template or scene is being built wake up
    // (Awake, OnEnable) together once the build is done, so their fields are set by then.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    template <class Fn>
    void Build(Fn&& fn) {
        BeginBuild();
        fn();
        EndBuild();
    }

    // Deferred to the end of the frame; the object's routines, tweens and subscriptions end now,
    // and every weak handle to it reads empty from now on.
    void Destroy(GameObject* object);
    // The object (a root) moves to the next scene when the scene changes.
    void DontDestroyOnLoad(GameObject* object);

    GameObject* Find(const std::string& name) const;  // first active object with this name
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    void RegisterPath(const std::string& name, ScenePath path) { paths_[name] = std::move(path); }
    const ScenePath* path(const std::string& name) const;

    // Frame steps, called by the engine in its fixed order.
    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    void FlushDestroyed();
    // How often the lists of those that run were worked out again (they are kept between
    // frames, and only a change to who runs makes them stale).
    unsigned long runnerRebuilds() const { return runnerRebuilds_; }
    // Every live, active and enabled component, in creation order.
    template <class Fn>
    void ForEachActiveComponent(Fn&& fn);

  private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void OnComponentAttached(Component* c);
    void Wake(Component* c);   // Awake if needed, OnEnable if active and enabled, queue Start
    void Sleep(Component* c);  // OnDisable and routine stop on deactivation
    void MarkDestroyed(GameObject* object);
    void TearDown(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void Track(Component* c);
    template <class Pred>
    void Untrack(Pred&& gone);
    // A component whose Update (or FixedUpdate) a frame calls: awake, enabled, active, started and
    // not resting.
    static bool Runs(const Component* c);
    struct Runner {
        Component* c;
        size_t at;  // its place in the full list
    };
    // Only a component with a hook can change who runs; the others are in no list a frame walks.
    static bool Hooked(const Component* c) { return c->hasUpdate_ || c->hasFixedUpdate_; }
    void MarkRunnersStale(const Component* c) {
        if (Hooked(c)) runnersStale_ = true;
    }
    void RebuildRunners();
    template <class Fn>
    void RunHook(const std::vector<Component*>& all, const std::vector<Runner>& running, Fn&& fn);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every component of the scene, in creation order
    // Those of them with an Update, and with a FixedUpdate, in the same order.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    // Of those, the ones that run, so that a frame touches nothing else (hidden panels, resting
    // animators); worked out again after anything that decides it changed.
    std::vector<Runner> runningUpdaters_;
    std::vector<Runner> runningFixed_;
    bool runnersStale_ = true;
    unsigned long runnerRebuilds_ = 0;
    std::vector<Component*> pendingWake_;
    std::vector<Weak<Component>> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::unordered_map<std::string, ScenePath> paths_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

inline bool Scene::Runs(const Component* c) {
    return c->enabledCalled_ && c->started_ && !c->destroyed() && !c->resting_;
}

template <class Fn>
void Scene::RunHook(const std::vector<Component*>& all, const std::vector<Runner>& running, Fn&& fn) {
    if (runnersStale_) RebuildRunners();
    // As a pass over the full list would go: those added meanwhile wait for the next one, and once
    // something changed who runs, the rest of the pass goes by the full list again.
    const size_t n = all.size();
    size_t next = 0;  // the first place in the full list not passed yet
    // While nothing marked the list stale, everything on it still runs: each change to what
    // decides it (enabling, starting, resting, destroying) marks it.
    for (size_t k = 0; k < running.size() && !runnersStale_; ++k) {
        next = running[k].at + 1;
        fn(running[k].c);
    }
    if (!runnersStale_) return;
    for (size_t i = next; i < n; ++i) {
        Component* c = all[i];
        if (Runs(c)) fn(c);
    }
}
template <class Pred>
void Scene::Untrack(Pred&& gone) {
    std::erase_if(components_, gone);
    // The running lists keep places in these two: they are worked out again when those move.
    if (std::erase_if(updaters_, gone) + std::erase_if(fixedUpdaters_, gone) > 0) runnersStale_ = true;
}

template <class Fn>
void Scene::ForEachActiveComponent(Fn&& fn) {
    // `enabledCalled_` is exactly "awake, enabled and on an active object": OnEnable has run and
    // OnDisable has not. Components added during the loop wait for the next one.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->enabledCalled_ && !c->destroyed()) fn(c);
    }
}

}  // namespace engine
