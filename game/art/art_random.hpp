#pragma once
#include <cstdint>

namespace art {

// A small random source for drawing: the same seed gives the same picture on every machine and
// every run (the standard distributions are not portable, so none are used).
class ArtRandom {
  public:
    explicit ArtRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Unit() { return float(Next() >> 40) / float(1ull << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return n > 0 ? int(Next() % std::uint64_t(n)) : 0; }
    bool Chance(float p) { return Unit() < p; }

  private:
    std::uint64_t state_;
};

// Mixes a few numbers into one seed, so that each use of an id draws from its own stream.
inline std::uint64_t SeedOf(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
    ArtRandom r(a ^ (b * 0xD6E8FEB86659FD93ull) ^ (c * 0xA0761D6478BD642Full));
    return r.Next();
}

}  // namespace art
