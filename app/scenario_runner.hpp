#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"

namespace app {

// A scenario step that cannot go on (a bad argument, a button that is not on screen...).
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RunnerOptions {
    std::string script;
    std::string saveDir;
    std::string dumpFile;  // where a bare `dump` writes; standard output when empty
    std::uint32_t seed = 0;
    bool fresh = false;  // start from an empty save folder
};

// An `expect` that does not hold.
struct ExpectationFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Plays a scenario script headless: one command a line, `#` starts a comment. The whole script is
// checked before the game starts, so a script with an unknown command or a bad argument stops with
// status 2 and nothing saved. Exit status: 0 done, 1 an `expect` failed, 2 the script is wrong,
// 5 done but the game's last save failed (the statuses of GameSession for the rest).
class ScenarioRunner {
  public:
    using Args = std::vector<std::string>;
    struct Command {
        using Check = std::function<std::optional<std::string>(const Args&)>;
        int minArgs = 0;
        int maxArgs = 0;
        std::string usage;
        Check check;  // an error message, or nothing
        std::function<void(ScenarioRunner&, const Args&)> run;
    };
    // Adds members to a state dump. `consume`: a real `dump`, after which "since the last dump"
    // lists start again; an `expect` looks without consuming.
    using DumpMember = std::function<void(ScenarioRunner&, nlohmann::json&, bool consume)>;

    explicit ScenarioRunner(RunnerOptions options);
    ~ScenarioRunner();

    void AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }
    void AddDumpMember(DumpMember member) { dumpMembers_.push_back(std::move(member)); }

    int Run();
    int RunText(const std::string& text);  // the same, on a script given as text
    // The check a run makes before the game starts: what is wrong with the script ("line N ..."),
    // or an empty text when it may run. Starts nothing.
    std::string CheckText(const std::string& text) const;
    // Runs one command now, checked first as a script's line is: for a player that chooses its
    // next step from the state (the day-long bot) inside a command of its own. Throws
    // ScenarioError when the command is wrong or cannot be done.
    void Do(const Args& words);

    // The state dump of a game this runner does not play (a recorded window session's last
    // state), as `expect` sees it.
    static nlohmann::json DumpOf(GameSession& session);

    // For commands.
    GameSession& session();
    bool running() const { return session_ != nullptr; }
    engine::HeadlessAudio& audio() { return *audio_; }
    void AdvanceFrames(long long n);
    nlohmann::json Dump(bool consume = true);
    // `fresh`: the first start of a --fresh run; a `restart` keeps what the game saved.
    void StartSession(bool fresh = false);
    void EndSession();
    int line() const { return line_; }

  private:
    struct Step {
        int line;
        std::string name;
        Args args;
    };
    void RegisterCore();
    void RegisterInput();
    std::string Validate(const std::vector<Step>& steps) const;
    // The settings a script's first lines give the run (`seed`, `device-clock`, `start`), before
    // the game starts; a problem, or an empty text.
    std::string ApplyHeader(const std::vector<Step>& steps);
    // Splits the text into steps and checks them; the first problem, or an empty text.
    std::string ReadSteps(const std::string& text, std::vector<Step>& steps) const;

    RunnerOptions options_;
    std::map<std::string, Command> commands_;
    std::vector<DumpMember> dumpMembers_;
    std::unique_ptr<GameSession> owned_;
    GameSession* session_ = nullptr;  // owned_, or the game DumpOf looks at
    engine::HeadlessAudio* audio_ = nullptr;
    engine::SteppedDeviceClock deviceClock_;
    bool startAtTitle_ = false;
    int line_ = 0;
    std::vector<engine::HeadlessAudio::Played> sounds_;  // not yet dumped
    std::vector<std::string> errors_;
    std::optional<std::string> lastSaveFailure_;  // why the last session's last save failed
};

// Splits a script line into words; "double quotes" keep spaces, `#` outside quotes ends the line.
// `quoted`, when given, tells for each word whether it was written in quotes.
std::vector<std::string> SplitScriptLine(const std::string& line, std::vector<bool>* quoted = nullptr);

// Hooks for the commands and dump members that each part of the game adds.
void RegisterGameCommands(ScenarioRunner& runner);

}  // namespace app
