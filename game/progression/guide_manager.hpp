#pragma once
#include <memory>
#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

// What one hand of the guide acts out, in canvas pixels: a tap on `to`, or a finger pressed on
// `from` and drawn to `to`. The guide aims it every frame; the hand's animator plays it.
class GuideHand : public engine::Component {
  public:
    enum class Gesture { Tap, Drag };
    static constexpr float kLoop = 1.6f;  // one gesture, seconds
    static constexpr float kSize = 96;    // the glove, canvas pixels
    static constexpr const char* kState = "Point";

    Gesture gesture = Gesture::Tap;
    engine::Vec2 from{}, to{};
    engine::UIImage* glove = nullptr;                // its pivot is the fingertip
    std::shared_ptr<const engine::Sprite> up, down;  // the glove pointing up, and down for low targets

    // Where the fingertip is and how the glove looks `t` seconds into the gesture.
    void Sample(float t);
};

// The first-run guide: four hands that lead a new player through buying two monsters, merging
// them, sending a monster to battle and calling it back. What it shows follows the stored guide
// progress alone; once a monster has been called back, it never shows again.
class GuideManager : public engine::Component {
  public:
    static constexpr float kDialogRetry = 0.5f;  // a routine waiting for a panel looks again this often
    static constexpr int kPurchases = 2;         // monsters bought before the merge hand

    engine::Animator* buyGuide = nullptr;     // taps the buy button
    engine::Animator* mergeGuide = nullptr;   // drags a monster onto one it can merge with
    engine::Animator* startGuide = nullptr;   // drags a monster onto the battle side
    engine::Animator* returnGuide = nullptr;  // taps a flying monster
    // What the hands point at: the buy button, and where a monster sent to battle is let go.
    engine::UIRect* buyButton = nullptr;
    engine::Vec3 battlePoint{};

    // The guide's own canvas with the four hands, hidden, over the board and under the panels.
    static GuideManager* Build(engine::Scene& scene);

    void HideGuides();
    void UpdateAfter(float time);
    // Waits `time`, then for every blocking panel to close, then shows the hand of the step the
    // stored progress has reached.
    engine::Routine IEUpdateGuide(float time);

    // The hand on screen now: "buy", "merge", "start" or "return"; empty when none shows.
    std::string ShownHand() const;

    // Keeps the shown hand on what it names as monsters come, go and fly.
    void Update() override;

  private:
    // What each animator above acts out, found once.
    GuideHand* buyHand = nullptr;
    GuideHand* mergeHand = nullptr;
    GuideHand* startHand = nullptr;
    GuideHand* returnHand = nullptr;

    void Show(engine::Animator* hand);
    static void Hide(engine::Animator* hand);
    void AimAtBuy(GuideHand& hand) const;
    bool AimAtMerge(GuideHand& hand) const;
    bool AimAtStart(GuideHand& hand) const;
    bool AimAtReturn(GuideHand& hand) const;
    engine::Vec2 OnScreen(engine::Vec3 world) const;
};

}  // namespace game
