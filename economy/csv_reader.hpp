#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/config_error.hpp"

// A comma-separated table as spreadsheets write it: fields may be quoted ("a, b", "say ""hi"""), quoted
// fields may span lines, lines end in LF, CRLF or CR, a UTF-8 byte order mark is skipped, and rows with
// nothing in them are left out.
struct CsvRecord {
    int line = 0;  // the line the row starts on, 1-based
    std::vector<std::string> cells;
};

struct CsvDocument {
    std::vector<CsvRecord> records;  // the header row first, when there is one
};

// Reads text; broken quoting is reported into result under the name file and ends the reading.
CsvDocument ParseCsv(std::string_view text, const std::string& file, ConfigResult& result);
