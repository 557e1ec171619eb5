// The game as a player starts it (`mergelings --save-dir DIR`), for the start-up benchmark
// (bench/window_startup.cpp): the same window loop, which prints "first-frame-ns N" (the steady
// clock as the first frame has been shown) and quits there. A program of the benchmark's own, so
// that the player's game carries no such option.
//
//     mergelings-first-frame [--save-dir DIR]
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "app/stop_signals.hpp"
#include "app/window_main.hpp"

namespace {

class FirstFrame : public app::WindowObserver {
  public:
    std::optional<int> AfterPresent(engine::Engine&) override {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::cout << "first-frame-ns " << ns.count() << std::endl;
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    app::CatchStopSignals();
    app::WindowOptions options;
    const std::string usage = "usage: mergelings-first-frame [--save-dir DIR]\n";
    if (argc == 3 && std::string(argv[1]) == "--save-dir") {
        options.saveDir = argv[2];
    } else if (argc != 1) {
        std::cerr << usage;
        return 2;
    }
    FirstFrame timer;
    options.observer = &timer;
    return app::RunWindow(options);
}
