#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/paint/png_io.hpp"
#include "tests/support/run_game.hpp"

using testing_support::RunGame;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Designers look at the art through this: every picture written, none empty, no two alike.
TEST(ExportSpritesTest, WritesEveryPictureNonEmptyAndDistinct) {
    std::string dir = TempFolder("export-sprites");
    auto r = RunGame(MERGELINGS_BINARY, "--export-sprites '" + dir + "/out'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::vector<std::uint8_t>> seen;
    int files = 0, monsters = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir + "/out")) {
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        ++files;
        monsters += e.path().parent_path().filename() == "Monsters";
        auto img = engine::ReadPng(e.path().string());
        ASSERT_TRUE(img) << e.path();
        EXPECT_FALSE(img->empty()) << e.path();
        bool anyVisible = false;
        for (size_t i = 3; i < img->rgba.size() && !anyVisible; i += 4) anyVisible = img->rgba[i] > 0;
        EXPECT_TRUE(anyVisible) << e.path() << " is fully transparent";
        EXPECT_TRUE(seen.insert(img->rgba).second) << e.path() << " looks like another picture";
    }
    EXPECT_NE(r.out.find("wrote " + std::to_string(files) + " of " + std::to_string(files)),
              std::string::npos)
        << r.out;
    EXPECT_GE(monsters, 60);  // every monster of the shipped tables
}

// The package's icons: one picture per icon-theme size, each painted at that size, none blank.
TEST(ExportSpritesTest, WritesTheIconInEveryThemeSize) {
    std::string dir = TempFolder("export-icons");
    auto r = RunGame(MERGELINGS_BINARY, "--export-icons '" + dir + "/hicolor'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        auto img = engine::ReadPng(dir + "/hicolor/" + n + "x" + n + "/apps/mergelings.png");
        ASSERT_TRUE(img) << n;
        EXPECT_EQ(img->width, size);
        EXPECT_EQ(img->height, size);
        // Opaque in the middle (the monster on its tile), clear in the corner (the rounded tile).
        EXPECT_EQ(img->rgba[(size_t(size / 2) * size + size / 2) * 4 + 3], 255) << n;
        EXPECT_LT(img->rgba[3], 64) << n;
    }
    // A folder that cannot be made is said, with status 1.
    WriteFile(dir, "blocked", "not a folder");
    r = RunGame(MERGELINGS_BINARY, "--export-icons '" + dir + "/blocked/icons'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the icons"), std::string::npos) << r.err;
}

// Pictures that cannot be written end with status 2, as any tool that could not do its work: 1 is
// a window game without a display.
TEST(ExportSpritesTest, PicturesThatCannotBeWrittenEndWithStatusTwo) {
    std::string dir = TempFolder("export-sprites-blocked");
    WriteFile(dir, "blocked", "not a folder");
    auto r = RunGame(MERGELINGS_BINARY, "--export-sprites '" + dir + "/blocked/out'");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("pictures could not be written"), std::string::npos) << r.err;
}

}  // namespace
