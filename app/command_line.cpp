#include "app/command_line.hpp"

#include <charconv>
#include <iostream>
#include <optional>

#include "app/scenario_runner.hpp"
#include "app/window_main.hpp"
#include "economy/check_data.hpp"
#include "economy/game_configs.hpp"
#include "game/art/game_sprites.hpp"
#include "game/resources/game_resources.hpp"

namespace app {
namespace {

const char* kUsage =
    "usage: mergelings [--save-dir DIR] [--seed N]            play in a window\n"
    "       mergelings --headless --script FILE [--save-dir DIR] [--seed N] [--dump FILE] [--fresh]\n"
    "       mergelings --check-data [DIR]                       check the data tables\n"
    "       mergelings --export-sprites DIR                     write every picture as PNG\n"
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
        return 2;
    }
    const ArtCatalog catalog = game::MakeArtCatalog(configs);
    const size_t want = ListGameSpritePaths(catalog).size();
    const int wrote = ExportSprites(dir, catalog);
    std::cout << "wrote " << wrote << " of " << want << " pictures to " << dir << "\n";
    return wrote == static_cast<int>(want) ? 0 : 1;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    bool headless = false, fresh = false, firstFrame = false;
    std::string script, saveDir, dump, testShot;
    std::uint32_t seed = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                std::cerr << "mergelings: " << a << " needs " << what << "\n" << kUsage;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--export-sprites") {
            auto v = value("a folder");
            if (!v) return 2;
            return ExportAllSprites(*v);
        } else if (a == "--check-data") {
            std::string dir = i + 1 < args.size() ? args[i + 1] : DataFolder().string();
            return RunCheckData(dir, std::cout, std::cerr);
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--fresh") {
            fresh = true;
        } else if (a == "--window-test-shot") {  // hidden: the window tests
            auto v = value("a file");
            if (!v) return 2;
            testShot = *v;
        } else if (a == "--window-first-frame") {  // hidden: the start-up benchmark
            firstFrame = true;
        } else if (a == "--script") {
            auto v = value("a file");
            if (!v) return 2;
            script = *v;
        } else if (a == "--save-dir") {
            auto v = value("a folder");
            if (!v) return 2;
            saveDir = *v;
        } else if (a == "--dump") {
            auto v = value("a file");
            if (!v) return 2;
            dump = *v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return 2;
            auto s = ParseSeed(*v);
            if (!s) {
                std::cerr << "mergelings: --seed takes a whole number from 0 to 4294967295, not '" << *v << "'\n";
                return 2;
            }
            seed = *s;
        } else {
            std::cerr << "mergelings: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }

    if (headless) {
        if (script.empty()) {
            std::cerr << "mergelings: --headless needs --script FILE\n" << kUsage;
            return 2;
        }
        if (fresh && saveDir.empty()) {
            // The player's own save is never emptied by a flag.
            std::cerr << "mergelings: --fresh needs --save-dir DIR\n" << kUsage;
            return 2;
        }
        RunnerOptions o;
        o.script = script;
        o.saveDir = saveDir;
        o.dumpFile = dump;
        o.seed = seed;
        o.fresh = fresh;
        ScenarioRunner runner(o);
        return runner.Run();
    }
    WindowOptions w;
    w.saveDir = saveDir;
    w.seed = seed;
    w.testShot = testShot;
    w.reportFirstFrame = firstFrame;
    return RunWindow(w);
}

}  // namespace app
