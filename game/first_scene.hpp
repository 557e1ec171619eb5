#pragma once
#include <functional>

#include "engine/engine.hpp"

namespace game {

// The controller of the first scene, the title screen with the play button.
class FirstSceneController : public engine::Component {
  public:
    static FirstSceneController* instance;
    // Whether one of the framework's dialogs is up; the back key leaves them alone. The
    // framework's dialog controller installs this when it exists; until then no dialog shows.
    static std::function<bool()> isFrameworkDialogShowing;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

// The first scene's play button: clicks, then goes to the scene at `gotoIndex`, behind a fade of
// the screen when `useScreenFader`.
class ButtonPlay : public engine::Component {
  public:
    int gotoIndex = 1;
    bool useScreenFader = true;

    void Start() override;
    void OnButtonClick();

  private:
    bool leaving_ = false;
};

// Loads the scene at `buildIndex`: at the end of this frame, or once the screen has faded out.
// The fade then lifts on the new scene.
void GoToScene(engine::Engine& engine, engine::Scene& from, int buildIndex, bool useScreenFader);

// The click every button makes.
constexpr const char* kClickSound = "Click";

// Builds the first scene: background, title, a few monsters, the play button "ButtonPlay".
void BuildFirstScene(engine::Scene& scene);

}  // namespace game
