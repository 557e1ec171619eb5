/*
 * Plays a text script against the game with no window or sound device. RunText() leads:
 * ReadSteps() splits and checks the whole script, ApplyHeader() takes the settings, StartSession()
 * starts a headless game, and each step then runs its entry from the command table. Playing
 * commands queue input and let AdvanceFrames() run the game in steps of fixed length; `dump` and
 * `expect` both look at it through Dump(). Failures travel as exceptions, which RunText() turns
 * into a message and an exit status.
 */
#include "app/scenario_runner.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/stop_signals.hpp"
#include "engine/runtime/clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_field.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/one_line.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/utf8.hpp"
#include "engine/storage/file_reader.hpp"

namespace app {
namespace {

// AdvanceFrames() passes this fixed time for each frame, whatever the real time taken, so `wait 2`
// is 120 frames on a fast machine and a slow one.
constexpr double kFrame = 1.0 / 60;

// A stop signal arrived: the run ends after the frame it came in.
struct StopRequested {};
// The limit Run() gives the file reader: 16 times 2^20, or 16,777,216 bytes.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// The whole text has to be the number: "12" gives 12, but "12s" is read for two of its three
// characters and gives nothing. std::stod also accepts "inf" and "nan", which the finite test
// refuses, and it throws on text with no number or one too large for a double.
std::optional<double> Number(const std::string& s) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// The numbers commands take: each has its range, and counts are whole. Checked before the game
// starts, so that a number the game cannot follow (an overflow, a wait of no frames) never runs.
struct NumberKind {
    // Worded to fit both messages of CheckNumber(): in brackets after "is not a whole number", and
    // before "runs from".
    const char* what;
    // Both ends belong to the range.
    double low, high;
    bool whole;
};
constexpr NumberKind kSeconds{"seconds", 0, 1'000'000, false};           // about eleven days of play
constexpr NumberKind kFrameCount{"a frame count", 0, 60'000'000, true};  // as many frames
constexpr NumberKind kCoordinate{"a coordinate", -1000, 1000, false};    // world units; the screen is 16 x 9
constexpr NumberKind kClockShift{"a clock shift", 0, 3'155'760'000, false};  // a century of seconds
constexpr NumberKind kLength{"a length", 0, 1'000'000'000, true};
constexpr NumberKind kCanvasCoordinate{"a coordinate on the canvas", -10'000, 10'000,
                                       false};  // of 1280 x 720
constexpr NumberKind kNotches{"a count of wheel notches", -1000, 1000, false};
// Starts at 1 because 0 in the options means that no seed was given. The top is 2^32 - 1, the
// largest value the 32-bit seed holds.
constexpr NumberKind kSeed{"a seed", 1, 4'294'967'295, true};
// Milliseconds since 1970, from 1970 to the end of 9999, as every stored time can hold.
constexpr NumberKind kUnixMillis{"milliseconds since 1970", 0, 253'402'300'799'000, true};
constexpr NumberKind kZoneOffset{"a zone's offset from UTC in seconds", -86'400, 86'400, true};
// Pointer moves in one `moves` line: each runs a frame.
constexpr int kMaxMoves = 600;

// The commands that set a run up before it starts; they come before everything that plays.
bool IsHeaderCommand(const std::string& name) {
    // Validate() keeps these at the top of a script, ApplyHeader() stops at the first other
    // command, and Do() refuses them. A new setting has to be named here and handled in
    // ApplyHeader().
    return name == "seed" || name == "device-clock" || name == "start";
}

std::string Plain(double v) {
    // A whole limit is written whole, however long (milliseconds to the end of 9999 have 15 digits).
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    // Fractions, and whole numbers from 1e15 up, get at most 12 significant digits: 0.5 is written
    // 0.5, without the trailing zeros of std::to_string.
    std::ostringstream out;
    out.precision(12);
    out << v;
    return out.str();
}

// Returns the complaint, or nothing when the text is good. `frames 2.5` fails as not whole,
// `frames 60000001` as out of the range 0 to 60000000. The commands rely on this: they dereference
// Number() without a test of their own.
std::optional<std::string> CheckNumber(const std::string& text, const NumberKind& kind) {
    const auto v = Number(text);
    if (!v) return "'" + text + "' is not a number";
    if (kind.whole && std::floor(*v) != *v) return "'" + text + "' is not a whole number (" + kind.what + ")";
    if (*v < kind.low || *v > kind.high)
        return "'" + text + "' is out of range: " + kind.what + " runs from " + Plain(kind.low) + " to " +
               Plain(kind.high);
    return std::nullopt;
}

// Makes a check that holds each argument to the same range. The check keeps a reference to `kind`,
// so pass one of the constants above and not a temporary.
ScenarioRunner::Command::Check Numbers(const NumberKind& kind) {
    return [&kind](const ScenarioRunner::Args& a) -> std::optional<std::string> {
        for (const std::string& word : a)
            if (auto bad = CheckNumber(word, kind)) return bad;
        return std::nullopt;
    };
}

// The dump and the messages hold texts from outside (a save path in a logged error, say): bytes
// that are not UTF-8 become U+FFFD instead of stopping the run.
std::string Json(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The keys `key` knows: the game's own and those that edit a text field.
std::optional<engine::Key> KeyNamed(const std::string& name) {
    using engine::Key;
    // Used by the check and by the action of `key` and `input key` alike, so a name that passed
    // the check is found again when the action dereferences the result.
    static const std::pair<const char*, Key> kKeys[] = {
        {"space", Key::Space}, {"back", Key::Back},   {"backspace", Key::Backspace}, {"delete", Key::Delete},
        {"left", Key::Left},   {"right", Key::Right}, {"home", Key::Home},           {"end", Key::End}};
    for (const auto& [n, key] : kKeys)
        if (name == n) return key;
    return std::nullopt;
}

// Takes world units and goes through the camera as it stands now, so the same X Y may be another
// screen point after the camera has moved. `input` and `moves` do not use this: their coordinates
// are the canvas's already.
engine::Vec2 ScreenOf(ScenarioRunner& r, const ScenarioRunner::Args& a) {
    float x = static_cast<float>(*Number(a[0])), y = static_cast<float>(*Number(a[1]));
    return r.session().engine().camera().WorldToScreen({x, y, 0});
}

// Reads a dump member by "/a/0/b" (JSON pointer) or "a.0.b".
const nlohmann::json* Lookup(const nlohmann::json& root, const std::string& path) {
    // "prices.0.text" becomes "/prices/0/text". A path that begins with '/' is left as it is,
    // which is the way to reach a key that has a dot in it.
    std::string ptr = path;
    if (ptr.empty() || ptr[0] != '/') {
        ptr = "/" + ptr;
        for (auto& c : ptr)
            if (c == '.') c = '/';
    }
    // A missing member, an index past the end and a malformed path all throw, and all end as null,
    // which `expect` reports as "missing". The result points into `root`, so it lasts no longer
    // than that dump.
    try {
        return &root.at(nlohmann::json::json_pointer(ptr));
    } catch (...) {
        return nullptr;
    }
}

// Reads an expected word as JSON where it can: 5 is a number, true a boolean, null is null. A word
// that does not parse, such as title, is taken as a text, so plain words need no quotes.
nlohmann::json Literal(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::json(text) : j;
}

// Operands of the wrong type make a comparison false rather than throw, so the step fails as an
// unmet expectation and not as a broken command. The exception is `!=`, which is true for values
// of different types.
bool Compare(const nlohmann::json& have, const std::string& op, const nlohmann::json& want) {
    if (op == "==") return have == want;
    if (op == "!=") return have != want;
    if (op == "contains") {
        // In a list an element has to equal the wanted value as a whole; parts of a text match
        // just when the member is itself a text. A list holding "pop2" does not contain "pop".
        if (have.is_array()) {
            for (auto& e : have)
                if (e == want) return true;
            return false;
        }
        return have.is_string() && want.is_string() &&
               have.get<std::string>().find(want.get<std::string>()) != std::string::npos;
    }
    if (op == "length")
        return (have.is_array() || have.is_object()) && want.is_number() && have.size() == want.get<size_t>();
    if (!have.is_number() || !want.is_number()) return false;
    double a = have.get<double>(), b = want.get<double>();
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    // The tolerance is a thousandth of the wanted value, but at least 0.001: around 200 it allows
    // 0.2 either way, around 0.5 it allows 0.001.
    if (op == "~=") return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b));
    return false;
}

// `expect PATH empty`: a board place that holds neither a monster nor a gift box, or nothing at
// all (null, no members, no text).
bool IsEmpty(const nlohmann::json& have) {
    // A place on the board has its index even when nothing stands on it, so its object is not
    // empty in the JSON sense and is judged by the two members that fill it.
    if (have.is_object() && have.contains("index")) return !have.contains("monster") && !have.contains("box");
    if (have.is_null()) return true;
    if (have.is_string()) return have.get_ref<const std::string&>().empty();
    // Numbers and booleans do not count as empty: 0 and false fail here.
    return (have.is_array() || have.is_object()) && have.empty();
}

}  // namespace

// Splits a line at white space, with double quotes to keep spaces and '#' in a word. Quotes may
// begin or end inside a word: ab"c d"e is the one word abc de. There is no escape for a quote.
// `quotedWords`, if given, gets one flag for each word, appended to what it holds.
std::vector<std::string> SplitScriptLine(const std::string& line, std::vector<bool>* quotedWords) {
    std::vector<std::string> words;
    std::string cur;
    // `have` says that a word has begun. It is kept apart from `cur` so that "" yields an empty
    // word instead of none.
    bool quoted = false, have = false, wasQuoted = false;
    auto push = [&] {
        words.push_back(cur);
        if (quotedWords) quotedWords->push_back(wasQuoted);
        cur.clear();
        have = wasQuoted = false;
    };
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                cur += c;
            continue;
        }
        // Ends the line in the middle of a word too: a#b gives a. Inside quotes the branch above
        // has already taken the character.
        if (c == '#') break;
        if (c == '"') {
            quoted = have = wasQuoted = true;
            continue;
        }
        // std::isspace is undefined for negative values, which bytes above 0x7F are where char is
        // signed, hence the cast. A carriage return counts as space, so lines ending in CR LF
        // split alike.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (have) push();
            continue;
        }
        cur += c;
        have = true;
    }
    // The end of the line closes the last word, and an open quote with it.
    if (have) push();
    return words;
}

// Fills the command table and starts no game, so CheckText() can judge a script without a session.
// StartSession() comes later, from RunText() or `restart`.
ScenarioRunner::ScenarioRunner(RunnerOptions options) : options_(std::move(options)) {
    RegisterCore();
    RegisterInput();
    RegisterGameCommands(*this);
}

// A runner that goes away while its game still runs ends it as `quit` does. With session_ null
// this does nothing.
ScenarioRunner::~ScenarioRunner() {
    EndSession();
}

// Commands reach the game through here, so one that needs it after it has quit fails with this
// message instead of following a null pointer.
GameSession& ScenarioRunner::session() {
    if (!session_) throw ScenarioError("the game is not running (it has quit; use `restart`)");
    return *session_;
}

void ScenarioRunner::StartSession(bool fresh) {
    auto audio = std::make_unique<engine::HeadlessAudio>();
    // The session takes ownership of the audio below; this plain pointer stays so that sounds can
    // be collected, and lasts as long as the session.
    audio_ = audio.get();
    SessionOptions so;
    so.saveDir = options_.saveDir;
    so.seed = options_.seed;
    so.headless = true;
    so.fresh = fresh;
    so.startAtTitle = startAtTitle_;
    // The clock stays the runner's and the session gets its address, so shifts made by `clock`
    // carry over a `restart`.
    owned_ = std::make_unique<GameSession>(so, std::make_unique<engine::HeadlessRenderer>(), std::move(audio),
                                           &deviceClock_);
    // Kept apart from the owning pointer because DumpOf() sets session_ to a game that the runner
    // does not own.
    session_ = owned_.get();
    session_->Start();
}

// The order matters: Quit() comes first, then the save result and the last sounds are taken while
// the session still exists, and the pointers are cleared as it is destroyed. A call with no
// session returns at once.
void ScenarioRunner::EndSession() {
    if (!session_) return;
    session_->Quit();
    // Kept in the runner because RunText() asks for it when the session is gone. Each ended
    // session overwrites it, so after a restart the last one counts.
    lastSaveFailure_ = session_->SaveFailure();
    if (audio_) {
        auto more = audio_->TakePlayed();
        sounds_.insert(sounds_.end(), more.begin(), more.end());
    }
    session_ = nullptr;
    owned_.reset();
    audio_ = nullptr;
}

// Runs up to n frames; 0 runs none. When the game quits by itself the rest is dropped without an
// error, and the next command that needs the game fails in session().
void ScenarioRunner::AdvanceFrames(long long n) {
    for (long long i = 0; i < n; ++i) {
        // Tested before each frame, so a signal during a long `wait` does not have to sit out the
        // remaining frames.
        if (StopSignal()) throw StopRequested{};
        session().Frame(kFrame);
        if (session_->engine().quitRequested()) {
            // The game asked to close (the back key on the first scene, say).
            EndSession();
            return;
        }
    }
}

// Builds the state as one JSON object. Sounds and errors pile up in the runner between dumps, and
// `consume` decides whether they are cleared afterwards: `dump` clears them, while `expect` leaves
// them, so looking does not change what the next dump reports.
nlohmann::json ScenarioRunner::Dump(bool consume) {
    nlohmann::json j = nlohmann::json::object();
    if (audio_) {
        auto more = audio_->TakePlayed();
        sounds_.insert(sounds_.end(), more.begin(), more.end());
    }
    auto errs = engine::TakeLoggedErrors();
    errors_.insert(errors_.end(), errs.begin(), errs.end());

    if (session_) {
        auto& e = session_->engine();
        // Rounded to a millionth of a second, so a time of one sixtieth is written 0.016667.
        j["time"] = std::round(e.time() * 1e6) / 1e6;
        j["frame"] = e.clock().frame;
        j["scene"] = e.scene() ? e.scene()->name() : "";
        j["music"] = audio_ ? audio_->CurrentLoop() : "";
    } else {
        // The same members are there with and without a game, so a script can still name them
        // after `quit`.
        j["time"] = nullptr;
        j["frame"] = nullptr;
        j["scene"] = "";
        j["music"] = "";
    }
    j["running"] = session_ != nullptr;
    nlohmann::json sounds = nlohmann::json::array();
    // Looping sounds are left out, as `music` names the current loop, and so are sounds played at
    // volume 0.
    for (auto& s : sounds_)
        if (!s.loop && s.volume > 0) sounds.push_back(s.name);
    j["sounds"] = sounds;
    j["log_errors"] = errors_;
    // These run after the runner's own members are set and are told about `consume`, so a member
    // that collects events can clear them in step with the lists below.
    for (auto& m : dumpMembers_) m(*this, j, consume);
    if (consume) {
        sounds_.clear();
        errors_.clear();
    }
    return j;
}

// Dumps a game that someone else owns, through a temporary runner that borrows it. The runner has
// no hold on that game's audio, so `music` and `sounds` stay empty here.
nlohmann::json ScenarioRunner::DumpOf(GameSession& session) {
    ScenarioRunner looking(RunnerOptions{});
    looking.session_ = &session;
    nlohmann::json j = looking.Dump(false);
    looking.session_ = nullptr;  // not its own: nothing to end
    return j;
}

// An entry holds the fewest and most arguments, the usage for messages, a check that needs no
// game, and the action. Validate() has passed the arguments before an action sees them. The
// pointer and key commands here run a frame after queueing, so the game has taken the input before
// the next line of the script.
void ScenarioRunner::RegisterCore() {
    auto frames = [](ScenarioRunner& r, const Args& a) {
        r.AdvanceFrames(static_cast<long long>(std::llround(*Number(a[0]))));
    };
    AddCommand("wait", {1, 1, "wait SECONDS", Numbers(kSeconds), [](ScenarioRunner& r, const Args& a) {
                            // Rounds to the nearest frame, so a quotient that falls a hair under a
                            // whole number loses no frame: 2.5 seconds are 150 frames. A wait
                            // shorter than half a frame, such as 0.005, runs none.
                            r.AdvanceFrames(static_cast<long long>(std::llround(*Number(a[0]) / kFrame)));
                        }});
    AddCommand("frames", {1, 1, "frames N", Numbers(kFrameCount), frames});
    // Leaves the pointer down, so that `press`, some `move` lines and `release` make a drag.
    AddCommand("press", {2, 2, "press X Y", Numbers(kCoordinate), [](ScenarioRunner& r, const Args& a) {
                             r.session().engine().input().QueuePointerDown(ScreenOf(r, a));
                             r.AdvanceFrames(1);
                         }});
    AddCommand("move", {2, 2, "move X Y", Numbers(kCoordinate), [](ScenarioRunner& r, const Args& a) {
                            r.session().engine().input().QueuePointerMove(ScreenOf(r, a));
                            r.AdvanceFrames(1);
                        }});
    AddCommand("release", {0, 0, "release", nullptr, [](ScenarioRunner& r, const Args&) {
                               auto& in = r.session().engine().input();
                               // Lets go where the pointer was last, so a drag ends at its last
                               // `move`.
                               in.QueuePointerUp(in.pointerScreen());
                               r.AdvanceFrames(1);
                           }});
    AddCommand("tap", {2, 2, "tap X Y", Numbers(kCoordinate), [](ScenarioRunner& r, const Args& a) {
                           auto& in = r.session().engine().input();
                           in.QueuePointerDown(ScreenOf(r, a));
                           // The frame in between lets the game see the pointer down before it
                           // goes up. The position is then worked out again through the camera as
                           // it stands after that frame.
                           r.AdvanceFrames(1);
                           in.QueuePointerUp(ScreenOf(r, a));
                           r.AdvanceFrames(1);
                       }});
    AddCommand("key", {1, 1, "key space|back|backspace|delete|left|right|home|end",
                       [](const Args& a) -> std::optional<std::string> {
                           if (!KeyNamed(a[0])) return "unknown key '" + a[0] + "'";
                           return std::nullopt;
                       },
                       [](ScenarioRunner& r, const Args& a) {
                           r.session().engine().input().QueueKeyDown(*KeyNamed(a[0]));
                           r.AdvanceFrames(1);
                       }});
    AddCommand("type", {1, 1, "type TEXT", nullptr, [](ScenarioRunner& r, const Args& a) {
                            engine::Input& in = r.session().engine().input();
                            engine::GameObject* focused = in.focused();
                            // Stops a script whose tap missed the field at this line, rather than
                            // at some later expectation. `input text` makes no such test.
                            if (!focused || !focused->GetComponent<engine::InputField>())
                                throw ScenarioError("no text field has the keyboard");
                            in.QueueText(a[0]);
                            r.AdvanceFrames(1);
                        }});
    AddCommand("pause",
               {0, 0, "pause", nullptr, [](ScenarioRunner& r, const Args&) { r.session().Pause(true); }});
    AddCommand("resume",
               {0, 0, "resume", nullptr, [](ScenarioRunner& r, const Args&) { r.session().Pause(false); }});
    AddCommand("quit", {0, 0, "quit", nullptr, [](ScenarioRunner& r, const Args&) {
                            // Called for its exception: `quit` in a game that has already quit is
                            // an error, while EndSession() alone would pass over it.
                            r.session();
                            r.EndSession();
                        }});
    AddCommand("restart", {0, 0, "restart", nullptr, [](ScenarioRunner& r, const Args&) {
                               // Ended first, so the old session has quit before the new one opens
                               // the same save directory. It also works when the game has already
                               // quit.
                               r.EndSession();
                               r.StartSession();
                           }});
    AddCommand("clock",
               {1, 2, "clock +S | clock -S | clock zone SECONDS",
                [](const Args& a) -> std::optional<std::string> {
                    if (a[0] == "zone") {
                        if (a.size() != 2) return "expected `clock zone SECONDS`";
                        return CheckNumber(a[1], kZoneOffset);
                    }
                    if (a.size() != 1) return "expected +SECONDS or -SECONDS";
                    // The sign is required, so `clock 60` is refused. It is cut off before the
                    // range check, which thus limits the distance in both directions; a second
                    // sign, as in +-5, leaves a value below 0 and fails there.
                    if (a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') || !Number(a[0].substr(1)))
                        return "expected +SECONDS or -SECONDS, got '" + a[0] + "'";
                    return CheckNumber(a[0].substr(1), kClockShift);
                },
                [](ScenarioRunner& r, const Args& a) {
                    if (a[0] == "zone") {
                        r.deviceClock_.SetLocalUtcOffset(static_cast<int>(*Number(a[1])));
                        return;
                    }
                    // Read with its sign this time: -60 sets the clock back a minute. No frame
                    // runs, so the game notices in the next one.
                    r.deviceClock_.Shift(*Number(a[0]));
                }});
    AddCommand("dump", {0, 1, "dump [FILE]", nullptr, [](ScenarioRunner& r, const Args& a) {
                            const std::string text = Json(r.Dump(true));
                            // The command's own FILE wins over the one from the options; with
                            // neither, the dump goes to standard output.
                            const std::string file = a.empty() ? r.options_.dumpFile : a[0];
                            if (file.empty()) {
                                std::cout << text << std::endl;
                                return;
                            }
                            std::ofstream out(file);
                            out << text << '\n';
                            // One test after the writes covers a file that did not open as well,
                            // since writing to a failed stream does nothing. Opening the file
                            // empties it, so it holds the latest dump alone.
                            if (!out) throw ScenarioError("cannot write the dump to '" + file + "'");
                        }});
    AddCommand("expect", {2, 3, "expect PATH OP VALUE | expect PATH empty",
                          [](const Args& a) -> std::optional<std::string> {
                              if (a.size() == 2) {
                                  if (a[1] == "empty") return std::nullopt;
                                  return "expected `empty` or OP VALUE after '" + a[0] + "'";
                              }
                              static const std::vector<std::string> ops = {
                                  "==", "!=", ">", ">=", "<", "<=", "~=", "contains", "length"};
                              if (std::find(ops.begin(), ops.end(), a[1]) == ops.end())
                                  return "unknown comparison '" + a[1] + "'";
                              // A count compares with a count: 4.9 places are not four.
                              if (a[1] == "length") return CheckNumber(a[2], kLength);
                              return std::nullopt;
                          },
                          [](ScenarioRunner& r, const Args& a) {
                              nlohmann::json state = r.Dump(false);
                              const nlohmann::json* have = Lookup(state, a[0]);
                              const bool wantEmpty = a.size() == 2;
                              const nlohmann::json want = wantEmpty ? nlohmann::json() : Literal(a[2]);
                              // A path that is not in the dump fails with every comparison, `!=`
                              // and `empty` included, so a misspelt member cannot pass.
                              if (!have || !(wantEmpty ? IsEmpty(*have) : Compare(*have, a[1], want))) {
                                  std::ostringstream msg;
                                  msg << "expectation failed: " << a[0] << " "
                                      << (wantEmpty ? std::string("empty") : a[1] + " " + Json(want))
                                      << ", but it is " << (have ? Json(*have) : std::string("missing"));
                                  throw ExpectationFailed(msg.str());
                              }
                          }});
}

void ScenarioRunner::RegisterInput() {
    // The run's settings: applied before the game starts (ApplyHeader), nothing to do in play.
    const auto settled = [](ScenarioRunner&, const Args&) {};
    AddCommand("seed", {1, 1, "seed N", Numbers(kSeed), settled});
    AddCommand("device-clock", {2, 2, "device-clock MILLIS ZONE_OFFSET",
                                [](const Args& a) -> std::optional<std::string> {
                                    if (auto bad = CheckNumber(a[0], kUnixMillis)) return bad;
                                    return CheckNumber(a[1], kZoneOffset);
                                },
                                settled});
    AddCommand("start", {1, 1, "start title | start home",
                         [](const Args& a) -> std::optional<std::string> {
                             if (a[0] == "title" || a[0] == "home") return std::nullopt;
                             return "expected `title` or `home`, got '" + a[0] + "'";
                         },
                         settled});

    // What a window's player did, as the game took it: queued for the next frame, which `frames`
    // or `moves` runs. Coordinates are the canvas's (1280 x 720, y down).
    AddCommand(
        "input",
        {2, 4, "input down|move|up X Y | input key NAME | input text TEXT | input wheel X Y NOTCHES",
         [](const Args& a) -> std::optional<std::string> {
             const std::string& what = a[0];
             if (what == "down" || what == "move" || what == "up") {
                 if (a.size() != 3) return "expected `input " + what + " X Y`";
                 for (size_t i = 1; i < 3; ++i)
                     if (auto bad = CheckNumber(a[i], kCanvasCoordinate)) return bad;
                 return std::nullopt;
             }
             if (what == "key") {
                 if (a.size() != 2) return "expected `input key NAME`";
                 if (!KeyNamed(a[1])) return "unknown key '" + a[1] + "'";
                 return std::nullopt;
             }
             if (what == "text") {
                 if (a.size() != 2) return "expected `input text TEXT`";
                 return std::nullopt;
             }
             if (what == "wheel") {
                 if (a.size() != 4) return "expected `input wheel X Y NOTCHES`";
                 for (size_t i = 1; i < 3; ++i)
                     if (auto bad = CheckNumber(a[i], kCanvasCoordinate)) return bad;
                 return CheckNumber(a[3], kNotches);
             }
             return "unknown input '" + what + "'";
         },
         [](ScenarioRunner& r, const Args& a) {
             // Unlike `press` or `key`, this runs no frame, so several `input` lines in a row
             // reach the game in the same one.
             engine::Input& in = r.session().engine().input();
             const std::string& what = a[0];
             // Called just for the pointer kinds and the wheel, whose next two arguments the check
             // has found to be numbers; for `key` and `text` there is no a[2].
             auto at = [&] {
                 return engine::Vec2{static_cast<float>(*Number(a[1])), static_cast<float>(*Number(a[2]))};
             };
             if (what == "down") in.QueuePointerDown(at());
             if (what == "move") in.QueuePointerMove(at());
             if (what == "up") in.QueuePointerUp(at());
             if (what == "key") in.QueueKeyDown(*KeyNamed(a[1]));
             if (what == "text") in.QueueText(a[1]);
             if (what == "wheel") in.QueueWheel(at(), static_cast<float>(*Number(a[3])));
         }});
    AddCommand("moves",
               {2, 2 * kMaxMoves, "moves X Y [X Y]...",
                [](const Args& a) -> std::optional<std::string> {
                    if (a.size() % 2 != 0) return "expected pairs of X Y";
                    // Builds the one-range check for this call and applies it to all the words, X
                    // and Y having the same limits.
                    return Numbers(kCanvasCoordinate)(a);
                },
                [](ScenarioRunner& r, const Args& a) {
                    for (size_t i = 0; i + 1 < a.size(); i += 2) {
                        r.session().engine().input().QueuePointerMove(
                            {static_cast<float>(*Number(a[i])), static_cast<float>(*Number(a[i + 1]))});
                        r.AdvanceFrames(1);
                        // A move may make the game quit. The rest of the line is then dropped
                        // quietly, where session() in the next round would throw.
                        if (!r.running()) return;
                    }
                }});
}

// Takes over the settings at the top of a script that Validate() has passed, and returns a
// complaint or an empty text. It has to run before StartSession(), which reads the seed and the
// starting scene.
std::string ScenarioRunner::ApplyHeader(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (!IsHeaderCommand(s.name)) break;
        const std::string where = "line " + std::to_string(s.line) + " (" + s.name + "): ";
        if (s.name == "seed") {
            const auto seed = static_cast<std::uint32_t>(*Number(s.args[0]));
            // A recording plays with its own seed; another one given as well is a mistake.
            if (options_.seed != 0 && options_.seed != seed)
                return where + "the script plays with seed " + s.args[0] + ", and --seed " +
                       std::to_string(options_.seed) + " says otherwise";
            options_.seed = seed;
        } else if (s.name == "device-clock") {
            // Replaces the clock's time and zone while no game is running, so the session starts
            // with them.
            deviceClock_ = engine::SteppedDeviceClock(static_cast<std::int64_t>(*Number(s.args[0])),
                                                      static_cast<int>(*Number(s.args[1])));
        } else if (s.name == "start") {
            startAtTitle_ = s.args[0] == "title";
        }
    }
    return "";
}

// Returns the first problem found, or an empty text. The passes build on each other: the first
// settles names, argument counts and forms, so the later ones can read arguments without repeating
// those tests.
std::string ScenarioRunner::Validate(const std::vector<Step>& steps) const {
    for (const Step& s : steps) {
        auto it = commands_.find(s.name);
        std::string where = "line " + std::to_string(s.line) + " (" + s.name + "): ";
        if (it == commands_.end())
            return "line " + std::to_string(s.line) + ": unknown command '" + s.name + "'";
        const Command& c = it->second;
        const int n = static_cast<int>(s.args.size());
        if (n < c.minArgs || n > c.maxArgs) return where + "expected `" + c.usage + "`";
        if (c.check)
            if (auto err = c.check(s.args)) return where + *err + " (usage: `" + c.usage + "`)";
    }
    // The settings of the run come first, each once, before anything is played.
    bool played = false;
    std::set<std::string> set;
    for (const Step& s : steps) {
        if (!IsHeaderCommand(s.name)) {
            played = true;
            continue;
        }
        const std::string where = "line " + std::to_string(s.line) + " (" + s.name + "): ";
        if (played)
            return where + "`" + s.name + "` sets up the run: it goes before every command that plays";
        // insert() reports false for a name that is already in the set, which is how a second
        // `seed` line is caught.
        if (!set.insert(s.name).second) return where + "the run is set up so once";
    }
    // The device clock's shifts add up over the whole run (a restart keeps them): the clock stays
    // within a century of now, which every stored time can hold.
    double shift = 0;
    // `clock +3000000000` followed by `clock +200000000` passes the range check line by line, but
    // the sum of 3,200,000,000 is over 3,155,760,000 and the second line is refused. `clock zone`
    // has two arguments and does not count.
    for (const Step& s : steps) {
        if (s.name != "clock" || s.args.size() != 1) continue;
        shift += Number(s.args[0]).value_or(0);  // every step's own form is checked by now
        if (std::fabs(shift) > kClockShift.high)
            return "line " + std::to_string(s.line) + " (clock): the clock would stand more than " +
                   Plain(kClockShift.high) + " seconds from now";
    }
    return "";
}

// Runs a single command outside a script. It is checked alone, so the limit on added-up clock
// shifts covers this one step. Problems go to the caller as exceptions, since the exit statuses
// belong to RunText().
void ScenarioRunner::Do(const Args& words) {
    if (words.empty()) throw ScenarioError("no command");
    const Step step{line_, words[0], Args(words.begin() + 1, words.end())};
    if (IsHeaderCommand(step.name)) throw ScenarioError("`" + step.name + "` sets up a run before it starts");
    if (std::string err = Validate({step}); !err.empty()) throw ScenarioError(err);
    commands_.at(step.name).run(*this, step.args);
}

int ScenarioRunner::Run() {
    const engine::FileRead read = engine::ReadWholeFile(options_.script, kMaxScriptBytes);
    if (!read.ok()) {
        std::cerr << "mergelings: cannot read the script '" << options_.script << "': it " << read.reason
                  << "\n";
        return kExitBadCommand;
    }
    return RunText(read.bytes);
}

std::string ScenarioRunner::ReadSteps(const std::string& text, std::vector<Step>& steps) const {
    // A byte-order mark at the start is how some editors say UTF-8.
    std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string raw;
    int n = 0;
    while (std::getline(lines, raw)) {
        ++n;
        // Positions count from 0 and the message counts bytes from 1, hence the + 1.
        if (const size_t bad = engine::utf8::FirstInvalid(raw); bad != std::string::npos) {
            return "line " + std::to_string(n) + ": byte " + std::to_string(bad + 1) +
                   " is not UTF-8 (scripts are UTF-8 text)";
        }
        std::vector<bool> quoted;
        auto words = SplitScriptLine(raw, &quoted);
        // Blank lines and comments make no step but have been counted, so the numbers in messages
        // match the file.
        if (words.empty()) continue;
        // A quoted expected value is a text, even when it reads as a number ("200").
        if (words[0] == "expect" && words.size() == 4 && quoted[3])
            words[3] = nlohmann::json(words[3]).dump();
        steps.push_back({n, words[0], Args(words.begin() + 1, words.end())});
    }
    // A word quoted in the problem may hold control bytes (a carriage return inside quotes).
    return engine::OneLine(Validate(steps));
}

// Reads and checks as RunText() does, but drops the steps and starts no game.
std::string ScenarioRunner::CheckText(const std::string& text) const {
    std::vector<Step> steps;
    return ReadSteps(text, steps);
}

// Plays a whole script and returns the exit status. The game starts once every line has been
// checked, so a mistake in the last line is reported before anything is played or saved.
int ScenarioRunner::RunText(const std::string& text) {
    std::vector<Step> steps;
    if (std::string err = ReadSteps(text, steps); !err.empty()) {
        std::cerr << "mergelings: " << options_.script << ": " << err << "\n";
        return kExitBadCommand;
    }
    if (std::string err = ApplyHeader(steps); !err.empty()) {
        std::cerr << "mergelings: " << options_.script << ": " << err << "\n";
        return kExitBadCommand;
    }
    try {
        StartSession(options_.fresh);
    } catch (const SessionError& e) {
        std::cerr << "mergelings: " << e.what() << "\n";
        return e.status;
    }
    for (const Step& s : steps) {
        // Kept for Do(), which gives this line in its messages.
        line_ = s.line;
        try {
            // AdvanceFrames() tests this as well, but steps such as `pause` or `expect` run no
            // frame.
            if (StopSignal()) throw StopRequested{};
            commands_.at(s.name).run(*this, s.args);
        } catch (const StopRequested&) {
            // Asked to stop from outside: the game ends as a quit ends it, saved and stamped.
            EndSession();
            std::cerr << "mergelings: " << options_.script << ": stopped by signal " << StopSignal()
                      << " at line " << s.line << "; the game quit and saved\n";
            return StoppedStatus(StopSignal());
        } catch (const SessionError& e) {
            std::cerr << "mergelings: " << options_.script << ": line " << s.line << " (" << s.name
                      << "): " << engine::OneLine(e.what()) << "\n";
            return e.status;
        } catch (const ExpectationFailed& e) {
            std::cerr << "mergelings: " << options_.script << ": line " << s.line << ": "
                      << engine::OneLine(e.what()) << "\n";
            // An unmet expectation still ends the game with a normal quit, after the message, and
            // gives status 1. The handler below is for commands that could not be carried out: it
            // abandons the session and gives 2. It must stay last, as it would otherwise take the
            // more specific exceptions too.
            EndSession();
            return 1;
        } catch (const std::exception& e) {
            std::cerr << "mergelings: " << options_.script << ": line " << s.line << " (" << s.name
                      << "): " << engine::OneLine(e.what()) << "\n";
            if (session_) session_->Abandon();  // stop here: no quit, nothing more saved
            // Cleared so that the destructor's EndSession() finds no session and does not quit the
            // abandoned one after all.
            session_ = nullptr;
            owned_.reset();
            return 2;
        }
    }
    // Does nothing if the script or the game has already quit; the save result of that quit is
    // then the one tested next.
    EndSession();
    // Every step passed, but the run still fails if the last session could not save when it quit.
    if (lastSaveFailure_) {
        std::cerr << "mergelings: " << options_.script << ": " << NotSavedMessage(*lastSaveFailure_) << "\n";
        return kExitNotSaved;
    }
    return 0;
}

}  // namespace app
