#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "app/game_session.hpp"
#include "app/scenario_runner.hpp"
#include "app/window_main.hpp"
#include "economy/check_data.hpp"
#include "economy/config_error.hpp"
#include "economy/game_configs.hpp"
#include "game/art/app_icon.hpp"
#include "game/art/art_catalog.hpp"
#include "game/art/game_sprites.hpp"
#include "game/resources/game_resources.hpp"

namespace app {
namespace {

const char* kUsage =
    "usage: mergelings [--save-dir DIR] [--seed N] [--dev] [--renderer NAME]\n"
    "                                                               play in a window\n"
    "       mergelings --record FILE [--save-dir DIR [--fresh]] [...]  play, and write the session\n"
    "                                                               down as a scenario\n"
    "       mergelings --headless --script FILE [--save-dir DIR] [--seed N] [--dump FILE] [--fresh]\n"
    "       mergelings --check-data [DIR]                           check the data tables\n"
    "       mergelings --export-sprites DIR                         write every picture as PNG\n"
    "       mergelings --export-icons DIR                           write the game's icon in every size\n"
    "       mergelings --help | --version\n";

// The usage block above instead of CLI11's one-line summary, then its list of options.
class HelpFormatter : public CLI::Formatter {
  public:
    // Both arguments are ignored, because the fixed block already names the program and its
    // options.
    std::string make_usage(const CLI::App*, std::string) const override { return std::string("\n") + kUsage; }
};

// Strict on purpose: from_chars skips no spaces and takes no sign for an unsigned type, and the
// end check refuses trailing characters. So "42" gives 42, while "", "-1", "+5", "12x" and
// "4294967296" (one past the range) all give nothing.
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
    if (wrote == static_cast<int>(want)) return 0;
    // Status 1 is a window game without a display; a tool that could not do its work is 2.
    std::cerr << "mergelings: " << want - wrote << " of " << want << " pictures could not be written to "
              << dir << "\n";
    return kExitBadCommand;
}

// The game's icon as a desktop's icon theme keeps it (DIR/48x48/apps/mergelings.png), for the package.
int ExportIcons(const std::string& dir) {
    std::string error;
    const int wrote = art::ExportAppIcons(dir, &error);
    // Fewer files than there are icon sizes means that a write failed, and `error` carries the
    // reason.
    if (wrote < static_cast<int>(art::kAppIconSizes.size())) {
        std::cerr << "mergelings: cannot write the icons to " << dir << ": " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << wrote << " icons to " << dir << "\n";
    return 0;
}

// What the command line asked for, once every word has been read.
struct Request {
    bool help = false, version = false, headless = false, fresh = false, dev = false;
    std::optional<std::string> checkData;  // the folder, or "" for the shipped data
    std::optional<std::string> exportSprites, exportIcons, script, saveDir, dump, renderer, record;
    std::optional<std::uint32_t> seed;
    std::string helpText;
};

// Holds why a line was refused, without the program's name, which is put in front when it is
// printed.
struct CommandLineError {
    std::string message;
};

// An option that takes one word. CLI11 is told the word may be missing, so that a forgotten one
// (`--dump --headless`) is ours to explain rather than a flag swallowed as a file name.
struct ValueOption {
    // Also the key into the descriptions and the word searched for in the arguments, so the
    // spelling must agree in all of them.
    const char* name;
    const char* what;  // "a file", "a folder", "a number"
    // Points at a local of Parse or a field of its Request; CLI11 writes through it during the
    // parse, so the target must outlive that call.
    std::optional<std::string>* into;
    // Null until Parse registers the option; afterwards its count tells whether the option was on
    // the line.
    CLI::Option* option = nullptr;
};

// Reads every word; a mistyped line is refused as a whole, never half followed.
std::optional<Request> Parse(const std::vector<std::string>& args, CommandLineError& error) {
    Request q;
    std::optional<std::string> seedText, checkData;
    CLI::App cli("Mergelings: an idle monster-merge game.", "mergelings");
    cli.formatter(std::make_shared<HelpFormatter>());
    // Help and version are answered only for a line that is whole (below), like every other run.
    cli.set_help_flag();
    cli.allow_extras();
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    cli.footer(
        "Saves live in $XDG_DATA_HOME/mergelings (~/.local/share/mergelings), or in the folder of\n"
        "--save-dir or MERGELINGS_SAVE_DIR. The shipped data is found beside the game; MERGELINGS_DATA\n"
        "names another copy.");
    cli.add_flag("-h,--help", q.help, "Print this help and end");
    cli.add_flag("--version", q.version, "Print the game's version and end");
    std::vector<ValueOption> values = {
        {"--save-dir", "a folder", &q.saveDir},
        {"--seed", "a number", &seedText},
        {"--script", "a file", &q.script},
        {"--dump", "a file", &q.dump},
        {"--export-sprites", "a folder", &q.exportSprites},
        {"--export-icons", "a folder", &q.exportIcons},
        {"--renderer", "a renderer's name (opengl, software, auto, ...)", &q.renderer},
        {"--record", "a file", &q.record}};
    const std::map<std::string, std::pair<const char*, const char*>> described = {
        {"--save-dir", {"DIR", "Keep the saved game in DIR"}},
        {"--seed", {"N", "Seed the game's randomness (0 to 4294967295) for a run that repeats"}},
        {"--script", {"FILE", "The scenario to play with --headless (see docs/scenarios.md)"}},
        {"--dump", {"FILE", "Write the scenario's state dumps to FILE"}},
        {"--export-sprites", {"DIR", "Write every generated picture as a PNG under DIR"}},
        {"--export-icons", {"DIR", "Write the game's icon in the icon theme's sizes under DIR"}},
        {"--renderer",
         {"NAME", "How the window draws: opengl, software, auto (the graphics card where there is one)"}},
        {"--record",
         {"FILE", "Write the window session to FILE as a scenario that replays it (docs/scenarios.md)"}},
    };
    for (ValueOption& v : values) {
        v.option = cli.add_option(v.name, *v.into)->expected(0, 1);
        const auto& [type, description] = described.at(v.name);
        v.option->type_name(type)->description(description);
    }
    cli.add_flag("--headless", q.headless, "Play a scenario with no window");
    cli.add_flag("--fresh", q.fresh,
                 "With --headless or --record: start the save folder of --save-dir afresh");
    cli.add_flag("--dev", q.dev, "The developers' aids (Space puts a free gift box on the board)");
    // The folder is optional: the next word is one unless it is an option.
    CLI::Option* check =
        cli.add_option("--check-data", checkData, "Check the data tables (the shipped ones, or those in DIR)")
            ->expected(0, 1)
            ->type_name("[DIR]");

    // CLI11 takes the words in reverse, as the system gives them after the program's name.
    std::vector<std::string> words(args.rbegin(), args.rend());
    try {
        cli.parse(words);
    } catch (const CLI::ParseError& e) {
        error.message = e.what();
        return std::nullopt;
    }
    if (!cli.remaining().empty()) {
        error.message = "unknown option '" + cli.remaining().front() + "'";
        return std::nullopt;
    }
    // The word that followed an option's last appearance, if any.
    auto wordAfter = [&](const std::string& name) -> std::optional<std::string> {
        for (size_t i = args.size(); i-- > 0;) {
            if (args[i] == name) return i + 1 < args.size() ? std::optional(args[i + 1]) : std::nullopt;
        }
        return std::nullopt;
    };
    // One run has one of each: a second one would otherwise quietly win over the first.
    std::vector<CLI::Option*> once{check};
    for (const ValueOption& v : values) once.push_back(v.option);
    for (const CLI::Option* o : once) {
        if (o->count() > 1) {
            error.message =
                o->get_name() + " is given " + std::to_string(o->count()) + " times: give it once";
            return std::nullopt;
        }
    }
    for (const ValueOption& v : values) {
        if (v.option->count() == 0) continue;
        if (!v.into->has_value() || (*v.into)->empty()) {
            auto next = wordAfter(v.name);
            error.message = std::string(v.name) + " needs " + v.what;
            if (next && (next->empty() || (*next)[0] != '-')) next.reset();  // nothing to point at
            if (next)
                error.message +=
                    ", not the option '" + *next + "' (write ./" + *next + " for a file of that name)";
            return std::nullopt;
        }
    }
    if (seedText) {
        q.seed = ParseSeed(*seedText);
        if (!q.seed) {
            error.message = "--seed takes a whole number from 0 to 4294967295, not '" + *seedText + "'";
            return std::nullopt;
        }
    }
    if (check->count() > 0) q.checkData = checkData.value_or("");
    if (q.help) q.helpText = cli.help();
    return q;
}

// Options that belong to one way of running only.
std::optional<std::string> Misplaced(const Request& q) {
    const int tools = bool(q.checkData) + bool(q.exportSprites) + bool(q.exportIcons);
    const char* tool = q.checkData ? "--check-data" : q.exportSprites ? "--export-sprites" : "--export-icons";
    if (tools > 1)
        return q.checkData && q.exportSprites ? "--check-data and --export-sprites are two runs"
                                              : "each of --check-data, --export-sprites and "
                                                "--export-icons is a run of its own";
    if (tools && (q.headless || q.script || q.saveDir || q.dump || q.fresh || q.seed || q.dev || q.renderer ||
                  q.record))
        return std::string(tool) + " takes no other options";
    if (q.headless) {
        if (!q.script) return "--headless needs --script FILE";
        if (q.renderer) return "--renderer chooses how the window draws: a --headless run has none";
        if (q.record) return "--record writes a window session down: a --headless run plays one";
        // The player's own save is never emptied by a flag.
        if (q.fresh && !q.saveDir) return "--fresh needs --save-dir DIR";
        return std::nullopt;
    }
    for (const auto& [given, name] :
         {std::pair{bool(q.script), "--script"}, std::pair{bool(q.dump), "--dump"},
          std::pair{q.fresh && !q.record, "--fresh"}}) {
        if (given) return std::string(name) + " plays a scenario: it needs --headless";
    }
    if (q.fresh && !q.saveDir) return "--fresh needs --save-dir DIR";
    return std::nullopt;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    CommandLineError error;
    const std::optional<Request> q = Parse(args, error);
    if (q && q->help) {
        std::cout << q->helpText;
        return 0;
    }
    if (q && q->version) {
        std::cout << "mergelings " << MERGELINGS_VERSION << "\n";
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
    if (q->exportIcons) return ExportIcons(*q->exportIcons);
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
    w.renderer = q->renderer.value_or("");
    w.record = q->record.value_or("");
    w.fresh = q->fresh;
    return RunWindow(w);
}

}  // namespace app
