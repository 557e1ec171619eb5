#pragma once

#include <cstdint>
#include <string>

// A compact amount value x 1000^thousand: prices, lap rewards, earnings per second, level rewards.
// Never changed after it is made; Mul returns a new one.
class BigPartNumber {
  public:
    BigPartNumber() = default;
    BigPartNumber(int32_t value, int32_t thousand)
        : value(value), thousand(thousand), groups_(GroupsOf(value, thousand)) {}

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

  private:
    friend class BigWholeNumber;
    // The value as the two groups it lands on, split once when the part is made, so that adding it
    // (every lap of every monster) or comparing with it divides by nothing. `fits` says whether it
    // takes the short way: one to six digits, at a thousand whose three groups lie within a whole
    // number. `at` is then the thousand, and otherwise beyond every whole number's groups, so that
    // one comparison sends an add the long way. `pair` holds the low group in its lower half and the
    // high group in its upper half, as the groups at and at + 1 lie in memory, so that one 64-bit add
    // lays both.
    struct Groups {
        int32_t at = kNowhere;
        bool fits = false;
        uint64_t pair = 0;
        int32_t Low() const { return static_cast<int32_t>(pair & 0xffffffffu); }
        int32_t High() const { return static_cast<int32_t>(pair >> 32); }
        bool operator==(const Groups&) const = default;
    };
    static constexpr int32_t kNowhere = 1 << 20;
    static Groups GroupsOf(int32_t value, int32_t thousand) {
        if (value < 1 || value > 999999 || thousand < 0 || thousand > 12) return {};
        const auto low = static_cast<uint64_t>(value % 1000);
        const auto high = static_cast<uint64_t>(value / 1000);
        return {thousand, true, low | high << 32};
    }
    Groups groups_;
};
