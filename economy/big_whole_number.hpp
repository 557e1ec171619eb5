#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "economy/big_part_number.hpp"

// A non-negative whole number of 15 base-1000 groups (below 10^45): the coin balance, the sum of the
// earnings per second, offline earnings. Holders that must see each other's changes share one object
// (std::shared_ptr); Add and Sub change it in place.
//
// Amounts beyond the range stay orderly instead of wrapping: an addition that would reach 10^45 leaves
// the largest value (999 in every group), a subtraction larger than the number leaves zero. Pieces of a
// part below the units (a negative thousand) are fractions and are dropped; parts of value 0 or less
// change nothing.
class BigWholeNumber {
  public:
    static constexpr int32_t maxValueLength = 15;
    using Groups = std::array<int32_t, maxValueLength>;

    // Zero.
    BigWholeNumber() = default;
    // From stored groups, each expected in 0..999 (group i weighs 1000^i).
    explicit BigWholeNumber(const Groups& groups);

    void Add(const BigPartNumber& num);
    void Add(const BigWholeNumber& bigNum);
    void Sub(const BigPartNumber& num);

    // A new number: each group times mul, rounded in floats (halves to even), the receiver unchanged.
    BigWholeNumber Multiply(float mul) const;

    void DetermineCurValueLen();
    bool IsBiggerThanZero() const { return len > 1 || values[0] > 0; }
    // Compares with the part's two highest groups; exact for parts of up to six digits.
    bool IsBiggerOrEqualTo(const BigPartNumber& num) const;

    // The two highest groups with the suffix of the lower one: "1,234K"; below a million in full.
    std::string ToString() const;

    bool operator==(const BigWholeNumber&) const = default;

    Groups values{};
    // Groups in use: one more than the index of the highest non-zero group, 1 for zero.
    int32_t len = 1;

  private:
    // Adds v x 1000^t; U is wide enough for any product Multiply can round to.
    template <class U>
    void AddScaled(U v, int64_t t);
    void AddRounded(float product, int32_t t);
    void SetLargest();
    void SetZero();
};
