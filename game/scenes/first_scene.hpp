#pragma once
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/my_button.hpp"

namespace game {

// The controller of the first scene, the title screen with the play button.
// The back key quits the game, unless one of the framework's dialogs is up (it closes that instead).
class FirstSceneController : public engine::Component {
  public:
    static FirstSceneController* instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

// The first scene's play button: clicks, then goes to the scene at `gotoIndex`, behind a fade of
// the screen when `useScreenFader`.
class ButtonPlay : public MyButton {
  public:
    int gotoIndex = 1;
    bool useScreenFader = true;

    void OnButtonClick() override;
};

// Loads the scene at `buildIndex`: at the end of this frame, or once the screen has faded out.
// The fade then lifts on the new scene.
void GoToScene(engine::Engine& engine, engine::Scene& from, int buildIndex, bool useScreenFader);

// Builds the first scene: background, title, a few monsters, the play button "ButtonPlay".
void BuildFirstScene(engine::Scene& scene);
// The pictures of the monsters it shows (from the loaded tables), to be made ahead.
std::vector<std::string> FirstScenePictures();

}  // namespace game
