#include "economy/config_error.hpp"

#include "engine/runtime/one_line.hpp"

// One problem, one line: a cell can hold a line break (a quoted cell may span lines), and a
// message quoting it must not spill onto the next line of the report.
std::string ConfigError::ToString() const {
    std::string out = engine::OneLine(file);
    if (line > 0) {
        out.append(":").append(std::to_string(line));
        if (column > 0) out.append(":").append(std::to_string(column));
    }
    out += ": ";
    out += engine::OneLine(message);
    return out;
}
