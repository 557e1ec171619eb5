#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

class Scene;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutCubic, InOutSine };
float ApplyEase(Ease ease, float t);

// Options shared by every tween.
struct TweenOptions {
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
    float delay = 0;  // seconds before the tween begins
};

// Tweens animate an object's transform over game time. Each belongs to one object: it stops when
// the object is destroyed, and every tween of an object can be stopped at once. A tween reaches
// its end value exactly on the frame its time is up, then calls onComplete.
class Tweens {
  public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Along a named scene path at `speed` units per second. `fromCurrent` first runs from the
    // object's position to the path's start; `orientToPath` turns the object along its heading.
    TaskHandle MoveAlongPath(GameObject* obj, const Scene& scene, const std::string& pathName, float speed,
                             bool orientToPath = false, TweenOptions opt = {}, bool fromCurrent = true);
    TaskHandle MoveAlong(GameObject* obj, std::vector<Vec3> points, float speed, bool orientToPath = false,
                         TweenOptions opt = {});
    TaskHandle MoveToAtSpeed(GameObject* obj, Vec3 worldTarget, float speed, bool orientToPath = false,
                             TweenOptions opt = {});
    TaskHandle MoveTo(GameObject* obj, Vec3 worldTarget, float duration, TweenOptions opt = {});
    TaskHandle ScaleTo(GameObject* obj, Vec3 scale, float duration, TweenOptions opt = {});
    // Springs the scale by `punch` and back, `vibrato` swings, `elasticity` 0..1 how far it overshoots back.
    TaskHandle PunchScale(GameObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
                          TweenOptions opt = {});
    // Shakes the position around where it was; `fadeOut` calms it down towards the end.
    TaskHandle ShakePosition(GameObject* obj, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true,
                             TweenOptions opt = {});
    // Hops to the target: `jumpPower` high, `numJumps` hops, in `duration` seconds.
    TaskHandle Jump(GameObject* obj, Vec3 worldTarget, float jumpPower, int numJumps, float duration,
                    TweenOptions opt = {});
    // Calls `fn` once after `seconds` of game time, unless the object is gone by then.
    TaskHandle Delay(GameObject* obj, float seconds, std::function<void()> fn);

    void Kill(TaskHandle handle, bool complete = false);
    void KillAll(const GameObject* obj);
    bool IsRunning(TaskHandle handle) const;
    int CountFor(const GameObject* obj) const;
    size_t count() const;

    void Tick(float dt);

    // Picks the shake directions; set once per run so that shakes repeat under a fixed seed.
    void SetSeed(unsigned seed) { rng_ = seed ? seed : 1; }

  private:
    struct Tween;
    static Tween Make(GameObject* obj, double duration, TweenOptions& opt);
    TaskHandle Add(Tween&& t);
    float Random01();

    // Kept by value, each with what it moves along: a frame walks them in one run of memory.
    std::vector<Tween> tweens_;
    std::vector<Tween> added_;  // started during a tick; join after it
    unsigned nextId_ = 1;
    bool ticking_ = false;
    unsigned rng_ = 12345;
};

}  // namespace engine
