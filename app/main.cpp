#include <csignal>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/stop_signals.hpp"

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) makes a save fail, which the game reports, instead of ending
    // the process on the spot with everything since the last save.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the window's library starts: it leaves handlers alone that are already there.
    app::CatchStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunCommandLine(args);
}
