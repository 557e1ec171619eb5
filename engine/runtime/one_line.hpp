#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` made fit for one line of a report: line breaks, tabs and other control bytes are written
// as escapes (\n, \r, \t, \xNN), so that a quoted table cell or script word can neither spill onto
// the next line nor steer the terminal.
std::string OneLine(std::string_view text);

}  // namespace engine
