#include "economy/big_whole_number.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "economy/float_rounding.hpp"
#include "economy/game_tools.hpp"
#include "economy/number_text.hpp"

namespace {

// Drops the pieces of v x 1000^t that lie below the units; false when nothing is left.
template <class U>
bool DropFraction(U& v, int64_t& t) {
    while (t < 0 && v != 0) {
        v /= 1000;
        ++t;
    }
    return v != 0;
}

}  // namespace

BigWholeNumber::BigWholeNumber(const Groups& groups) : values(groups) {
    // Stored groups come from outside; a damaged one must not break the 0..999 every operation relies on.
    for (int32_t& g : values) g = std::clamp(g, 0, kGroup - 1);
    DetermineCurValueLen();
}

template <class U>
void BigWholeNumber::AddScaled(U v, int64_t t) {
    if (!DropFraction(v, t)) return;
    if (t >= maxValueLength) return SetLargest();
    auto i = static_cast<int32_t>(t);
    int32_t carry = 0;
    do {
        if (i == maxValueLength) return SetLargest();
        int32_t g = values[i] + static_cast<int32_t>(v % kGroup) + carry;
        v /= kGroup;
        carry = g >= kGroup ? 1 : 0;
        values[i] = g - carry * kGroup;
        ++i;
    } while (v != 0 || carry != 0);
    // The last group reached is never zero here, so len stays exact.
    len = std::max(len, i);
}

void BigWholeNumber::AddAnyPart(const BigPartNumber& num) {
    // A zero part must not touch len: a zero that claims more groups would pass as positive.
    if (num.value <= 0) return;
    AddScaled(static_cast<uint32_t>(num.value), num.thousand);
}

void BigWholeNumber::AddNearTop(const BigPartNumber& num) {
    const BigPartNumber::Groups& p = num.groups_;
    if (!p.fits) return AddAnyPart(num);
    AddShort(p);
    // Groups from len on were zero and an add lowers no group but by carrying out of it, so the
    // highest now in use is the part's highest non-zero group, or a carry's beyond it, which
    // CarryFrom has counted.
    const int32_t t = p.at;
    len = std::max(len, values[t + 2] != 0 ? t + 3 : values[t + 1] != 0 ? t + 2 : t + 1);
}

void BigWholeNumber::CarryFrom(int32_t i) {
    while (values[i] >= kGroup) {
        if (i + 1 == maxValueLength) return SetLargest();
        values[i] -= kGroup;
        ++values[++i];
    }
    len = std::max(len, i + 1);
}

void BigWholeNumber::Add(const BigWholeNumber& bigNum) {
    // Adding a number to itself would read groups that the carries have already changed.
    const Groups other = bigNum.values;
    const int32_t otherLen = std::clamp(bigNum.len, 1, maxValueLength);
    for (int32_t i = 0; i < otherLen; ++i) {
        if (other[i] > 0) AddScaled(static_cast<uint32_t>(other[i]), i);
    }
    DetermineCurValueLen();
}

void BigWholeNumber::Sub(const BigPartNumber& num) {
    if (num.value <= 0) return;
    auto v = static_cast<uint32_t>(num.value);
    int64_t t = num.thousand;
    if (!DropFraction(v, t)) return;
    if (t >= maxValueLength) return SetZero();
    auto i = static_cast<int32_t>(t);
    int32_t borrow = 0;
    do {
        if (i == maxValueLength) return SetZero();
        int32_t g = values[i] - static_cast<int32_t>(v % kGroup) - borrow;
        v /= kGroup;
        borrow = g < 0 ? 1 : 0;
        values[i] = g + borrow * kGroup;
        ++i;
    } while (v != 0 || borrow != 0);
    DetermineCurValueLen();
}

void BigWholeNumber::AddRounded(float product, int32_t t) {
    // NaN, zero and negative products add nothing; the number stays non-negative.
    if (!(product > 0.0f)) return;
    if (std::isinf(product)) return SetLargest();
    const float rounded = RoundHalfEven(product);
    if (rounded < 18446744073709551616.0f) {
        AddScaled(static_cast<uint64_t>(rounded), t);
    } else {
        // Every finite float is below 2^128, so a huge factor still converts exactly.
        AddScaled(static_cast<unsigned __int128>(rounded), t);
    }
}

BigWholeNumber BigWholeNumber::Multiply(float mul) const {
    BigWholeNumber r;
    // Factors up to 10^12 keep every rounded product below 10^18, so one 64-bit pass carries them all;
    // a larger factor takes the group-by-group way, which is exact for any product.
    if (!(mul <= 1e12f)) {
        r.AddRounded(static_cast<float>(values[0]) * mul, 0);
        for (int32_t i = 1; i < len; ++i) r.AddRounded(static_cast<float>(values[i]) * mul * 1000.0f, i - 1);
        r.DetermineCurValueLen();
        return r;
    }
    if (!(mul > 0.0f)) return r;
    // Higher groups keep three more digits by landing one group lower: group i at i - 1.
    uint64_t carry = static_cast<uint64_t>(RoundHalfEven(static_cast<float>(values[0]) * mul));
    int32_t at = 0;
    for (int32_t i = 1; i < len; ++i, ++at) {
        carry += static_cast<uint64_t>(RoundHalfEven(static_cast<float>(values[i]) * mul * 1000.0f));
        r.values[at] = static_cast<int32_t>(carry % kGroup);
        carry /= kGroup;
    }
    for (; carry != 0; ++at) {
        if (at == maxValueLength) {
            r.SetLargest();
            return r;
        }
        r.values[at] = static_cast<int32_t>(carry % kGroup);
        carry /= kGroup;
    }
    r.DetermineCurValueLen();
    return r;
}

void BigWholeNumber::DetermineCurValueLen() {
    len = 1;
    for (int32_t i = maxValueLength - 1; i >= 0; --i) {
        if (values[i] > 0) {
            len = i + 1;
            return;
        }
    }
}

bool BigWholeNumber::IsBiggerOrEqualToAnyPart(const BigPartNumber& num) const {
    int64_t v = num.value;
    int64_t t = num.thousand;
    // Nothing to pay: every number covers it.
    if (!DropFraction(v, t) || v < 0) return true;
    for (;;) {
        if (t >= maxValueLength) return false;
        if (v < kGroup) {
            if (len != t + 1) return len > t + 1;
            return values[len - 1] >= v;
        }
        if (len == t + 2 && values[len - 1] == v / kGroup) return values[len - 2] >= v % kGroup;
        v /= kGroup;
        ++t;
    }
}

std::string BigWholeNumber::ToString() const {
    const int32_t top = std::clamp(len, 1, maxValueLength);
    if (top == 1) return number_text::Grouped(values[0], {});
    const int32_t hi = values[top - 1];
    const int32_t lo = values[top - 2];
    const std::string_view suffix = top == 2 ? std::string_view{} : GameTools::SuffixOf(top - 2);
    if (hi <= 0 || hi >= kGroup || lo < 0 || lo >= kGroup) {
        return number_text::Grouped(static_cast<int64_t>(lo) + static_cast<int64_t>(hi) * kGroup, suffix);
    }
    // The usual case, written straight from the groups: "h,lll" and the suffix.
    char buf[16];
    char* p = buf;
    if (hi >= 100) *p++ = static_cast<char>('0' + hi / 100);
    if (hi >= 10) *p++ = static_cast<char>('0' + hi / 10 % 10);
    *p++ = static_cast<char>('0' + hi % 10);
    *p++ = ',';
    *p++ = static_cast<char>('0' + lo / 100);
    *p++ = static_cast<char>('0' + lo / 10 % 10);
    *p++ = static_cast<char>('0' + lo % 10);
    for (char c : suffix) *p++ = c;
    return std::string(buf, static_cast<size_t>(p - buf));
}

void BigWholeNumber::SetLargest() {
    values.fill(kGroup - 1);
    len = maxValueLength;
}

void BigWholeNumber::SetZero() {
    values.fill(0);
    len = 1;
}
