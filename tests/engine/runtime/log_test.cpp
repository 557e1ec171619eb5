/*
 * Checks that logged errors are remembered whatever the console's level, and that a capture hears
 * every level just while it lives.
 */
#include "engine/runtime/log.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.hpp"

namespace {

using Lines = std::vector<std::string>;

TEST(EngineLog, ErrorsAreRememberedHoweverQuietTheConsoleIs) {
    // Empties the memory first, since errors logged by earlier tests in the same process would be
    // in it.
    engine::TakeLoggedErrors();
    engine::SetLogLevel("off");
    engine::Log().warn("only a warning");
    engine::Log().error("first");
    // Goes through spdlog's default logger, which must lead to the same memory as the engine's
    // own.
    spdlog::error("second, from a library's plain call");
    engine::SetLogLevel("info");
    EXPECT_EQ(engine::TakeLoggedErrors(), (Lines{"first", "second, from a library's plain call"}));
    EXPECT_EQ(engine::TakeLoggedErrors(), Lines{}) << "taken once";
}

TEST(EngineLog, ACaptureHearsEveryLevelWhileAttachedAndTheErrorMemoryStillHearsErrors) {
    engine::TakeLoggedErrors();
    {
        // Attached by its constructor and detached at the end of the block.
        testing_support::LogCapture capture;
        engine::Log().debug("chatty");
        engine::Log().error("broken");
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].level, spdlog::level::debug);
        EXPECT_EQ(capture.Text(), "chatty\nbroken\n");
    }
    EXPECT_EQ(engine::TakeLoggedErrors(), Lines{"broken"});
    // Detached, debug lines are filtered out before anyone formats them again.
    EXPECT_FALSE(engine::Log().should_log(spdlog::level::debug));
}

}  // namespace
