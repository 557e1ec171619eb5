// The window tour of the window tests (tests/app/window_shot_test.cpp), a program of its own so
// that the player's game carries none of it: the real game in its window, played by the player's
// own loop, which the tour watches and drives frame by frame.
//
//     mergelings-window-tour FILE [--save-dir DIR] [--seed N]
//
// keeps the pictures as FILE and beside it and reports them on standard output (WindowTour).
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/game_session.hpp"
#include "app/stop_signals.hpp"
#include "app/window_main.hpp"
#include "tests/window_tour/window_tour.hpp"

namespace {

// The tour starts once the game's window is open.
class TourObserver : public app::WindowObserver {
  public:
    explicit TourObserver(std::string file) : file_(std::move(file)) {}
    void Started(platform::SdlWindow& window, app::GameSession& session) override {
        tour_.emplace(file_, window, session.adNetwork());
    }
    std::optional<int> AfterFrame(engine::Engine& e) override { return tour_->AfterFrame(e); }
    // The tour photographs the frames it steps.
    bool DrawsEveryStep() const override { return true; }

  private:
    std::string file_;
    std::optional<window_tour::WindowTour> tour_;
};

}  // namespace

int main(int argc, char** argv) {
    app::CatchStopSignals();
    CLI::App cli("The window tests' tour of the game's screens.", "mergelings-window-tour");
    std::string file, saveDir;
    std::uint32_t seed = 0;
    cli.add_option("FILE", file, "The first picture (BMP); the others are kept beside it")->required();
    cli.add_option("--save-dir", saveDir, "Keep the saved game in DIR")->type_name("DIR");
    cli.add_option("--seed", seed, "Seed the game's randomness")->type_name("N");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "mergelings-window-tour: " << e.what() << "\n" << cli.help();
        return app::kExitBadCommand;
    }
    TourObserver tour(file);
    app::WindowOptions options;
    options.saveDir = saveDir;
    options.seed = seed;
    options.observer = &tour;
    return app::RunWindow(options);
}
