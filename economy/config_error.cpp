#include "economy/config_error.hpp"

namespace {

// One problem, one line: a cell can hold a line break (a quoted cell may span lines), and a
// message quoting it must not spill onto the next line of the report.
std::string OneLine(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ConfigError::ToString() const {
    std::string out = OneLine(file);
    if (line > 0) {
        out.append(":").append(std::to_string(line));
        if (column > 0) out.append(":").append(std::to_string(column));
    }
    out += ": ";
    out += OneLine(message);
    return out;
}
