/*
 * Creates the sound, music, dialog controller, overlay and toast objects, and wires their
 * components together in code. Each builder first looks for an existing object and returns it
 * untouched; otherwise it goes through MakePersistent, whose callback adds the components and
 * fills their fields before they wake. The pointers returned are the components, not their root
 * objects. The toast's Animator drives its look through closures that hold the picture and the
 * text, so those two must exist before its states are added.
 */
#include "framework/framework_objects.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/dialog_overlay.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/music.hpp"
#include "framework/ok_dialog.hpp"
#include "framework/settings_dialog.hpp"
#include "framework/sound.hpp"
#include "framework/toast.hpp"
#include "framework/yes_no_dialog.hpp"

namespace {

// Half of the overlay's 1280 by 720, so an image of that size centred here spans x 0 to 1280 and y
// 0 to 720.
constexpr engine::Vec3 kScreenCentre{640, 360, 0};
// With y growing downwards, a 64 pixel high toast centred at 590 covers 558 to 622.
constexpr engine::Vec3 kToastPlace{640, 590, 0};
constexpr float kToastBackgroundAlpha = 1;  // the toast's picture is see-through of itself
constexpr float kToastHeight = 64;
constexpr float kToastSlice = 36;  // the pill picture's round ends keep their shape

// A root object that survives scene changes, its components woken together once `fill` has set
// their fields.
template <class Fill>
engine::GameObject* MakePersistent(engine::Scene& scene, const std::string& name, Fill&& fill) {
    // Set inside the callback and used after it, so this relies on Build running the callback
    // before it returns.
    engine::GameObject* o = nullptr;
    scene.Build([&] {
        o = scene.CreateObject(name);
        fill(o);
    });
    scene.DontDestroyOnLoad(o);
    return o;
}

// Pops in, stays, fades out within the hiding time.
void AddToastAnimations(engine::Animator& anim, engine::UIImage* background, engine::UIText* text) {
    // The closures outlive this call, so they copy the two pointers; both components must last as
    // long as the Animator.
    auto look = [background, text](engine::GameObject& root, float scale, float alpha) {
        root.transform.localScale = {scale, scale, 1};
        background->color.a = kToastBackgroundAlpha * alpha;
        text->color.a = alpha;
    };
    constexpr float kIn = 0.2f, kOut = 0.5f;
    anim.AddState("Hidden");
    // Halfway in, at t = 0.1, k is 0.5, giving scale 0.925 and alpha 0.5. The clamp keeps a late
    // frame from overshooting full size.
    anim.AddState("Showing", {kIn, false, [look](engine::GameObject& o, float t) {
                                  const float k = std::clamp(t / kIn, 0.0f, 1.0f);
                                  look(o, 0.85f + 0.15f * k, k);
                              }});
    // Repeats full size and opacity, so the toast rests exactly there whatever the last frame of
    // Showing drew.
    anim.AddState("Shown", {0, false, [look](engine::GameObject& o, float) { look(o, 1, 1); }});
    // Fades without shrinking: at t = 0.25 alpha is 0.5 while the scale stays 1.
    anim.AddState("Hiding", {kOut, false, [look](engine::GameObject& o, float t) {
                                 look(o, 1, 1 - std::clamp(t / kOut, 0.0f, 1.0f));
                             }});
    anim.AddBoolTransition("Hidden", "show", true, "Showing");
    // A toast raised again during its fade goes straight to Showing, without waiting for Hidden.
    anim.AddBoolTransition("Hiding", "show", true, "Showing");
    anim.AddExitTransition("Showing", "Shown");
    anim.AddBoolTransition("Showing", "show", false, "Hiding");
    anim.AddBoolTransition("Shown", "show", false, "Hiding");
    anim.AddExitTransition("Hiding", "Hidden");
}

}  // namespace

FrameworkObjects FrameworkObjects::Build(engine::Scene& scene) {
    FrameworkObjects out;
    out.sound = BuildSound(scene);
    out.music = BuildMusic(scene);
    out.dialogController = BuildDialogController(scene);
    out.overlay = BuildDialogOverlay(scene);
    out.toast = BuildToast(scene);
    return out;
}

Sound* FrameworkObjects::BuildSound(engine::Scene& scene) {
    if (Sound::instance) return Sound::instance;
    Sound* sound = nullptr;
    MakePersistent(scene, "Sound", [&](engine::GameObject* o) {
        auto& res = scene.engine().resources();
        sound = o->AddComponent<Sound>();
        sound->audioSource = o->AddComponent<engine::AudioSource>();
        sound->buttonClips = {res.LoadAudio(Sound::ClipName(Sound::Button::Default))};
        // Pushed in enum order, so a clip's index equals its Sound::Others value; the loop needs
        // those values to run from 0 without gaps.
        for (int i = 0; i < Sound::kOthersCount; ++i)
            sound->otherClips.push_back(res.LoadAudio(Sound::ClipName(static_cast<Sound::Others>(i))));
    });
    return sound;
}

Music* FrameworkObjects::BuildMusic(engine::Scene& scene) {
    if (Music::instance) return Music::instance;
    Music* music = nullptr;
    MakePersistent(scene, "Music", [&](engine::GameObject* o) {
        auto& res = scene.engine().resources();
        music = o->AddComponent<Music>();
        music->audioSource = o->AddComponent<engine::AudioSource>();
        music->audioSource->loop = true;
        // Music indexes this list by Type, so the empty clip at 0 is the one for None and keeps
        // MainMusic at 1 and SpeedX2 at 2.
        music->musicClips = {engine::AudioClip{}, res.LoadAudio(Music::ClipName(Music::Type::MainMusic)),
                             res.LoadAudio(Music::ClipName(Music::Type::SpeedX2))};
    });
    return music;
}

DialogController* FrameworkObjects::BuildDialogController(engine::Scene& scene) {
    if (DialogController::instance) return DialogController::instance;
    DialogController* controller = nullptr;
    MakePersistent(scene, "DialogController", [&](engine::GameObject* o) {
        o->transform.localPosition = kScreenCentre;  // new dialogs open here
        controller = o->AddComponent<DialogController>();
        // Sized first because the entries are set by index; a type given no builder below keeps an
        // empty entry.
        controller->baseDialogs.resize(kDialogTypeCount);
        controller->baseDialogs[static_cast<int>(DialogType::Ok)] = &OkDialog::Build;
        controller->baseDialogs[static_cast<int>(DialogType::YesNo)] = &YesNoDialog::Build;
        controller->baseDialogs[static_cast<int>(DialogType::Settings)] = &SettingsDialog::Build;
    });
    return controller;
}

DialogOverlay* FrameworkObjects::BuildDialogOverlay(engine::Scene& scene) {
    // Searches the scene, where the other builders read a static instance.
    if (auto* existing = scene.FindObjectOfType<DialogOverlay>(true)) return existing;
    DialogOverlay* overlay = nullptr;
    MakePersistent(scene, "DialogOverlay", [&](engine::GameObject* o) {
        o->AddComponent<engine::Canvas>()->sortingOrder = kOverlayCanvasOrder;
        o->transform.localPosition = kScreenCentre;
        auto* image = o->AddComponent<engine::UIImage>();
        image->size = {1280, 720};
        image->color = {0, 0, 0, 0.6f};
        image->raycastTarget = true;  // nothing under the dialogs takes a tap meanwhile
        // Only the image is switched off; its object stays active, so the DialogOverlay on it can
        // still run.
        image->SetEnabled(false);
        overlay = o->AddComponent<DialogOverlay>();
        overlay->overlay = image;
    });
    return overlay;
}

Toast* FrameworkObjects::BuildToast(engine::Scene& scene) {
    if (Toast::instance) return Toast::instance;
    Toast* toast = nullptr;
    MakePersistent(scene, "Toast", [&](engine::GameObject* o) {
        o->AddComponent<engine::Canvas>()->sortingOrder = kToastCanvasOrder;
        o->transform.localPosition = kToastPlace;
        auto* anim = o->AddComponent<engine::Animator>();
        toast = o->AddComponent<Toast>();
        toast->anim = anim;

        engine::GameObject* bg = scene.CreateObject("Background", o);
        auto* background = bg->AddComponent<engine::UIImage>();
        background->sprite = scene.engine().resources().LoadSprite("UI/toast");
        background->slice = kToastSlice;
        // No message is set yet, so the width starts as the padding alone.
        background->size = {Toast::kBackgroundPadding, kToastHeight};
        background->color.a = kToastBackgroundAlpha;
        toast->backgroundTransform = background;

        // Bold white lettering with a dark edge, as the balances in the top bar have.
        engine::GameObject* msg = scene.CreateObject("Message", o);
        auto* text = msg->AddComponent<engine::UIText>();
        text->size = {1200, kToastHeight};
        text->fontSize = 28;
        text->bold = true;
        text->outline = 2;
        text->outlineColor = dialog_widgets::kOutlineInk;
        toast->messageTransform = text;

        AddToastAnimations(*anim, background, text);
        // The two children are switched off rather than the root, which carries the Animator and
        // the Toast.
        bg->SetActive(false);
        msg->SetActive(false);
    });
    return toast;
}
