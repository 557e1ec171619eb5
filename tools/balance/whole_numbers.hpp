#pragma once
#include <cstdint>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"

namespace balance {

// The number as a double: enough for plots and for estimating waits, never for the balance.
double ToDouble(const BigWholeNumber& n);
double ToDouble(const BigPartNumber& n);

// Adds `part` to `sum` `times` times, exactly as that many laps would, in log(times) additions.
void AddTimes(BigWholeNumber& sum, const BigPartNumber& part, int64_t times);

}  // namespace balance
