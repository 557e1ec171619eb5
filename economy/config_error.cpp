#include "economy/config_error.hpp"

std::string ConfigError::ToString() const {
    std::string out = file;
    if (line > 0) {
        out.append(":").append(std::to_string(line));
        if (column > 0) out.append(":").append(std::to_string(column));
    }
    out += ": ";
    out += message;
    return out;
}
