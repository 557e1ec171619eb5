// The designer's pace targets: how a row is read, when a career meets it, and the shipped tables
// against their own targets.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tools/balance/career.hpp"
#include "tools/balance/pace_check.hpp"
#include "tools/balance/strategy.hpp"

namespace {

using namespace testing_support;

const char* kHeader = "strategy,what,value,clock,bound,time\n";

// A career of idle that reaches tier 10 at game time 5 h, after 30 min of play, and never tier 36.
balance::CareerResult IdleCareer() {
    balance::CareerResult c;
    c.strategy = "idle";
    c.days = 10;
    c.milestones = {{"tier", 1, 0, 0}, {"tier", 10, 5 * 3600, 1800}};
    return c;
}

struct PaceCase {
    const char* row;
    bool met;
};

// The row itself, also in ctest's name of the case (not the bytes of the pointer to it).
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.row;
}

class PaceRowTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceRowTest, CareerMeetsOrMissesTheRow) {
    // A folder of each row's own: ctest runs the rows side by side.
    const std::string folder = TempFolder(std::string("pace_row_") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string file = WriteFile(folder, "pace.csv", std::string(kHeader) + GetParam().row + "\n");
    std::vector<std::string> failures;
    std::string error;
    ASSERT_TRUE(balance::CheckPace(file, {IdleCareer()}, failures, &error)) << error;
    EXPECT_EQ(failures.empty(), GetParam().met) << (failures.empty() ? "" : failures.front());
}

INSTANTIATE_TEST_SUITE_P(Rows, PaceRowTest,
                         ::testing::Values(PaceCase{"idle,tier,10,play,within,30m", true},
                                           PaceCase{"idle,tier,10,play,within,29m", false},
                                           PaceCase{"idle,tier,10,game,within,4h", false},
                                           PaceCase{"all,tier,10,game,not-before,5h", true},
                                           PaceCase{"idle,tier,10,game,not-before,6h", false},
                                           // A higher tier reached counts for a lower one.
                                           PaceCase{"idle,tier,7,play,within,30m", true},
                                           // Never reached: a miss for within, met for not-before.
                                           PaceCase{"idle,tier,36,game,within,30d", false},
                                           PaceCase{"idle,tier,36,game,not-before,30d", true},
                                           // Another strategy's row says nothing of this career.
                                           PaceCase{"greedy,tier,10,play,within,1m", true}),
                         // Named by the row itself, so that ctest's names stay the same from build to build.
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.row))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PaceFileTest, BrokenRowsAreNamedByLine) {
    const std::string file = WriteFile(TempFolder("pace_broken"), "pace.csv",
                                       std::string(kHeader) +
                                           "lazy,tier,10,play,within,10m\n"
                                           "idle,coins,10,play,within,10m\n"
                                           "idle,tier,ten,play,within,10m\n"
                                           "idle,tier,10,wall,within,10m\n"
                                           "idle,tier,10,play,after,10m\n"
                                           "idle,tier,10,play,within,10 minutes\n"
                                           "idle,tier,10,play,within,10m\n");
    std::string error;
    EXPECT_FALSE(balance::ReadPaceTargets(file, &error));
    for (int line = 2; line <= 7; ++line)
        EXPECT_NE(error.find("pace.csv:" + std::to_string(line) + ":"), std::string::npos) << error;
    EXPECT_EQ(error.find("pace.csv:8:"), std::string::npos) << error;

    const std::string noColumn = WriteFile(TempFolder("pace_header"), "pace.csv", "strategy,what,value\n");
    EXPECT_FALSE(balance::ReadPaceTargets(noColumn, &error));
    EXPECT_NE(error.find("no column \"clock\""), std::string::npos) << error;
}

// The shipped tables keep the pace their own targets ask for.
TEST(PaceFileTest, ShippedTablesMeetTheirTargets) {
    const std::string tables = std::string(MERGELINGS_DATA_DIR) + "/tables";
    std::vector<balance::CareerResult> careers;
    for (const balance::Strategy& s : balance::Strategies()) {
        balance::CareerOptions o = balance::OptionsFor(MERGELINGS_DATA_DIR);
        o.keepActions = false;
        careers.push_back(balance::PlayCareer(s, o));
    }
    std::vector<std::string> failures;
    std::string error;
    ASSERT_TRUE(balance::CheckPace(tables + "/pace.csv", careers, failures, &error)) << error;
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
