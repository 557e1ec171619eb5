/*
 * Keeps a timed record of sounds instead of playing them, and gives components a player that
 * drives whichever backend the engine holds. HeadlessAudio works out whether a voice still plays
 * by comparing its end time with now_, which only Advance moves. Voice ids start at 1, which lets
 * AudioSource use 0 for having no voice.
 */
#include "engine/runtime/audio.hpp"

#include <algorithm>
#include <limits>

#include "engine/runtime/engine.hpp"

namespace engine {

void HeadlessAudio::PlayOneShot(const AudioClip& clip, float volume) {
    played_.push_back({clip.name, true, false, volume, now_});
}

int HeadlessAudio::Play(const AudioClip& clip, bool loop, float volume) {
    played_.push_back({clip.name, false, loop, volume, now_});
    const double len = clip.data ? clip.data->lengthSeconds() : 0.0;
    // A loop never ends by time, while a clip without data has length 0 and counts as finished at
    // once.
    const double ends = loop ? std::numeric_limits<double>::infinity() : now_ + len;
    voices_.push_back({nextVoice_, clip.name, loop, volume, ends, false});
    // Old voices that ended are forgotten, so a long run does not grow this list.
    std::erase_if(voices_, [this](const Voice& v) { return v.stopped || (!v.loop && v.endsAt < now_ - 60); });
    return nextVoice_++;
}

void HeadlessAudio::Stop(int voice) {
    for (auto& v : voices_)
        if (v.id == voice) v.stopped = true;
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    for (auto& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool HeadlessAudio::IsPlaying(int voice) const {
    for (auto& v : voices_)
        if (v.id == voice) return !v.stopped && now_ < v.endsAt;
    return false;
}

std::vector<HeadlessAudio::Played> HeadlessAudio::TakePlayed() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

std::string HeadlessAudio::CurrentLoop() const {
    // At equal volume the later voice wins, and a loop at volume 0 does not count.
    const Voice* best = nullptr;
    for (auto& v : voices_)
        if (v.loop && !v.stopped && v.volume > 0 && (!best || v.volume >= best->volume)) best = &v;
    return best ? best->name : "";
}

void AudioSource::Play() {
    auto& audio = engine().audio();
    if (voice_) audio.Stop(voice_);
    voice_ = audio.Play(clip, loop, Effective());
}

// Clearing the id makes a second Stop do nothing, as when disabling is followed by destruction.
void AudioSource::Stop() {
    if (!voice_) return;
    engine().audio().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    engine().audio().PlayOneShot(c, Effective(volumeScale));
}

bool AudioSource::isPlaying() const {
    return voice_ && engine().audio().IsPlaying(voice_);
}

void AudioSource::ApplyVolume() {
    if (voice_) engine().audio().SetVolume(voice_, Effective());
}

}  // namespace engine
