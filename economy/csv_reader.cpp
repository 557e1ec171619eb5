/*
 * Turns CSV text into records in one forward pass, with a position and a line counter that move
 * together. Parse asks ReadRecord for rows and ReadRecord asks ReadField for cells; ReadField
 * leaves the separator unread, so ReadRecord can tell whether the row goes on. Broken quoting is
 * reported where it is found and false travels back up, so the rows completed before it are still
 * returned.
 */
#include "economy/csv_reader.hpp"

#include <algorithm>
#include <utility>

namespace {

bool IsBlank(const std::string& cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' ' || c == '\t'; });
}

class CsvParser {
  public:
    CsvParser(std::string_view text, const std::string& file, ConfigResult& result)
        : text_(text), file_(file), result_(result) {
        // Left in, these three bytes would become part of the first header cell and its name would
        // not match.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }

    CsvDocument Parse() {
        CsvDocument doc;
        while (pos_ < text_.size()) {
            CsvRecord record;
            // Taken before the read, since a quoted cell with line breaks moves line_ on.
            record.line = line_;
            if (!ReadRecord(record.cells)) break;
            // A row of commas, spaces and tabs alone, such as ", ,", counts as empty too.
            const bool empty = std::all_of(record.cells.begin(), record.cells.end(), IsBlank);
            if (!empty) doc.records.push_back(std::move(record));
        }
        return doc;
    }

  private:
    // Reads one row up to and including its line end; false on broken quoting.
    bool ReadRecord(std::vector<std::string>& cells) {
        for (;;) {
            std::string cell;
            if (!ReadField(cell, static_cast<int>(cells.size()) + 1)) return false;
            cells.push_back(std::move(cell));
            // The last row needs no line end. Text ending in "a," still gives two cells, the
            // second one empty.
            if (pos_ >= text_.size()) return true;
            const char c = text_[pos_++];
            if (c == ',') continue;
            EndLine(c);
            return true;
        }
    }

    // Reads one field and stops before the comma or line end that follows it.
    bool ReadField(std::string& cell, int column) {
        // Only a quote in the very first place opens a quoted cell; in a"b it is kept as plain
        // text.
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            while (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) cell += text_[pos_++];
            return true;
        }
        const int startLine = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) {
                result_.Add(file_, startLine, column, "a quoted cell is never closed (a \" is missing)");
                return false;
            }
            const char c = text_[pos_++];
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    cell += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            // CR, LF and CRLF inside quotes are all stored as one LF and still count as a line, so
            // later problems point at the right place.
            if (c == '\r' || c == '\n') {
                EndLine(c);
                cell += '\n';
                continue;
            }
            cell += c;
        }
        // Spaces may follow the closing quote; anything else means the quoting is broken.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) {
            result_.Add(file_, line_, column, "unexpected text after the closing \" of a quoted cell");
            return false;
        }
        return true;
    }

    static bool IsFieldEnd(char c) { return c == ',' || c == '\n' || c == '\r'; }

    // Counts a line end that was just read; a CR followed by LF is one line end.
    void EndLine(char c) {
        if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++line_;
    }

    std::string_view text_;
    const std::string& file_;
    ConfigResult& result_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

CsvDocument ParseCsv(std::string_view text, const std::string& file, ConfigResult& result) {
    return CsvParser(text, file, result).Parse();
}
