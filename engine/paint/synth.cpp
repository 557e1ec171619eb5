/*
 * Turns notes into float samples and reworks the finished mix. A note runs sample by sample from
 * the oscillator through an optional filter to gain and envelope, and is added to the interleaved
 * data; with a cache set it is rendered once into a mono buffer and copied from there. Mixing,
 * echo, filters, fades and level changes alter the same data in place, so the order in which they
 * are called shapes the result. Conversion to 16 bits clamps, so the level should be settled
 * before it.
 */
#include "engine/paint/synth.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318531f;

// Softens the jump of a saw or pulse wave over one sample, so high notes do not alias into hiss.
float PolyBlep(float t, float dt) {
    // t is the phase (0..1) and dt the phase step per sample. Just after the jump the correction
    // climbs from -1 to 0: t 0.05 with dt 0.1 becomes 0.5 and gives -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the jump it climbs from 0 to 1: t 0.95 with dt 0.1 becomes -0.5 and gives 0.25.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Gives one sample per call, at about -1..1. It keeps the phase as a fraction of a cycle instead
// of computing it from time, so the frequency may change at each sample without a click.
class Oscillator {
  public:
    Oscillator(Wave wave, float duty, std::uint32_t seed)
        : wave_(wave), duty_(duty), noise_(seed ? seed : 1u) {}

    float Next(float freq, float rate) {
        // At most half a cycle per sample, the highest pitch the rate can carry. It also means
        // that one subtraction is enough to bring the phase back below 1.
        const float dt = std::min(freq / rate, 0.5f);
        float out = 0.0f;
        switch (wave_) {
            case Wave::Sine:
                out = std::sin(kTwoPi * phase_);
                break;
            case Wave::Triangle:
                out = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
                break;
            case Wave::Saw:
                out = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt);
                break;
            case Wave::Square: {
                // A pulse has two jumps. The shifted phase is 0 where the pulse falls (duty 0.25,
                // phase 0.25: 1.0 wraps to 0), so the same correction serves there with its sign
                // reversed.
                float shifted = phase_ + 1.0f - duty_;
                if (shifted >= 1.0f) shifted -= 1.0f;
                out = (phase_ < duty_ ? 1.0f : -1.0f) + PolyBlep(phase_, dt) - PolyBlep(shifted, dt);
                break;
            }
            case Wave::Noise: {
                // A xorshift generator: a state of 0 would stay 0 for good, which is why the
                // constructor swaps seed 0 for 1. Only 24 bits are used, as many as a float holds
                // exactly. It steps once per sample, so the frequency has no effect on noise.
                noise_ ^= noise_ << 13;
                noise_ ^= noise_ >> 17;
                noise_ ^= noise_ << 5;
                out = float(noise_ & 0xffffff) / float(0x800000) - 1.0f;
                break;
            }
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return out;
    }

  private:
    Wave wave_;
    float duty_;
    std::uint32_t noise_;
    float phase_ = 0.0f;
};

// A state-variable low-pass filter that stays stable while its cutoff moves.
class LowPassFilter {
  public:
    // k_ is the damping: resonance 0 gives 2, and the limit 0.95 gives 0.1. It must stay above 0,
    // or the filter would ring without dying away.
    LowPassFilter(float resonance, float rate)
        : k_(2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f)), rate_(rate) {}

    // Must run before the first Process: with the coefficients still 0 the output is silence. The
    // cutoff is held to 0.45 of the rate because the tangent shoots up towards half the rate.
    void SetCutoff(float hz) {
        const float g = std::tan(3.14159265f * std::clamp(hz, 10.0f, rate_ * 0.45f) / rate_);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float Process(float v0) {
        const float v3 = v0 - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return v2;
    }

  private:
    float k_, rate_;
    float a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

}  // namespace

// The release starts from the level reached when the note is let go, so a short note does not
// jump. With attack 0.1 and held 0.05 that level is 0.5; halfway through the release it is 0.5 x
// 0.5 x 0.5 = 0.125.
float Envelope::At(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto holding = [this](float u) {
        // An attack or decay of 0 fails its test, so neither division ever has a zero divisor.
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t < held) return holding(t);
    if (release <= 0.0f) return 0.0f;
    const float x = 1.0f - (t - held) / release;
    return x <= 0.0f ? 0.0f : holding(held) * x * x;
}

// A new field of Tone that affects the sound must join this key, or notes differing only in it
// would share samples. The seed is split in two because a float holds just 24 bits exactly. The
// returned reference stays good as the list grows, since the buffers are held by pointer.
const SoundBuffer& ToneCache::Render(const Tone& t, int sampleRate) {
    const std::vector<float> key = {float(t.wave),
                                    t.freq,
                                    t.freqEnd,
                                    t.duration,
                                    t.gain,
                                    t.env.attack,
                                    t.env.decay,
                                    t.env.sustain,
                                    t.env.release,
                                    t.duty,
                                    t.vibratoHz,
                                    t.vibratoDepth,
                                    t.detuneCents,
                                    t.cutoff,
                                    t.cutoffEnd,
                                    t.resonance,
                                    float(t.seed & 0xffffff),
                                    float(t.seed >> 24),
                                    float(sampleRate)};
    for (const auto& [k, buffer] : renders_)
        if (k == key) return *buffer;
    // One frame more than the truncated length, the same count that rendering uses, so the whole
    // release fits.
    auto buffer =
        std::make_unique<SoundBuffer>(double(int(t.Length() * sampleRate) + 1) / sampleRate, sampleRate, 1);
    // This buffer has no cache of its own, so the call goes straight to rendering and does not
    // come back here.
    buffer->AddTone(t, 0.0);
    renders_.emplace_back(key, std::move(buffer));
    return *renders_.back().second;
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float NoteHz(float semitonesFromA4) {
    return 440.0f * std::exp2(semitonesFromA4 / 12.0f);
}

SoundBuffer::SoundBuffer(double seconds, int sampleRate, int channels)
    : rate_(std::max(sampleRate, 1)),
      channels_(std::clamp(channels, 1, 2)),
      frames_(int(std::max(0.0, seconds) * rate_ + 0.5)),
      data_(size_t(frames_) * channels_, 0.0f) {}

void SoundBuffer::AddTone(const Tone& tone, double start, float pan, bool wrap) {
    if (frames_ == 0 || tone.duration <= 0.0f) return;
    const long first = long(std::floor(start * rate_));
    // Equal-power panning: -1..1 becomes an angle of 0 to a quarter turn. In the centre both gains
    // are 0.707 x 1.414 = 1; hard left they are 1.414 and 0. A mono buffer ignores the pan.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
    const float gains[2] = {channels_ == 1 ? 1.0f : std::cos(angle) * 1.41421356f,
                            channels_ == 1 ? 1.0f : std::sin(angle) * 1.41421356f};
    if (cache_) {
        Place(cache_->Render(tone, rate_), first, gains, wrap);
    } else {
        Render(tone, first, gains, wrap);
    }
}

void SoundBuffer::Place(const SoundBuffer& mono, long first, const float gains[2], bool wrap) {
    // The remainder of a negative number is negative, hence the second step: with 1000 frames,
    // -100 becomes 900. AddTone has already turned away empty buffers, which would divide by zero.
    long frame = wrap ? ((first % frames_) + frames_) % frames_ : first;
    int i = 0;
    // In runs that need no bounds test inside: this is the inner loop of all the music.
    while (i < mono.frames_) {
        if (frame >= frames_) {
            if (!wrap) return;
            frame = 0;
        }
        // Only without wrap: the part of the note before the buffer is dropped. A start of -100
        // skips 100 samples and goes on at frame 0.
        if (frame < 0) {
            const long skip = std::min<long>(-frame, mono.frames_ - i);
            i += int(skip);
            frame += skip;
            continue;
        }
        const int run = int(std::min<long>(mono.frames_ - i, frames_ - frame));
        const float* in = &mono.data_[size_t(i)];
        float* out = &data_[size_t(frame) * channels_];
        if (channels_ == 2) {
            for (int k = 0; k < run; ++k) {
                out[2 * k] += in[k] * gains[0];
                out[2 * k + 1] += in[k] * gains[1];
            }
        } else {
            for (int k = 0; k < run; ++k) out[k] += in[k] * gains[0];
        }
        i += run;
        frame += run;
    }
}

void SoundBuffer::Render(const Tone& tone, long first, const float gains[2], bool wrap) {
    const float rate = float(rate_);
    const int count = int(tone.Length() * rate) + 1;
    Oscillator main(tone.wave, tone.duty, tone.seed), second(tone.wave, tone.duty, tone.seed * 7919u + 1u);
    const float detune = std::exp2(tone.detuneCents / 1200.0f);
    // The glide multiplies by a constant factor per sample, which makes it even in pitch. From 440
    // to 880 Hz in 0.5 s at 44100 Hz, each of the 22050 steps multiplies by 2^(1/22050).
    const bool gliding = tone.freqEnd > 0.0f;
    const float glidePerSample =
        gliding ? std::pow(tone.freqEnd / tone.freq, 1.0f / std::max(1.0f, tone.duration * rate)) : 1.0f;
    const bool filtered = tone.cutoff > 0.0f;
    LowPassFilter filter(tone.resonance, rate);
    // The filter sweep is spread over the release too, while the pitch glide stops when the note
    // is let go.
    const float sweep = tone.cutoffEnd > 0.0f && filtered
                            ? std::pow(tone.cutoffEnd / tone.cutoff, 1.0f / std::max(1.0f, float(count)))
                            : 1.0f;
    float freq = tone.freq, cutoff = tone.cutoff;
    const int held = int(tone.duration * rate);
    long frame = wrap ? ((first % frames_) + frames_) % frames_ : first;
    for (int i = 0; i < count; ++i, ++frame) {
        const float t = float(i) / rate;
        // The tangent is costly, so the cutoff is refreshed once in 16 samples; i = 0 sets the
        // coefficients before the first sample is filtered.
        if (filtered && i % 16 == 0) filter.SetCutoff(cutoff);
        // Vibrato bends this copy; applied to freq itself it would pile up from sample to sample.
        float f = freq;
        if (tone.vibratoDepth > 0.0f)
            f *= std::exp2(tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t) / 12.0f);
        float v = main.Next(f, rate);
        if (tone.detuneCents != 0.0f) v = 0.5f * (v + second.Next(f * detune, rate));
        if (filtered) v = filter.Process(v);
        v *= tone.gain * tone.env.At(t, tone.duration);
        if (gliding && i < held) freq *= glidePerSample;
        cutoff *= sweep;

        if (wrap && frame >= frames_) frame = 0;
        // Skipped only after oscillators, filter and glides have moved on, so a note that starts
        // before the buffer comes in with the right phase and level.
        if (frame < 0 || frame >= frames_) continue;
        float* out = &data_[size_t(frame) * channels_];
        for (int c = 0; c < channels_; ++c) out[c] += v * gains[c];
    }
}

void SoundBuffer::Mix(const SoundBuffer& other, double start, float gain, bool wrap) {
    if (frames_ == 0) return;
    const long first = long(std::floor(start * rate_));
    for (int i = 0; i < other.frames_; ++i) {
        long frame = first + i;
        if (wrap)
            frame = ((frame % frames_) + frames_) % frames_;
        else if (frame < 0 || frame >= frames_)
            continue;
        for (int c = 0; c < channels_; ++c) {
            // A mono source feeds both sides; a stereo source mixed into a mono buffer gives only
            // its left channel.
            const float v = other.Sample(i, std::min(c, other.channels_ - 1));
            data_[size_t(frame) * channels_ + c] += v * gain;
        }
    }
}

// Each wet sample is the dry one a delay earlier plus feedback times the wet one there. A single
// click with feedback 0.5 thus returns at 1, 0.5, 0.25 and so on. Feedback stays below 1 so that
// the repeats die away.
void SoundBuffer::Echo(double delay, float feedback, float mix, bool wrap) {
    const long d = long(delay * rate_);
    if (d <= 0 || frames_ == 0) return;
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    const std::vector<float>& dry = data_;  // untouched until the wet signal is added at the end
    std::vector<float> wet(data_.size(), 0.0f);
    // A looping buffer goes round twice, so that the echoes of its end sound at its start.
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        for (long i = 0; i < frames_; ++i) {
            long j = i - d;
            if (j < 0) {
                if (!wrap) continue;
                j = ((j % frames_) + frames_) % frames_;
            }
            for (int c = 0; c < channels_; ++c) {
                const size_t from = size_t(j) * channels_ + c;
                wet[size_t(i) * channels_ + c] = dry[from] + feedback * wet[from];
            }
        }
    }
    for (size_t k = 0; k < data_.size(); ++k) data_[k] += mix * wet[k];
}

void SoundBuffer::LowPass(float hz) {
    // The share of the gap to the input that is closed per sample: 1000 Hz at 44100 Hz gives about
    // 0.13.
    const float a = 1.0f - std::exp(-6.28318531f * hz / float(rate_));
    for (int c = 0; c < channels_; ++c) {
        float state = 0.0f;
        for (int i = 0; i < frames_; ++i) {
            float& s = data_[size_t(i) * channels_ + c];
            state += a * (s - state);
            s = state;
        }
    }
}

void SoundBuffer::HighPass(float hz) {
    const float a = 1.0f - std::exp(-6.28318531f * hz / float(rate_));
    for (int c = 0; c < channels_; ++c) {
        float low = 0.0f;
        for (int i = 0; i < frames_; ++i) {
            float& s = data_[size_t(i) * channels_ + c];
            // Follows the slow part of the signal as LowPass does, then takes it away, which also
            // removes a constant offset.
            low += a * (s - low);
            s -= low;
        }
    }
}

void SoundBuffer::FadeOut(double seconds) {
    const double span = seconds * rate_;
    // A fade longer than the buffer keeps its slope and so starts partway down: 2 s over a 1 s
    // buffer begins near 0.5 squared, 0.25. With 0 seconds the loop does not run, so there is no
    // division by 0.
    const int n = std::min(frames_, int(span));
    for (int i = 0; i < n; ++i) {
        const float k = float(i / span);  // 0 at the very end
        for (int c = 0; c < channels_; ++c) data_[size_t(frames_ - 1 - i) * channels_ + c] *= k * k;
    }
}

void SoundBuffer::Saturate(float drive) {
    if (drive <= 0.0f) return;
    // Dividing by tanh(drive) maps 1 back to 1. With drive 4, 0.5 rises to about 0.96.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : data_) v = std::tanh(drive * v) * norm;
}

float SoundBuffer::Peak() const {
    float peak = 0.0f;
    for (float v : data_) peak = std::max(peak, std::fabs(v));
    return peak;
}

void SoundBuffer::Normalize(float peak) {
    const float now = Peak();
    if (now <= 1e-9f) return;
    const float k = peak / now;
    for (float& v : data_) v *= k;
}

AudioClipData SoundBuffer::ToClip() const {
    AudioClipData clip;
    clip.sampleRate = rate_;
    clip.channels = channels_;
    clip.samples.resize(data_.size());
    for (size_t i = 0; i < data_.size(); ++i)
        clip.samples[i] = std::int16_t(std::lround(std::clamp(data_[i], -1.0f, 1.0f) * 32767.0f));
    return clip;
}

}  // namespace engine
