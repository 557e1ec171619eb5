#include "economy/check_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/economy/table_files.hpp"

namespace {

TEST(CheckData, ShippedDataIsOk) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData("", out, err), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("data OK", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line";
    EXPECT_EQ(err.str(), "");
}

TEST(CheckData, AcceptsTheDataFolderOrTheTablesFolder) {
    TableFiles files;
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 0) << err.str();
    const std::string nowhere = (files.Dir() / "does-not-exist").string();
    EXPECT_EQ(RunCheckData(nowhere, out, err), 2);
    EXPECT_EQ(err.str(), nowhere + ": there is no such folder\n");
}

TEST(CheckData, BrokenTablesExitWithTwoAndOneLinePerProblem) {
    TableFiles files;
    files.SetLine("monster.csv", 4, "0,Squish,1");
    files.SetLine("tier.csv", 3, "2,lots,0,Gold,3.6,64,0,7");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckData(files.Dir().string(), out, err), 2);
    EXPECT_EQ(out.str(), "");
    const std::string text = err.str();
    EXPECT_NE(text.find(files.Path("tier.csv") + ":3:2: column \"price\""), std::string::npos) << text;
    EXPECT_NE(text.find(files.Path("monster.csv") + ":4:1: monster id must be 1 or more"), std::string::npos)
        << text;
    EXPECT_NE(text.find("data check failed: 2 problems"), std::string::npos) << text;
}

}  // namespace
