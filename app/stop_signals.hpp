#pragma once

namespace app {

// SIGTERM (a desktop logging out), SIGHUP (a terminal closed) and SIGINT (Ctrl+C) ask the game to
// stop: the frame loops see it and end the game as a quit does, saved and stamped. A second signal
// of the same kind ends the process at once, for a game that does not stop.
void CatchStopSignals();

// From now on a stop signal ends the process at once, as if it had never been caught: for a game
// that never started (it waits on a message window), with nothing to save.
void StopSignalsEndAtOnce();

// The signal that asked the game to stop, or 0.
int StopSignal();

// The exit status of a headless run that a signal stopped: 128 + the signal, as shells report it.
inline int StoppedStatus(int signal) {
    return 128 + signal;
}

}  // namespace app
