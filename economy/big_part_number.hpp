#pragma once

#include <cstdint>
#include <string>

// A compact amount value x 1000^thousand: prices, lap rewards, earnings per second, level rewards.
// Never changed after it is made; Mul returns a new one.
class BigPartNumber {
  public:
    BigPartNumber() = default;
    BigPartNumber(int32_t value, int32_t thousand) : value(value), thousand(thousand) {}

    // Scales by a factor with the game's float rounding: results keep at most six digits, and a small
    // result with a real fraction moves one group down to keep three more digits.
    BigPartNumber Mul(float num) const;

    // "1,234M": the value with group separators and the suffix of its thousand.
    std::string ToString() const;

    int32_t Value() const { return value; }
    int32_t Thousand() const { return thousand; }

    bool operator==(const BigPartNumber&) const = default;

    int32_t value = 0;
    int32_t thousand = 0;
};
