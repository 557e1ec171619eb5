#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"

// The app-wide background music: one looping track at a time, the old one faded out before the
// switch. The switch is stored as "music_enabled" (on when absent). One per run: a second copy
// removes itself.
class Music : public engine::Component {
  public:
    enum class Type : std::int32_t { None = 0, MainMusic = 1, SpeedX2 = 2 };

    static constexpr const char* kEnabledKey = "music_enabled";
    static inline Music* instance = nullptr;

    engine::AudioSource* audioSource = nullptr;  // taken from the object when not set
    std::vector<engine::AudioClip> musicClips;   // by Music::Type; None has an empty clip
    Type currentType = Type::None;

    static std::string ClipName(Type type);  // "" for None

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled, bool updateMusic);
    void UpdateSetting();

    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();
    // Fades the playing track out in steps of 0.2 every 0.1 s, then switches to `type` and starts
    // it at full volume when music is on. Runs on this player.
    engine::Routine PlayNewMusic(Type type);

    void Awake() override;
    void OnDestroy() override;
};
