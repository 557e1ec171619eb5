#include "app/session_recorder.hpp"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/game_session.hpp"
#include "app/scenario_runner.hpp"

namespace app {
namespace {

// Idle frames are written down at least this often, so that the recording shows how far the
// game has got while nothing happens (a test that drives the window waits on it).
constexpr long long kIdleLine = 60;
// A drag's frames, one pointer move each, go into `moves` lines of at most this many.
constexpr size_t kMovesLine = 30;

// Exactly the number the game took: nine digits bring a float back to itself.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

std::string At(engine::Vec2 p) {
    return Number(p.x) + " " + Number(p.y);
}

const char* KeyName(engine::Key key) {
    switch (key) {
        case engine::Key::Space:
            return "space";
        case engine::Key::Back:
            return "back";
        case engine::Key::Backspace:
            return "backspace";
        case engine::Key::Delete:
            return "delete";
        case engine::Key::Left:
            return "left";
        case engine::Key::Right:
            return "right";
        case engine::Key::Home:
            return "home";
        case engine::Key::End:
            return "end";
        case engine::Key::F11:
            return nullptr;  // the window's own (full screen), never the game's
    }
    return nullptr;
}

// A typed text as one quoted word: a script cannot hold a double quote or a line break in one,
// and the game's one text field (an amount) takes neither.
std::string Quoted(const std::string& text) {
    std::string word = "\"";
    for (char c : text)
        if (c != '"' && c != '\n' && c != '\r') word += c;
    return word + "\"";
}

// A member of the dump as an `expect` line: texts quoted (a quoted value is a text), the rest as
// the dump writes it.
std::string Expect(const std::string& path, const nlohmann::json& value) {
    return "expect " + path + " == " + (value.is_string() ? Quoted(value.get<std::string>()) : value.dump());
}

std::string Utc(std::int64_t millis) {
    const std::time_t t = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

SessionRecorder::SessionRecorder(const std::string& file, const Start& start) : debugKey_(start.debugKey) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error_ = "cannot write the recording to '" + file + "'";
        return;
    }
    ok_ = true;
    Line("# A window session of Mergelings, recorded " + Utc(start.clockMillis) + ".");
    if (start.fresh) {
        Line("# It started from a fresh save. Replay it with");
        Line("#   mergelings --headless --script THIS_FILE --save-dir SOME_EMPTY_FOLDER --fresh");
    } else {
        Line("# It started from the save in " + start.saveFolder + ", a copy of which is kept in");
        Line("# " + start.saveCopy + ". Replay it on a copy of that copy:");
        Line("#   cp -r '" + start.saveCopy + "' /tmp/replay");
        Line("#   mergelings --headless --script THIS_FILE --save-dir /tmp/replay");
    }
    Line("# The game's data must be the same as when it was recorded; the expect lines at the end check");
    Line("# that the replay came to the same state.");
    Line("seed " + std::to_string(start.seed));
    Line("device-clock " + std::to_string(start.clockMillis) + " " + std::to_string(start.zoneOffset));
    Line("start title");
}

void SessionRecorder::Line(const std::string& text) {
    if (!ok_) return;
    out_ << text << '\n';
    out_.flush();
}

void SessionRecorder::FlushFrames() {
    if (idle_ == 0) return;
    Line("frames " + std::to_string(idle_));
    idle_ = 0;
}

void SessionRecorder::FlushMoves() {
    if (moves_.empty()) return;
    std::string line = "moves";
    for (const engine::Vec2& p : moves_) line += " " + At(p);
    moves_.clear();
    Line(line);
}

void SessionRecorder::BeforeFrame(const engine::Input& input) {
    if (finished_) return;
    ++frames_;
    std::vector<std::string> lines;
    int moves = 0;
    engine::Vec2 lastMove;
    for (const engine::Input::QueuedPointer& q : input.queuedPointer()) {
        switch (q.kind) {
            case engine::Input::PointerKind::Down:
                lines.push_back("input down " + At(q.screen));
                held_ = true;
                break;
            case engine::Input::PointerKind::Move:
                // A move with nothing held changes nothing the game keeps.
                if (!held_) break;
                lines.push_back("input move " + At(q.screen));
                lastMove = q.screen;
                ++moves;
                break;
            case engine::Input::PointerKind::Up:
                lines.push_back("input up " + At(q.screen));
                held_ = false;
                break;
        }
    }
    for (engine::Key key : input.queuedKeys()) {
        // The free box of the space key is a developer's aid: a game without it never took the key.
        if (key == engine::Key::Space && !debugKey_) continue;
        if (const char* name = KeyName(key)) lines.push_back(std::string("input key ") + name);
    }
    if (!input.queuedText().empty()) lines.push_back("input text " + Quoted(input.queuedText()));
    if (input.queuedWheel() != 0)
        lines.push_back("input wheel " + At(input.queuedWheelAt()) + " " + Number(input.queuedWheel()));

    if (lines.empty()) {
        FlushMoves();
        if (++idle_ >= kIdleLine) FlushFrames();
        return;
    }
    if (lines.size() == 1 && moves == 1) {
        // A frame of a drag: `moves` runs the frame itself.
        FlushFrames();
        moves_.push_back(lastMove);
        if (moves_.size() >= kMovesLine) FlushMoves();
        return;
    }
    FlushMoves();
    FlushFrames();
    for (const std::string& line : lines) Line(line);
    idle_ = 1;  // this frame, which takes them
}

void SessionRecorder::Paused(bool paused) {
    if (finished_) return;
    FlushMoves();
    FlushFrames();
    Line(paused ? "pause" : "resume");
}

void SessionRecorder::ClockShifted(std::int64_t millis) {
    if (finished_ || millis == 0) return;
    FlushMoves();
    FlushFrames();
    char text[48];
    std::snprintf(text, sizeof text, "clock %+.3f", static_cast<double>(millis) / 1000.0);
    Line(text);
}

void SessionRecorder::ZoneChanged(int offset) {
    if (finished_) return;
    FlushMoves();
    FlushFrames();
    Line("clock zone " + std::to_string(offset));
}

void SessionRecorder::Finish(GameSession& session) {
    if (finished_) return;
    finished_ = true;
    FlushMoves();
    FlushFrames();
    const nlohmann::json state = ScenarioRunner::DumpOf(session);
    Line("# The state the session ended in.");
    for (const char* path : {"coins", "rubies"})
        if (state.contains(path)) Line(Expect(path, state[path]));
    if (state.contains("level") && state["level"].is_object())
        Line(Expect("level.level", state["level"]["level"]));
    if (state.contains("progress") && state["progress"].is_object())
        Line(Expect("progress.num_of_places", state["progress"]["num_of_places"]));
    if (state.contains("slots") && state["slots"].is_object()) {
        Line(Expect("slots.count", state["slots"]["count"]));
        Line(Expect("slots.taken", state["slots"]["taken"]));
    }
    // The board as it is saved: what stands on each place.
    if (state.contains("board") && state["board"].is_array()) {
        const nlohmann::json& board = state["board"];
        Line("expect board length " + std::to_string(board.size()));
        for (size_t i = 0; i < board.size(); ++i) {
            const std::string at = "board." + std::to_string(i);
            const nlohmann::json& place = board[i];
            if (place.contains("monster")) {
                for (const char* member : {"monster", "tier", "flying"})
                    Line(Expect(at + "." + member, place[member]));
            } else if (place.contains("box")) {
                for (const char* member : {"box", "opened"}) Line(Expect(at + "." + member, place[member]));
            } else {
                Line("expect " + at + " empty");
            }
        }
    }
    if (state.contains("board_text") && state["board_text"].is_string())
        Line("# The board as saved: " + state["board_text"].get<std::string>());
    Line("quit");
}

}  // namespace app
