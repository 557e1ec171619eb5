#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"

namespace app {

class GameSession;

// Writes a window session down as a scenario that plays the same game headless: its seed, the
// device clock it started from, every input the game took at the frame it took it, the frames in
// between, the app going to the background and back, and the device clock's catching up with the
// machine. At the end, `expect` lines of the last state, so that a replay checks itself. Each
// line is written as it happens, so that a recording outlives a game that crashed.
class SessionRecorder {
  public:
    struct Start {
        std::uint32_t seed = 0;
        std::int64_t clockMillis = 0;  // the device clock at the start
        int zoneOffset = 0;
        bool fresh = false;      // the save folder was started afresh
        std::string saveFolder;  // the save it started from
        std::string saveCopy;    // where a copy of it was kept (empty: fresh)
        bool debugKey = false;   // the space key's free box is on in this game
    };

    // Opens `file`; ok() tells whether it could.
    SessionRecorder(const std::string& file, const Start& start);
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Just before a frame of the game runs: what it is about to take.
    void BeforeFrame(const engine::Input& input);
    // Between frames.
    void Paused(bool paused);
    void ClockShifted(std::int64_t millis);
    void ZoneChanged(int offset);
    // The last frame has run: the state it left, as checks, and the quit.
    void Finish(GameSession& session);

    // Frames the recording has accounted for so far.
    long long frames() const { return frames_; }

  private:
    void Line(const std::string& text);
    void FlushFrames();
    void FlushMoves();

    std::ofstream out_;
    bool ok_ = false;
    std::string error_;
    bool debugKey_ = false;
    bool held_ = false;                // a press is down, as the queued inputs say
    long long idle_ = 0;               // frames run since the last line, none of them written yet
    std::vector<engine::Vec2> moves_;  // frames of a drag, one move each, not written yet
    long long frames_ = 0;
    bool finished_ = false;
};

}  // namespace app
