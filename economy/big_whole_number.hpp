#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
    // From stored groups (group i weighs 1000^i); a group outside 0..999 is clamped into it.
    explicit BigWholeNumber(const Groups& groups);

    void Add(const BigPartNumber& num);  // inline below: it runs for every lap of every monster
    void Add(const BigWholeNumber& bigNum);
    void Sub(const BigPartNumber& num);

    // A new number: each group times mul, rounded in floats (halves to even), the receiver unchanged.
    BigWholeNumber Multiply(float mul) const;

    void DetermineCurValueLen();
    bool IsBiggerThanZero() const { return len > 1 || values[0] > 0; }
    // Compares with the part's two highest groups; exact for parts of up to six digits.
    bool IsBiggerOrEqualTo(const BigPartNumber& num) const;  // inline below

    // The two highest groups with the suffix of the lower one: "1,234K"; below a million in full.
    std::string ToString() const;

    bool operator==(const BigWholeNumber&) const = default;

    Groups values{};
    // Groups in use: one more than the index of the highest non-zero group, 1 for zero.
    int32_t len = 1;

  private:
    static constexpr int32_t kGroup = 1000;

    // Parts of more than six digits, thousands outside 0..12, zero and negative values.
    void AddAnyPart(const BigPartNumber& num);
    // Those, and parts that reach the top groups (which may change len).
    void AddNearTop(const BigPartNumber& num);
    // Lays a short part on its three groups; the one piece of adding that both ways share.
    void AddShort(const BigPartNumber::Groups& p);
    bool IsBiggerOrEqualToAnyPart(const BigPartNumber& num) const;
    // Carries an overflowing group i upwards and fixes len.
    void CarryFrom(int32_t i);
    // Adds v x 1000^t; U is wide enough for any product Multiply can round to.
    template <class U>
    void AddScaled(U v, int64_t t);
    void AddRounded(float product, int32_t t);
    void SetLargest();
    void SetZero();
};

// The usual case, a price or a lap reward of up to six digits well below the top: one comparison, and
// len stays as it is.
inline void BigWholeNumber::Add(const BigPartNumber& num) {
    const BigPartNumber::Groups& p = num.groups_;
    if (p.at + 3 > len) [[unlikely]]
        return AddNearTop(num);
    AddShort(p);
}

// Groups at and at + 1 as one 64-bit word (group at in its lower half, on this little-endian
// machine): one load, one add and one store for both. Each half is then below 2000, so each carries
// at most once, and a carry out of the lower half moves 1000 of it into the upper one in one add.
// Carries beyond group at + 2 are rare (a run of 999s) and go out of line.
inline void BigWholeNumber::AddShort(const BigPartNumber::Groups& p) {
    static_assert(std::endian::native == std::endian::little, "the group pair is laid low half first");
    constexpr uint64_t kCarryIntoHigh = (uint64_t{1} << 32) - kGroup;
    constexpr uint64_t kCarryOutOfHigh = uint64_t{kGroup} << 32;
    int32_t* g = &values[p.at];
    uint64_t pair;
    std::memcpy(&pair, g, sizeof pair);
    pair += p.pair;
    if (static_cast<uint32_t>(pair) >= kGroup) pair += kCarryIntoHigh;
    const bool carry = pair >= kCarryOutOfHigh;
    if (carry) pair -= kCarryOutOfHigh;
    std::memcpy(g, &pair, sizeof pair);
    g[2] += carry;
    if (g[2] >= kGroup) [[unlikely]]
        CarryFrom(p.at + 2);
}

// Up to six digits a part has at most two groups: (len, top group, next group) against the part's
// (groups, high, low) as one key. With len 1 the next group is group 0 again; it never decides, since a
// part that ties on len and top then has a low group of 0.
inline bool BigWholeNumber::IsBiggerOrEqualTo(const BigPartNumber& num) const {
    const BigPartNumber::Groups& p = num.groups_;
    if (!p.fits) [[unlikely]]
        return IsBiggerOrEqualToAnyPart(num);
    const auto key = [](uint32_t groupsInUse, uint32_t top, uint32_t next) {
        return groupsInUse << 20 | top << 10 | next;
    };
    const uint32_t mine = key(static_cast<uint32_t>(len), static_cast<uint32_t>(values[len - 1]),
                              static_cast<uint32_t>(values[len >= 2 ? len - 2 : 0]));
    const auto groups = static_cast<uint32_t>(num.thousand) + 1u;
    const auto high = static_cast<uint32_t>(p.High());
    const auto low = static_cast<uint32_t>(p.Low());
    const uint32_t theirs = high == 0 ? key(groups, low, 0) : key(groups + 1u, high, low);
    return mine >= theirs;
}
