#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"

namespace platform {

// Mixes the voices that play into interleaved stereo floats at the output's rate. Volume changes
// and stops glide over a few milliseconds, so they never click. Not locked: its owner locks.
class AudioMixer {
  public:
    static constexpr size_t kMaxVoices = 32;

    explicit AudioMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 48000) {}

    // Returns the voice id (never 0). A clip without samples gets an id but never plays.
    int Add(std::shared_ptr<const engine::AudioClipData> clip, bool loop, float volume);
    void Stop(int id);
    void SetVolume(int id, float volume);
    bool IsPlaying(int id) const;
    // Overwrites `frames` stereo frames (2 floats each).
    void Mix(float* out, int frames);
    // Time passes with nothing listening.
    void Skip(double seconds);
    size_t voices() const { return voices_.size(); }
    int rate() const { return rate_; }

  private:
    struct Voice {
        int id;
        std::shared_ptr<const engine::AudioClipData> clip;
        double position;  // in clip frames
        double step;      // clip frames per output frame
        float volume;     // where the gain is going
        float gain;       // where it is
        bool loop;
        bool stopping;
    };
    bool Advance(Voice& v, double frames) const;  // false when the voice has ended

    int rate_;
    int nextId_ = 1;
    std::vector<Voice> voices_;
};

// Sound through SDL's default audio output: one-shot effects and looping voices (the music),
// mixed on SDL's audio thread.
class SdlAudio final : public engine::AudioBackend {
  public:
    // Null when there is no audio output to open.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Where the samples of a clip that came without them are found when it first plays (music
    // that is made while the game starts). May wait until they are made; null: none.
    using LateSamples = std::function<std::shared_ptr<const engine::AudioClipData>(const std::string& name)>;
    void SetLateSamples(LateSamples late) { late_ = std::move(late); }

    void PlayOneShot(const engine::AudioClip& clip, float volume) override;
    int Play(const engine::AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    int rate() const { return mixer_.rate(); }

  private:
    SdlAudio(std::uint32_t device, int rate) : device_(device), mixer_(rate) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    std::shared_ptr<const engine::AudioClipData> SamplesOf(const engine::AudioClip& clip);

    std::uint32_t device_ = 0;
    mutable std::mutex mutex_;
    AudioMixer mixer_;
    LateSamples late_;  // the game's thread only, like everything but the mixer
    std::map<std::string, std::shared_ptr<const engine::AudioClipData>> lateFound_;
};

// The SDL output when there is one; otherwise, quietly, the headless backend (CI, a test display).
std::unique_ptr<engine::AudioBackend> OpenAudioOrHeadless();

}  // namespace platform
