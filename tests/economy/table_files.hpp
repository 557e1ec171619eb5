#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

// A private copy of the shipped tables that a test may break, removed afterwards: a folder of its
// own, never one named after the test, which the same test run at the same time elsewhere (by
// another ctest, a shuffled run of the whole program, another checkout) would share.
class TableFiles {
  public:
    TableFiles() : dir_(temp_.Path()) {
        for (const auto& entry : std::filesystem::directory_iterator(ShippedDir())) {
            std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
        }
    }
    TableFiles(const TableFiles&) = delete;
    TableFiles& operator=(const TableFiles&) = delete;

    static std::filesystem::path ShippedDir() {
        return std::filesystem::path(MERGELINGS_DATA_DIR) / "tables";
    }

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }

    std::string Read(const std::string& file) const {
        std::ifstream in(dir_ / file, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        return buf.str();
    }
    void Write(const std::string& file, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the next read sees the
        // whole text.
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Lines counted from 1, as the messages count them.
    void SetLine(const std::string& file, int line, const std::string& text) const {
        std::vector<std::string> lines = Lines(file);
        lines.at(static_cast<size_t>(line - 1)) = text;
        WriteLines(file, lines);
    }
    // The line must exist: erase does no range check, unlike the at() in SetLine.
    void RemoveLine(const std::string& file, int line) const {
        std::vector<std::string> lines = Lines(file);
        lines.erase(lines.begin() + (line - 1));
        WriteLines(file, lines);
    }
    void KeepLines(const std::string& file, int count) const {
        std::vector<std::string> lines = Lines(file);
        // A count above the number of lines would append blank ones.
        lines.resize(static_cast<size_t>(count));
        WriteLines(file, lines);
    }
    void Remove(const std::string& file) const { std::filesystem::remove(dir_ / file); }

  private:
    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(file));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void WriteLines(const std::string& file, const std::vector<std::string>& lines) const {
        std::string text;
        // Ends each line with a newline, so a file that lacked a final one gains it after any line
        // edit.
        for (const std::string& line : lines) text += line + "\n";
        Write(file, text);
    }

    testing_support::TempDir temp_;
    std::filesystem::path dir_;
};
