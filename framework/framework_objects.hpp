#pragma once
#include "engine/runtime/scene.hpp"

class Sound;
class Music;
class DialogController;
class DialogOverlay;
class Toast;

// The framework's objects that live for the whole run, each a root object kept across scene
// changes. Every builder makes its object only when none exists yet and otherwise returns the one
// there is, so a session may call them on every scene it enters.
struct FrameworkObjects {
    // Canvas orders: the overlay under the dialogs, the toast over everything.
    static constexpr int kOverlayCanvasOrder = 100;
    static constexpr int kToastCanvasOrder = 200;

    Sound* sound = nullptr;
    Music* music = nullptr;
    DialogController* dialogController = nullptr;
    DialogOverlay* overlay = nullptr;
    Toast* toast = nullptr;

    // All of them, in the order they need each other (the overlay follows the controller).
    static FrameworkObjects Build(engine::Scene& scene);

    // The effects player with the button click ("Click") and the game's effects by name.
    static Sound* BuildSound(engine::Scene& scene);
    // The music player with "MainMusic" and "SpeedX2"; it starts silent until a scene plays a track.
    static Music* BuildMusic(engine::Scene& scene);
    // The dialog stack with the templates of Ok, YesNo and Settings, centred on the canvas.
    static DialogController* BuildDialogController(engine::Scene& scene);
    // The dimming image behind the dialogs, off at first.
    static DialogOverlay* BuildDialogOverlay(engine::Scene& scene);
    // The toast near the bottom of the screen, hidden at first.
    static Toast* BuildToast(engine::Scene& scene);
};
