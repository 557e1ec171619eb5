#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/physics.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/tween.hpp"

namespace engine {

// Builds a scene's objects (the scene's "data").
using SceneBuilder = std::function<void(Scene& scene)>;

// The running game: the scene list, the current scene and the services its objects reach
// through it. One frame runs in this order: starts -> pointer events -> Update -> routines ->
// tweens -> fixed steps (FixedUpdate, trigger contacts) -> deferred destroys -> after-frame hooks
// -> scene switch -> render. The headless runner drives exactly the same frame with its own clock.
class Engine {
  public:
    Engine(std::unique_ptr<RenderBackend> renderer, std::unique_ptr<AudioBackend> audio);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Switches at the end of the current frame (at once when no frame runs). Objects that survive
    // scene changes come along; everything else is destroyed.
    void LoadScene(int buildIndex);
    Scene* scene() const { return scene_.get(); }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // Raised when a scene has finished loading: its objects are built and awake, survivors of the
    // last scene among them. A survivor that must notice the change listens here; the new scene's
    // address tells nothing, as it may well be the old one's.
    Signal<Scene&> sceneLoaded;

    // One frame of `dt` seconds. `render`: drawn at its end; a window that runs several fixed
    // steps to catch up with real time draws only the last.
    void Frame(double dt, bool render = true);
    void Pause(bool paused);  // app to the background (true) and back (false)
    void Quit();              // the app is closing: every live component hears it once
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The request was heard and the app stays (the player chose to play on).
    void CancelQuitRequest() {
        if (!quitDelivered_) quitRequested_ = false;
    }
    bool paused() const { return paused_; }

    GameClock& clock() { return clock_; }
    const GameClock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Broker& broker() { return broker_; }
    Tweens& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    Physics& physics() { return physics_; }
    Resources& resources() { return resources_; }
    AudioBackend& audio() { return *audio_; }
    RenderBackend& renderer() { return *renderer_; }

    // Raised after every frame's destroys, before the scene switch (the board's autosave listens).
    Signal<>& afterFrame() { return afterFrame_; }

    // Called by the object model.
    void OnObjectDestroyed(GameObject* object);
    void OnComponentDestroyed(Component* component);

  private:
    void SwitchScene(int buildIndex);
    template <class Fn>
    void ForEveryLiveComponent(Fn&& fn);

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    GameClock clock_;
    Input input_;
    Camera camera_;
    Broker broker_;
    Tweens tweens_;
    RoutineScheduler routines_{&clock_};
    Physics physics_;
    Resources resources_;
    std::vector<SceneEntry> scenes_;
    std::unique_ptr<Scene> scene_;
    Signal<> afterFrame_;
    int pendingScene_ = -1;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
};

}  // namespace engine
