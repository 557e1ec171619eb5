#pragma once

#include <string>
#include <utility>
#include <vector>

// One problem found in a table: where it is and what is wrong, in words for the designers.
struct ConfigError {
    std::string file;
    int line = 0;    // 1-based; 0 when the problem is the whole file
    int column = 0;  // 1-based cell position in the row; 0 when no single cell is at fault
    std::string message;

    // "data/tables/tier.csv:5:3: ..." on one line (line and column left out when not known; line
    // breaks and other control characters written as \n, \r, \t, \xNN).
    std::string ToString() const;
};

// The outcome of loading or checking the tables: every problem found, none when all is well.
struct ConfigResult {
    std::vector<ConfigError> errors;

    bool Ok() const { return errors.empty(); }
    void Add(std::string file, int line, int column, std::string message) {
        errors.push_back({std::move(file), line, column, std::move(message)});
    }
};
