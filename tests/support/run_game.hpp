#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the game binary with these arguments (a shell-quoted string) and collects what it says.
GameRun RunGame(const std::string& binary, const std::string& args);

// The whole text of a file; empty when there is none.
std::string ReadText(const std::string& file);

// A fresh empty folder under the build tree (build/<preset>/test-tmp), named after the test. A run
// of the whole program beside ctest's one-test runs (the shuffled runs) puts its folders elsewhere
// with MERGELINGS_TEST_TMP, so that the same test run twice at once never shares a folder.
std::string TempFolder(const std::string& name);

// Writes `text` into a file in `folder` and returns its path.
std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text);

// Writes `text` as a script in `folder` and plays it headless with the game's save folder at
// `folder`/save; `extraArgs` go on the command line after that.
GameRun RunScript(const std::string& binary, const std::string& folder, const std::string& text,
                  const std::string& extraArgs = "");

// The state dumps a headless run printed (the lines of its output that are JSON objects), in order.
std::vector<std::string> DumpLines(const std::string& out);

// `text` with every `word` replaced by `with` (a command line written with placeholders).
std::string Substitute(std::string text, const std::string& word, const std::string& with);

}  // namespace testing_support
