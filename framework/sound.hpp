#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/object.hpp"

// The app-wide effects player. Every effect is a one-shot on one audio source; switching effects
// off mutes that source, so what is requested meanwhile stays silent. The switch is stored as
// "sound_enabled" (on when absent). One per run: a second copy removes itself.
class Sound : public engine::Component {
  public:
    enum class Button : std::int32_t { Default = 0 };
    enum class Others : std::int32_t { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp };

    static constexpr const char* kEnabledKey = "sound_enabled";
    static inline Sound* instance = nullptr;

    engine::AudioSource* audioSource = nullptr;  // taken from the object when not set
    std::vector<engine::AudioClip> buttonClips;  // by Sound::Button
    std::vector<engine::AudioClip> otherClips;   // by Sound::Others

    // The clip names the players load from the engine's resources.
    static std::string ClipName(Button type);
    static std::string ClipName(Others type);
    static constexpr int kOthersCount = 8;

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled);
    void UpdateSetting();

    // Sets the source's volume, then plays the effect.
    void Play(Others type, float volume = 1);
    // At the source's current volume (the volume of the last Play).
    void PlayButton(Button type = Button::Default);
    // The click of every button, on the run's player if there is one.
    static void PlayButtonSound();
    // An effect at full volume, on the run's player if there is one.
    static void PlayEffect(Others type);

    void Awake() override;
    void Start() override { UpdateSetting(); }
    void OnDestroy() override;

  private:
    void PlayClip(const std::vector<engine::AudioClip>& clips, int index, const char* what);
};
