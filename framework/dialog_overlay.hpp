#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/ui.hpp"

class DialogController;

// The full-screen dimming image behind the dialogs: on from the first opened dialog until the stack
// is empty again, or until another scene has finished loading.
class DialogOverlay : public engine::Component {
  public:
    engine::UIImage* overlay = nullptr;  // taken from its own object on creation when not set

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetShown(bool on);
    engine::Connection sceneLoads_;  // while enabled
};
