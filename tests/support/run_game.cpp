/*
 * Runs a program through the shell and returns its exit status with all it printed, and supplies
 * the folders, files and text helpers such runs are built from. A script run first writes its
 * script, then goes through the general run, which sends both output streams to files in a
 * temporary folder, reads them back and deletes the folder.
 */
#include "tests/support/run_game.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TempFolder(const std::string& name) {
    const char* root = std::getenv("MERGELINGS_TEST_TMP");
    // A variable that is set but empty counts as unset.
    std::filesystem::path p = (root && *root ? std::filesystem::path(root)
                                             : std::filesystem::path(MERGELINGS_BUILD_DIR) / "test-tmp") /
                              name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

GameRun RunGame(const std::string& binary, const std::string& args) {
    static int counter = 0;
    // The process id keeps test programs running at once apart and the counter keeps the runs of
    // one program apart, since TempFolder wipes a folder that already exists.
    std::string dir = TempFolder("run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // `args` stays unquoted so that the shell splits it; callers quote their own paths.
    std::string cmd = "env -u DISPLAY '" + binary + "' " + args + " >'" + dir + "/out' 2>'" + dir + "/err'";
    int raw = std::system(cmd.c_str());
    GameRun r;
    // Exit codes run from 0 to 255, so -1 can't be taken for one.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(dir + "/out");
    r.err = ReadText(dir + "/err");
    std::filesystem::remove_all(dir);
    return r;
}

GameRun RunScript(const std::string& binary, const std::string& folder, const std::string& text,
                  const std::string& extraArgs) {
    const std::string script = WriteFile(folder, "s.scn", text);
    std::string args = "--headless --script '" + script + "' --save-dir '" + folder + "/save'";
    if (!extraArgs.empty()) args += " " + extraArgs;
    return RunGame(binary, args);
}

std::vector<std::string> DumpLines(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') dumps.push_back(line);
    return dumps;
}

std::string Substitute(std::string text, const std::string& word, const std::string& with) {
    // The search goes on behind the inserted text, so replacing "a" by "aa" ends.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + with.size()))
        text.replace(at, word.size(), with);
    return text;
}

}  // namespace testing_support
