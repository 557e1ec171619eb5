/*
 * Turns a sound's name into a newly synthesised clip: the two music names are matched first, then
 * the effect table is searched, and a name found in neither gives nothing.
 */
#include "game/audio/game_sounds.hpp"

#include "engine/paint/synth.hpp"
#include "game/audio/music_tracks.hpp"
#include "game/audio/sound_effects.hpp"

std::optional<engine::AudioClipData> GenerateGameSound(std::string_view name) {
    if (name == "MainMusic") return sfx::MakeMainMusic().ToClip();
    if (name == "SpeedX2") return sfx::MakeSpeedMusic().ToClip();
    if (auto effect = sfx::MakeEffect(name)) return effect->ToClip();
    return std::nullopt;
}

const std::vector<std::string_view>& GameSoundNames() {
    static const std::vector<std::string_view> kNames = [] {
        // A copy, so adding the music names leaves the effects' own list unchanged.
        std::vector<std::string_view> names = sfx::EffectNames();
        names.push_back("MainMusic");
        names.push_back("SpeedX2");
        return names;
    }();
    return kNames;
}

bool IsGameMusic(std::string_view name) {
    return name == "MainMusic" || name == "SpeedX2";
}
