#pragma once

#include <string>

#include "economy/big_whole_number.hpp"

// Whole numbers written as decimal text in the tests ("1234567", "999999999999").
inline BigWholeNumber WholeFrom(const std::string& digits) {
    BigWholeNumber::Groups groups{};
    int group = 0;
    for (int end = static_cast<int>(digits.size()); end > 0 && group < BigWholeNumber::maxValueLength;
         end -= 3) {
        const int begin = end >= 3 ? end - 3 : 0;
        groups[group++] = std::stoi(digits.substr(begin, end - begin));
    }
    return BigWholeNumber(groups);
}

// The exact decimal text of a whole number, all groups, no separators.
inline std::string DigitsOf(const BigWholeNumber& n) {
    std::string out = std::to_string(n.values[n.len - 1]);
    for (int i = n.len - 2; i >= 0; --i) {
        std::string g = std::to_string(n.values[i]);
        out += std::string(3 - g.size(), '0') + g;
    }
    return out;
}

inline std::string Nines(int count) {
    return std::string(static_cast<size_t>(count), '9');
}

inline std::string WithZeros(std::string head, int zeros) {
    return head.append(static_cast<size_t>(zeros), '0');
}
