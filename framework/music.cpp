/*
 * Plays one track at a time and keeps the on/off switch in the preferences. Play ignores None and
 * a track already playing; anything else goes to PlayNewMusic, which fades out, swaps the clip and
 * starts it if music is on. Turning music back on goes through Play with the remembered track.
 */
#include "framework/music.hpp"

#include <algorithm>

#include "engine/runtime/log.hpp"
#include "engine/runtime/single_instance.hpp"
#include "framework/c_player_prefs.hpp"

std::string Music::ClipName(Type type) {
    switch (type) {
        case Type::MainMusic:
            return "MainMusic";
        case Type::SpeedX2:
            return "SpeedX2";
        case Type::None:
            break;
    }
    return "";
}

bool Music::IsEnabled() const {
    return CPlayerPrefs::GetBool(kEnabledKey, true);
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    CPlayerPrefs::SetBool(kEnabledKey, enabled);
    if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
    if (!audioSource) return;
    if (IsEnabled())
        Play(currentType);
    else
        audioSource->Stop();
}

void Music::Play(Type type) {
    if (type == Type::None || !audioSource) return;
    if (type == currentType && audioSource->isPlaying()) return;
    StartRoutine(PlayNewMusic(type));
}

void Music::Stop() {
    if (audioSource) audioSource->Stop();
}

engine::Routine Music::PlayNewMusic(Type type) {
    if (!audioSource) co_return;
    // From 1 the volume goes 0.8, 0.6, 0.4, 0.2, 0: five steps, about half a second.
    while (audioSource->volume >= 0.1f) {
        // Never below silence: float steps of 0.2 from 1 end a hair either side of 0.
        audioSource->volume = std::max(0.0f, audioSource->volume - 0.2f);
        audioSource->ApplyVolume();
        co_await engine::WaitSeconds{0.1};
    }
    audioSource->Stop();
    // Remembered even while music is off, so that UpdateSetting can start this track when it is
    // switched on.
    currentType = type;
    const int i = static_cast<int>(type);
    const bool haveClip = i >= 0 && i < static_cast<int>(musicClips.size());
    if (!haveClip) engine::Log().warn("Music: no clip for track {}", i);
    audioSource->clip = haveClip ? musicClips[i] : engine::AudioClip{};
    if (haveClip && IsEnabled()) audioSource->Play();
    // Undoes the fade; without it the new track would stay near silent.
    audioSource->volume = 1;
    audioSource->ApplyVolume();
}

void Music::Awake() {
    if (!engine::ClaimInstance(instance, this)) return;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void Music::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}
