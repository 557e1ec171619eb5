/*
 * Plays effects and button clicks as one-shots on one shared audio source, found through the
 * static `instance` that Awake claims and OnDestroy releases. The on/off switch isn't cached:
 * IsEnabled reads the preference each time, and UpdateSetting copies it to the source's mute flag.
 * The static entry points do nothing while no player exists.
 */
#include "framework/sound.hpp"

#include "engine/runtime/log.hpp"
#include "engine/runtime/single_instance.hpp"
#include "framework/c_player_prefs.hpp"

namespace {

// Indexed by the value of Others, so the order must match that enum: Return is 2 and gives
// "Return".
constexpr const char* kOthersNames[Sound::kOthersCount] = {"Goal",   "Merge", "Return",   "Start",
                                                           "Unswap", "Buy",   "MergeNew", "LevelUp"};

}  // namespace

std::string Sound::ClipName(Button) {
    return "Click";
}

// A value outside the table gives an empty name instead of reading past its end.
std::string Sound::ClipName(Others type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kOthersCount ? kOthersNames[i] : "";
}

bool Sound::IsEnabled() const {
    return CPlayerPrefs::GetBool(kEnabledKey, true);
}

void Sound::SetEnabled(bool enabled) {
    CPlayerPrefs::SetBool(kEnabledKey, enabled);
    // Must follow the store, since UpdateSetting reads the switch back from the preferences.
    UpdateSetting();
}

void Sound::UpdateSetting() {
    if (!audioSource) return;
    audioSource->mute = !IsEnabled();
    audioSource->ApplyVolume();
}

void Sound::Play(Others type, float volume) {
    if (!audioSource) return;
    audioSource->volume = volume;
    PlayClip(otherClips, static_cast<int>(type), "effect");
}

void Sound::PlayButton(Button type) {
    if (!audioSource) return;
    PlayClip(buttonClips, static_cast<int>(type), "button sound");
}

void Sound::PlayButtonSound() {
    if (instance) instance->PlayButton(Button::Default);
}

void Sound::PlayEffect(Others type) {
    if (instance) instance->Play(type, 1);
}

void Sound::PlayClip(const std::vector<engine::AudioClip>& clips, int index, const char* what) {
    // Every kind has its clip in a well-made player; a missing one is a set-up slip, not a crash.
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        engine::Log().warn("Sound: no clip for {} {}", what, index);
        return;
    }
    audioSource->PlayOneShot(clips[index]);
}

void Sound::Awake() {
    // A copy that loses the claim returns before it looks up a source.
    if (!engine::ClaimInstance(instance, this)) return;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void Sound::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}
