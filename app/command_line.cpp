#include "app/command_line.hpp"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "app/game_session.hpp"
#include "app/scenario_runner.hpp"
#include "app/window_main.hpp"
#include "economy/check_data.hpp"
#include "economy/config_error.hpp"
#include "economy/game_configs.hpp"
#include "game/art/art_catalog.hpp"
#include "game/art/game_sprites.hpp"
#include "game/resources/game_resources.hpp"

namespace app {
namespace {

const char* kUsage =
    "usage: mergelings [--save-dir DIR] [--seed N] [--dev] [--renderer NAME]\n"
    "                                                               play in a window\n"
    "       mergelings --headless --script FILE [--save-dir DIR] [--seed N] [--dump FILE] [--fresh]\n"
    "       mergelings --check-data [DIR]                           check the data tables\n"
    "       mergelings --export-sprites DIR                         write every picture as PNG\n"
    "       mergelings --help\n";

std::optional<std::uint32_t> ParseSeed(const std::string& s) {
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Every generated picture as a PNG under `dir`, for designers to look at.
int ExportAllSprites(const std::string& dir) {
    GameConfigs configs((DataFolder() / "tables").string());
    if (!configs.IsLoaded()) {
        for (const auto& e : configs.LoadResult().errors) std::cerr << e.ToString() << "\n";
        return kExitBadData;
    }
    const ArtCatalog catalog = game::MakeArtCatalog(configs);
    const size_t want = ListGameSpritePaths(catalog).size();
    const int wrote = ExportSprites(dir, catalog);
    std::cout << "wrote " << wrote << " of " << want << " pictures to " << dir << "\n";
    return wrote == static_cast<int>(want) ? 0 : 1;
}

// What the command line asked for, once every word has been read.
struct Request {
    bool help = false, headless = false, fresh = false, dev = false, firstFrame = false;
    std::optional<std::string> checkData;  // the folder, or "" for the shipped data
    std::optional<std::string> exportSprites, script, saveDir, dump, testShot, renderer;
    std::optional<std::uint32_t> seed;
};

struct CommandLineError {
    std::string message;
};

// Reads every word; a mistyped line is refused as a whole, never half followed.
std::optional<Request> Parse(const std::vector<std::string>& args, CommandLineError& error) {
    Request q;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The word after an option that takes one. A word that looks like an option is a value
        // forgotten (`--dump --headless`), not a file of that name.
        auto value = [&](const char* what, std::optional<std::string>& into) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') {
                error.message = a + " needs " + what +
                                (i + 1 < args.size() ? ", not the option '" + args[i + 1] + "' (write ./" +
                                                           args[i + 1] + " for a file of that name)"
                                                     : "");
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            q.help = true;
        } else if (a == "--export-sprites") {
            if (!value("a folder", q.exportSprites)) return std::nullopt;
        } else if (a == "--check-data") {
            // The folder is optional: the next word is one unless it is an option.
            q.checkData = "";
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') q.checkData = args[++i];
        } else if (a == "--headless") {
            q.headless = true;
        } else if (a == "--fresh") {
            q.fresh = true;
        } else if (a == "--dev") {
            q.dev = true;
        } else if (a == "--renderer") {
            if (!value("a renderer's name (opengl, software, auto, ...)", q.renderer)) return std::nullopt;
        } else if (a == "--window-test-shot") {  // hidden: the window tests
            if (!value("a file", q.testShot)) return std::nullopt;
        } else if (a == "--window-first-frame") {  // hidden: the start-up benchmark
            q.firstFrame = true;
        } else if (a == "--script") {
            if (!value("a file", q.script)) return std::nullopt;
        } else if (a == "--save-dir") {
            if (!value("a folder", q.saveDir)) return std::nullopt;
        } else if (a == "--dump") {
            if (!value("a file", q.dump)) return std::nullopt;
        } else if (a == "--seed") {
            if (i + 1 >= args.size()) {
                error.message = "--seed needs a number";
                return std::nullopt;
            }
            const std::string& text = args[++i];
            q.seed = ParseSeed(text);
            if (!q.seed) {
                error.message = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
                return std::nullopt;
            }
        } else {
            error.message = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return q;
}

// Options that belong to one way of running only.
std::optional<std::string> Misplaced(const Request& q) {
    const bool tool = q.checkData || q.exportSprites;
    if (q.checkData && q.exportSprites) return "--check-data and --export-sprites are two runs";
    if (tool && (q.headless || q.script || q.saveDir || q.dump || q.fresh || q.seed || q.dev || q.testShot ||
                 q.firstFrame || q.renderer))
        return std::string(q.checkData ? "--check-data" : "--export-sprites") + " takes no other options";
    if (q.headless) {
        if (!q.script) return "--headless needs --script FILE";
        if (q.testShot || q.firstFrame)
            return "the window's test options have no window to test with --headless";
        if (q.renderer) return "--renderer chooses how the window draws: a --headless run has none";
        // The player's own save is never emptied by a flag.
        if (q.fresh && !q.saveDir) return "--fresh needs --save-dir DIR";
        return std::nullopt;
    }
    for (const auto& [given, name] : {std::pair{bool(q.script), "--script"},
                                      std::pair{bool(q.dump), "--dump"}, std::pair{q.fresh, "--fresh"}}) {
        if (given) return std::string(name) + " plays a scenario: it needs --headless";
    }
    return std::nullopt;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    CommandLineError error;
    const std::optional<Request> q = Parse(args, error);
    if (q && q->help) {
        std::cout << kUsage;
        return 0;
    }
    if (q) {
        if (auto why = Misplaced(*q)) error.message = *why;
    }
    if (!q || !error.message.empty()) {
        std::cerr << "mergelings: " << error.message << "\n" << kUsage;
        return kExitBadCommand;
    }
    if (q->exportSprites) return ExportAllSprites(*q->exportSprites);
    if (q->checkData)
        return RunCheckData(q->checkData->empty() ? DataFolder().string() : *q->checkData, std::cout,
                            std::cerr);
    if (q->headless) {
        RunnerOptions o;
        o.script = *q->script;
        o.saveDir = q->saveDir.value_or("");
        o.dumpFile = q->dump.value_or("");
        o.seed = q->seed.value_or(0);
        o.fresh = q->fresh;
        ScenarioRunner runner(o);
        return runner.Run();
    }
    WindowOptions w;
    w.saveDir = q->saveDir.value_or("");
    w.seed = q->seed.value_or(0);
    w.dev = q->dev;
    w.testShot = q->testShot.value_or("");
    w.renderer = q->renderer.value_or("");
    w.reportFirstFrame = q->firstFrame;
    return RunWindow(w);
}

}  // namespace app
