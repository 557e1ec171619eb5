#pragma once
#include <string>
#include <vector>

#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

// Mixes sounds. One-shots are fire-and-forget; voices started with Play can be stopped, changed
// in volume and asked whether they still play.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;  // returns a voice id
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void Advance(double /*seconds*/) {}  // game time passes (headless)
};

// Plays nothing, remembers everything: what was played, when, how loud.
class HeadlessAudio final : public AudioBackend {
  public:
    struct Played {
        std::string name;
        bool oneShot;
        bool loop;
        float volume;
        double time;
    };
    void PlayOneShot(const AudioClip& clip, float volume) override;
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Advance(double seconds) override { now_ += seconds; }

    std::vector<Played> TakePlayed();  // everything since the last call
    const std::vector<Played>& played() const { return played_; }
    // The looping clip that plays loudest right now, or "" (what a listener calls "the music").
    std::string CurrentLoop() const;

  private:
    struct Voice {
        int id;
        std::string name;
        bool loop;
        float volume;
        double endsAt;
        bool stopped;
    };
    std::vector<Played> played_;
    std::vector<Voice> voices_;
    int nextVoice_ = 1;
    double now_ = 0;
};

// A sound player on an object.
class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    bool isPlaying() const;
    // Applies a changed volume or mute to the sound that plays now.
    void ApplyVolume();

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    float Effective(float scale = 1) const { return mute ? 0 : volume * scale; }
    int voice_ = 0;
};

}  // namespace engine
