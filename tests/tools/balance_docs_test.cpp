// docs/balance.md shows plots of the shipped tables: the numbers they were drawn from must still be
// what the tool makes of those tables, or the plots tell of a balance that is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_game.hpp"
#include "tools/balance/career.hpp"
#include "tools/balance/report.hpp"
#include "tools/balance/strategy.hpp"

namespace {

using namespace testing_support;

TEST(BalanceDocsTest, PlottedNumbersMatchTheShippedTables) {
    std::vector<balance::CareerResult> careers;
    for (const balance::Strategy& s : balance::Strategies()) {
        balance::CareerOptions o = balance::OptionsFor(MERGELINGS_DATA_DIR);
        o.keepActions = false;
        careers.push_back(balance::PlayCareer(s, o));
    }
    const std::string out = TempFolder("balance_docs");
    balance::WriteCsv(out, careers);
    for (const char* file : {"milestones.csv", "samples.csv"}) {
        const std::string shown = ReadText(std::string(MERGELINGS_SOURCE_DIR) + "/docs/balance/" + file);
        EXPECT_TRUE(ReadText(out + "/" + file) == shown)
            << "docs/balance/" << file << " is stale: run build/release/tools/balance --out docs/balance";
    }
}

}  // namespace
