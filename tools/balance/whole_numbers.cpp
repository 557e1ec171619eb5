/*
 * Turns the economy's base-1000 numbers into doubles, and multiplies by repeated doubling.
 */
#include "tools/balance/whole_numbers.hpp"

#include <cmath>

namespace balance {

double ToDouble(const BigWholeNumber& n) {
    double v = 0;
    // The lowest group comes first: {5, 2} gives 2 * 1000 + 5 = 2005.
    for (int i = n.len - 1; i >= 0; --i) v = v * 1000 + n.values[static_cast<size_t>(i)];
    return v;
}

double ToDouble(const BigPartNumber& n) {
    return n.Value() * std::pow(1000.0, n.Thousand());
}

void AddTimes(BigWholeNumber& sum, const BigPartNumber& part, int64_t times) {
    if (times <= 0) return;
    BigWholeNumber power;  // part x 2^k
    power.Add(part);
    for (;;) {
        // For times = 5, binary 101, this adds part and 4 x part.
        if (times & 1) sum.Add(power);
        times >>= 1;
        if (times == 0) break;
        const BigWholeNumber twice = power;
        power.Add(twice);
    }
}

}  // namespace balance
