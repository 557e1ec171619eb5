/*
 * Keeps the stored number and the label's decimal text in step.
 */
#include "economy/c_text_number.hpp"

#include <string>

void CTextNumber::SetNumber(int32_t value) {
    number = value;
    text = std::to_string(value);
}
