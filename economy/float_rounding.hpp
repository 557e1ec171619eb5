#pragma once

// Rounding of non-negative floats to the nearest whole number, halves to even, without a library call:
// adding and taking away 2^23 leaves no fraction bits, so the hardware's default rounding does the work.
// Floats from 2^23 up have no fraction to round.
inline float RoundHalfEven(float x) {
    constexpr float kNoFraction = 8388608.0f;  // 2^23
    return x < kNoFraction ? (x + kNoFraction) - kNoFraction : x;
}
