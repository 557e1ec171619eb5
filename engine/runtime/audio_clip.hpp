#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sampled sound in memory: interleaved signed 16-bit PCM.
struct AudioClipData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    double lengthSeconds() const {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// What components hold: a named clip. The name is what the headless backend records.
struct AudioClip {
    std::string name;
    std::shared_ptr<const AudioClipData> data;  // may be empty in headless runs
};

}  // namespace engine
