#include "economy/big_part_number.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "economy/float_rounding.hpp"
#include "economy/game_tools.hpp"
#include "economy/number_text.hpp"

namespace {

int32_t ClampThousand(int64_t t) {
    return static_cast<int32_t>(std::min<int64_t>(t, std::numeric_limits<int32_t>::max()));
}

}  // namespace

BigPartNumber BigPartNumber::Mul(float num) const {
    float f = static_cast<float>(value) * num;
    // Amounts are never negative; a negative or undefined product is nothing.
    if (!(f >= 0.0f)) return {0, thousand};
    if (std::isinf(f)) f = FLT_MAX;
    const float c = std::ceil(f);
    if (c < 1000.0f) {
        if (thousand >= 1 && f - std::floor(f) > 0.05f) {
            const float finer = RoundHalfEven(static_cast<float>(value) * num * 1000.0f);
            return {static_cast<int32_t>(finer), thousand - 1};
        }
        return {static_cast<int32_t>(c), thousand};
    }
    int64_t t = thousand;
    // The tables keep products below 2^31; far beyond, whole groups are shed first so that the
    // integer steps below cannot overflow.
    double big = c;
    while (big >= 1e18) {
        big /= 1000.0;
        ++t;
    }
    auto whole = static_cast<int64_t>(big);
    while (whole >= 1000000) {
        whole /= 1000;
        ++t;
    }
    return {static_cast<int32_t>(whole), ClampThousand(t)};
}

std::string BigPartNumber::ToString() const {
    return number_text::Grouped(value, GameTools::SuffixOf(thousand));
}
