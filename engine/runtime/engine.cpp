/*
 * Runs the game one frame at a time and swaps scenes. Frame advances the clock first, so that the
 * scene, input, routines, tweens and physics all work on the same time. A scene asked for during a
 * frame is only noted in pendingScene_ and reaches SwitchScene near the frame's end, so an Update
 * that loads a scene does not lose its own object midway. The two destroy callbacks take whatever
 * has ended out of the services that refer to it.
 */
#include "engine/runtime/engine.hpp"

#include "engine/runtime/log.hpp"

namespace engine {

Engine::Engine(std::unique_ptr<RenderBackend> renderer, std::unique_ptr<AudioBackend> audio)
    : renderer_(renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>()),
      audio_(audio ? std::move(audio) : std::make_unique<HeadlessAudio>()) {
    Log();  // the engine log is in place before anything can log
}

Engine::~Engine() {
    // The objects go while every service still stands; left to member destruction, afterFrame_
    // would be gone before the scene.
    scene_.reset();
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Gaps are allowed: registering index 2 first makes three entries, and SwitchScene refuses 0
    // and 1 until they have a builder.
    if (static_cast<size_t>(buildIndex) >= scenes_.size()) scenes_.resize(buildIndex + 1);
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Engine::LoadScene(int buildIndex) {
    if (inFrame_)
        pendingScene_ = buildIndex;
    else
        SwitchScene(buildIndex);
}

void Engine::SwitchScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount() || !scenes_[buildIndex].builder) {
        Log().error("There is no scene with build index {}", buildIndex);
        return;
    }
    std::vector<std::unique_ptr<GameObject>> survivors;
    if (scene_) {
        // Survivors (and their children) leave the old scene before it is torn down.
        std::vector<GameObject*> roots;
        // Only parentless objects are asked, so a flagged child of an unflagged root goes down
        // with the old scene.
        for (auto& o : scene_->objects())
            if (!o->parent() && o->survivesSceneChange_ && !o->destroyed()) roots.push_back(o.get());
        std::vector<GameObject*> moving;
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            moving.push_back(o);
            for (GameObject* c : o->children()) collect(c);
        };
        for (GameObject* r : roots) collect(r);
        for (GameObject* o : moving) survivors.push_back(scene_->Release(o));
        scene_.reset();
    }
    const SceneEntry& entry = scenes_[buildIndex];
    scene_ = std::make_unique<Scene>(this, entry.name, buildIndex);
    for (auto& s : survivors) scene_->Adopt(std::move(s));
    scene_->Build([&] { entry.builder(*scene_); });
    Log().debug("Scene '{}' loaded", entry.name);
    sceneLoaded.Emit(*scene_);
}

void Engine::Frame(double dt, bool render) {
    if (!scene_) return;
    inFrame_ = true;
    clock_.frame++;
    clock_.deltaTime = dt;
    clock_.time += dt;
    audio_->Advance(dt);

    scene_->RunStarts();
    input_.BeginFrame(*this);
    scene_->RunUpdates();
    routines_.Tick();
    tweens_.Tick(static_cast<float>(dt));
    clock_.fixedAccumulator += dt;
    // At 60 frames a second the accumulator reads 0.0167, then 0.0333, which runs one step and
    // carries 0.0133 over; six frames run five steps. The 1e-9 lets a sum that rounding left just
    // under 0.02 still count.
    while (clock_.fixedAccumulator + 1e-9 >= GameClock::kFixedStep) {
        clock_.fixedAccumulator -= GameClock::kFixedStep;
        clock_.fixedTime += GameClock::kFixedStep;
        scene_->RunFixedUpdates();
        physics_.Step();
    }
    scene_->FlushDestroyed();
    afterFrame_.Emit();
    if (pendingScene_ >= 0) {
        // Cleared before the switch, so that a LoadScene from the builder or a sceneLoaded
        // listener is kept for the next frame's end.
        int next = pendingScene_;
        pendingScene_ = -1;
        SwitchScene(next);
    }
    if (render) renderer_->Render(*this);
    input_.EndFrame();
    inFrame_ = false;
}

template <class Fn>
void Engine::ForEveryLiveComponent(Fn&& fn) {
    if (!scene_) return;
    scene_->ForEachActiveComponent([&](Component* c) {
        if (c->awoken_) fn(c);
    });
    scene_->FlushDestroyed();
}

void Engine::Pause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEveryLiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
    quitRequested_ = true;
    if (quitDelivered_) return;
    // Set before the broadcast, so a component that calls Quit from its OnApplicationQuit does not
    // start it again.
    quitDelivered_ = true;
    ForEveryLiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::OnObjectDestroyed(GameObject* object) {
    tweens_.KillAll(object);
}

void Engine::OnComponentDestroyed(Component* component) {
    routines_.StopAll(component);
    // The cast needs a component that is still whole: called from the base class's destructor, it
    // would give null and leave the collider registered.
    if (auto* c = dynamic_cast<Collider2D*>(component)) physics_.Unregister(c);
}

}  // namespace engine
