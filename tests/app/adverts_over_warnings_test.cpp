// The adverts of a real game never cover what the player must read, and an advert network that finds
// nothing keeps quiet about it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/raw_sqlite.hpp"
#include "tests/support/run_game.hpp"

namespace {

using testing_support::RawSqlExec;
using testing_support::RunScript;
using testing_support::TempFolder;

// "Save damaged" stays in sight: no interstitial comes over it, neither the one of its own showing
// nor the one a return to the game brings.
TEST(AdvertsOverWarningsTest, NoInterstitialComesOverTheDamagedSaveDialog) {
    const std::string dir = TempFolder("adverts-over-damaged-save");
    auto r = RunScript(MERGELINGS_BINARY, dir, "click buy\nwait 2\nquit\n", "--fresh --seed 7");
    ASSERT_EQ(r.status, 0) << r.err;
    RawSqlExec(dir + "/save/mergelings.db", "UPDATE obscured SET value = replace(value, '\"', '\"x')");
    r = RunScript(MERGELINGS_BINARY, dir,
                  "ads fill\n"
                  "wait 4\n"
                  "expect ads.interstitial_ready == true\n"
                  "expect dialogs contains Ok\n"
                  "pause\n"
                  "resume\n"
                  "wait 1\n"
                  "expect ads.showing == null\n"
                  "expect ads.interstitials_shown == 0\n"
                  "expect dialogs contains Ok\n",
                  "--seed 7");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A network with nothing to show tries again every few seconds for as long as the game plays: those
// tries are no news at the log's usual level.
TEST(AdvertsOverWarningsTest, LoadsThatFindNothingAreNotLoggedAtTheUsualLevel) {
    const std::string dir = TempFolder("adverts-nofill-log");
    auto r = RunScript(MERGELINGS_BINARY, dir, "ads nofill\nwait 600\n", "--fresh --seed 7");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("not loaded"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(r.out.find("not loaded"), std::string::npos) << r.out.substr(0, 2000);
}

}  // namespace
