/*
 * Plays clips by summing voices into a stereo float buffer that SDL asks for on its own thread.
 * The game's calls only add voices or change their targets; the mixing step moves gains and
 * positions frame by frame and removes voices that are done. One mutex guards the mixer between
 * the two threads, while samples that arrive late are fetched before it is taken. Opening the
 * device fixes the output rate, from which each voice's step through its clip follows.
 */
#include "platform/audio_sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/log.hpp"

namespace platform {
namespace {

// A glide from one gain to another (or to silence) takes this long.
constexpr double kGlideSeconds = 0.008;

float Sample(const engine::AudioClipData& c, size_t frame, int channel) {
    const size_t ch = static_cast<size_t>(c.channels);
    // A channel the clip lacks is read from channel 0, so mono sounds on both sides; the factor
    // turns -32768 into -1.
    return c.samples[frame * ch + (channel < c.channels ? channel : 0)] * (1.0f / 32768.0f);
}

}  // namespace

int AudioMixer::Add(std::shared_ptr<const engine::AudioClipData> clip, bool loop, float volume) {
    const int id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    // The clip needs at least one whole frame: Mix reads frame 0 without asking, and Advance wraps
    // by the length.
    if (!clip || clip->channels <= 0 || clip->sampleRate <= 0 ||
        clip->samples.size() < size_t(clip->channels))
        return id;
    if (voices_.size() >= kMaxVoices) {
        // Too many at once: the oldest effect makes room; looping voices (music) stay.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // Voices are appended and erased in order, so the first match is the oldest. If all of
        // them loop, the very first one goes.
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    // A 24000 Hz clip on a 48000 Hz output gets a step of 0.5, so each of its frames spans two
    // output frames.
    const double step = double(clip->sampleRate) / rate_;
    // The gain starts at its target, so a new voice has no fade-in that would soften its attack.
    voices_.push_back(Voice{id, std::move(clip), 0.0, step, volume, volume, loop, false});
    return id;
}

void AudioMixer::Stop(int id) {
    // Only marks the voice: Mix still has to fade it out, and it keeps its place among the voices
    // until then.
    for (Voice& v : voices_)
        if (v.id == id) v.stopping = true;
}

void AudioMixer::SetVolume(int id, float volume) {
    for (Voice& v : voices_)
        if (v.id == id) v.volume = volume;
}

bool AudioMixer::IsPlaying(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return !v.stopping;
    return false;
}

bool AudioMixer::Advance(Voice& v, double frames) const {
    const double length = double(v.clip->samples.size() / size_t(v.clip->channels));
    v.position += frames * v.step;
    if (v.position < length) return true;
    if (!v.loop) return false;
    // The remainder also covers several rounds in one long skip: with a length of 1000, position
    // 2500.5 becomes 500.5.
    v.position = std::fmod(v.position, length);
    return true;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    // The gain change per output frame for a full swing: at 48000 Hz it is 1/384, so going from 1
    // to 0 takes 384 frames and from 0.5 to 0 takes 192.
    const float glide = static_cast<float>(1.0 / (kGlideSeconds * rate_));
    for (Voice& v : voices_) {
        const engine::AudioClipData& c = *v.clip;
        const size_t length = c.samples.size() / size_t(c.channels);
        bool alive = true;
        for (int f = 0; f < frames && alive; ++f) {
            const float target = v.stopping ? 0.0f : v.volume;
            // The min and max stop the gain exactly on its target, so it cannot swing around it.
            if (v.gain < target) v.gain = std::min(target, v.gain + glide);
            if (v.gain > target) v.gain = std::max(target, v.gain - glide);
            if (v.stopping && v.gain <= 0) {
                alive = false;
                break;
            }
            // Between two clip frames, linearly: clips made at another rate play at their pitch.
            const size_t i = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - double(i));
            // The last frame of a loop blends into the first, which hides the seam; a one-shot
            // blends its last frame with itself and never reads past the end.
            const size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
            for (int ch = 0; ch < 2; ++ch) {
                // At position 10.25 this takes 0.75 of frame 10 and 0.25 of frame 11.
                const float s = Sample(c, i, ch) * (1 - t) + Sample(c, j, ch) * t;
                out[2 * f + ch] += s * v.gain;
            }
            alive = Advance(v, 1.0);
        }
        // A clip that ran out gets the same mark as one that faded out. A voice still fading has a
        // gain of 0 or more, so the removal below leaves it for the next buffer.
        if (!alive) v.stopping = true, v.gain = -1;  // marks it for removal below
    }
    std::erase_if(voices_, [](const Voice& v) { return v.stopping && v.gain < 0; });
    // Clamped only after all voices are summed: two at 0.7 make 1.4, which is cut to 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Skip(double seconds) {
    const double frames = seconds * rate_;
    // Nobody hears a fade here, so stopped voices go at once; the others move on by all the frames
    // together, and one-shots that pass their end are dropped.
    std::erase_if(voices_, [&](Voice& v) { return v.stopping || !Advance(v, frames); });
}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log().info("No sound: {}", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    // Made before the device is opened, because the callback needs its address. With device 0 the
    // destructor closes nothing, so the failure path below shuts the audio subsystem itself.
    std::unique_ptr<SdlAudio> audio(new SdlAudio(0, want.freq));
    want.userdata = audio.get();
    const SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        engine::Log().info("No sound: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->device_ = dev;
    // SDL may grant another rate than asked, such as 44100, and the steps must use that one. The
    // device opens paused, so no callback runs while the mixer is replaced; unpausing has to come
    // last.
    audio->mixer_ = AudioMixer(have.freq);
    SDL_PauseAudioDevice(dev, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // the mixing thread has stopped once this returns
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    std::lock_guard lock(a->mutex_);
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
    a->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

std::shared_ptr<const engine::AudioClipData> SdlAudio::SamplesOf(const engine::AudioClip& clip) {
    if ((clip.data && !clip.data->samples.empty()) || !late_) return clip.data;
    auto& found = lateFound_[clip.name];
    // Kept by clip name once found. A null answer leaves the entry empty, so the next play of that
    // name asks again.
    if (!found) found = late_(clip.name);  // before the lock: this may wait
    return found ? found : clip.data;
}

void SdlAudio::PlayOneShot(const engine::AudioClip& clip, float volume) {
    if (volume <= 0) return;
    auto samples = SamplesOf(clip);
    std::lock_guard lock(mutex_);
    mixer_.Add(std::move(samples), false, volume);
}

int SdlAudio::Play(const engine::AudioClip& clip, bool loop, float volume) {
    // Unlike a one-shot, a voice of volume 0 is still added: its id lets SetVolume raise it later.
    auto samples = SamplesOf(clip);
    std::lock_guard lock(mutex_);
    return mixer_.Add(std::move(samples), loop, volume);
}

void SdlAudio::Stop(int voice) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(voice);
}

void SdlAudio::SetVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    mixer_.SetVolume(voice, volume);
}

bool SdlAudio::IsPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    return mixer_.IsPlaying(voice);
}

std::unique_ptr<engine::AudioBackend> OpenAudioOrHeadless() {
    if (auto a = SdlAudio::Open()) return a;
    return std::make_unique<engine::HeadlessAudio>();
}

}  // namespace platform
