/*
 * Paints sprites from small hand-made catalogs and judges the pixels: pictures must be distinct,
 * solid, well placed and repeatable, unknown paths must give nothing, and an export must hold the
 * same pixels as a fresh painting. The larger tests take the listed paths, paint each one once
 * into a map and then measure or compare the results. Much of the measuring reads the alpha
 * channel, the fourth byte of each pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/paint/image.hpp"
#include "engine/paint/png_io.hpp"
#include "game/art/art_catalog.hpp"
#include "game/art/game_sprites.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

ArtCatalog Catalog() {
    ArtCatalog c;
    c.tierCount = 15;
    // Ids run on from 100, three to a tier: tier 1 has 100 to 102, tier 3 has 106 to 108, tier 15
    // has 142 to 144. Tests below work out ids by the same formula and expect 45 monsters, so a
    // change here has to be carried there.
    for (int t = 1; t <= c.tierCount; ++t)
        for (int j = 0; j < 3; ++j) c.monsters.push_back({100 + (t - 1) * 3 + j, t});
    c.airlineLevels = 6;
    c.bossCount = 6;
    return c;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

using Pictures = std::map<std::string, engine::Image>;

// Painting is the slow part, so each test paints the set it needs once and checks it whole.
Pictures PaintAll(const ArtCatalog& catalog, std::string_view onlyPrefix = "") {
    Pictures out;
    for (const std::string& path : ListGameSpritePaths(catalog)) {
        if (!StartsWith(path, onlyPrefix)) continue;
        auto img = GenerateGameSprite(path, catalog);
        // A fatal assertion cannot be used in a function that returns a value, so a path that
        // fails is reported and left out of the map while the others are still painted.
        EXPECT_TRUE(img.has_value()) << path << " is listed but not painted";
        if (img) out.emplace(path, std::move(*img));
    }
    return out;
}

// Xor and multiply over each byte, in the manner of FNV-1a, relying on unsigned wrap-around. The
// size is mixed in last, so the same bytes laid out as 2 by 8 and as 4 by 4 give different hashes.
std::uint64_t Hash(const engine::Image& img) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
    return h ^ (std::uint64_t(img.width) << 32) ^ std::uint64_t(img.height);
}

// The average alpha, from 0 for fully clear to 1 for fully opaque, so a half-transparent pixel
// counts as half. It divides by the number of pixels, so the picture must have some.
double Coverage(const engine::Image& img) {
    double sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    return sum / (double(img.width) * img.height);
}

TEST(GameSprites, EveryListedPathPaintsItsOwnPicture) {
    const auto paths = ListGameSpritePaths(Catalog());
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
        << "a path is listed twice";
    std::map<std::string, int> families;
    for (const std::string& p : paths) families[p.substr(0, p.find('/'))]++;
    // The catalog's 15 tiers of three make 45; the bosses and goals match its bossCount and
    // airlineLevels.
    EXPECT_EQ(families["Monsters"], 45);
    EXPECT_EQ(families["Boss"], 6);
    EXPECT_EQ(families["Goal"], 6);
    EXPECT_EQ(families["Slots"], 12);

    const Pictures all = PaintAll(Catalog());
    for (const char* must :
         {"Boxes/box1", "Boxes/box2",       "Badges/blue",       "Badges/yellow",      "Icons/coin",
          "Icons/ruby", "UI/button",        "UI/button_pressed", "UI/button_disabled", "UI/panel",
          "UI/bin",     "UI/hand",          "UI/bar_bg",         "UI/bar_fill",        "UI/coin_burst",
          "World/road", "World/background", "Slots/empty/6",     "Slots/full/1",       "Goal/6",
          "Boss/5",     "UI/bar_fill_blue", "UI/bar_fill_gold",  "UI/scroll_thumb"})
        EXPECT_TRUE(all.count(must)) << must;
    std::map<std::uint64_t, std::string> seen;  // by a hash of the pixels; equal hashes are compared
    for (const auto& [path, img] : all) {
        ASSERT_FALSE(img.empty()) << path;
        ASSERT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4) << path;
        EXPECT_GT(Coverage(img), 0.02) << path << " is (nearly) blank";
        // When the hash is already taken, emplace keeps the earlier entry and returns it, which
        // names the picture to compare with. The full pixels then decide, so a chance collision
        // does not fail the test.
        auto [it, fresh] = seen.emplace(Hash(img), path);
        if (!fresh) {
            EXPECT_NE(img.rgba, all.at(it->second).rgba) << path << " is the same picture as " << it->second;
        }
        if (StartsWith(path, "Monsters/")) {
            EXPECT_EQ(img.width, 128) << path;
            EXPECT_EQ(img.height, 128) << path;
        }
        if (StartsWith(path, "Boss/")) {
            EXPECT_EQ(img.width, 256) << path;
        }
        if (path == "World/background") {
            for (size_t i = 3; i < img.rgba.size(); i += 4)
                ASSERT_EQ(img.rgba[i], 255) << "the background has a hole";
            // The background is opaque right into its corners, so it must skip the corner check
            // below, which asks for the opposite.
            continue;
        }
        // Everything else stands on the scene, so its corners show what is behind it.
        for (auto [x, y] :
             {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
            EXPECT_EQ(img.pixel(x, y)[3], 0) << path << " corner " << x << "," << y;
    }
}

TEST(GameSprites, MonstersDifferClearlyAndGrowWithTheirTier) {
    const Pictures monsters = PaintAll(Catalog(), "Monsters/");
    ASSERT_EQ(monsters.size(), 45u);
    for (auto a = monsters.begin(); a != monsters.end(); ++a) {
        for (auto b = std::next(a); b != monsters.end(); ++b) {
            const auto& x = a->second.rgba;
            const auto& y = b->second.rgba;
            size_t differing = 0;
            for (size_t i = 0; i < x.size(); i += 4) {
                int d = 0;
                for (int c = 0; c < 4; ++c) d += std::abs(int(x[i + c]) - int(y[i + c]));
                // The four channel differences are added up: 25 in each makes 100 and counts, 24
                // in each makes 96 and does not. This ignores slight changes of shade.
                if (d > 96) ++differing;
            }
            // A twentieth of the pixels must differ: 128 by 128 is 16384, and 16384 / 20 is 819,
            // so a pair needs at least 820.
            EXPECT_GT(differing, x.size() / 4 / 20) << a->first << " and " << b->first << " look alike";
        }
    }
    // Averages the three monsters of a tier, so that one slim or bulky shape does not decide the
    // comparison.
    auto tierCoverage = [&](int tier) {
        double sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += Coverage(monsters.at("Monsters/" + std::to_string(100 + (tier - 1) * 3 + j)));
        return sum / 3;
    };
    EXPECT_GT(tierCoverage(15), tierCoverage(1) * 1.5);
    EXPECT_GT(tierCoverage(10), tierCoverage(2));
}

// Where a picture is solid: its bounding box of pixels at least half opaque.
struct Solid {
    int x0, y0, x1, y1;
    // Both corners belong to the box, hence the one added: x0 = x1 = 3 is one pixel wide.
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};
Solid SolidPart(const engine::Image& img) {
    // The box starts inside out, so the first solid pixel sets all four sides. With no solid pixel
    // x1 stays at -1, which is how the caller recognises an empty picture.
    Solid b{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[3] >= 128)
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
                b.y1 = std::max(b.y1, y);
    return b;
}

// A monster fills its picture, so that it is as big on the board as its place allows: its widest
// or tallest reach nearly meets the edge (babies a little less), it is never cut off there, and
// every monster stands on the same line, centred.
TEST(GameSprites, MonstersFillTheirPictureAndStandOnOneLine) {
    const Pictures monsters = PaintAll(Catalog(), "Monsters/");
    for (const auto& [path, img] : monsters) {
        const Solid b = SolidPart(img);
        ASSERT_GE(b.x1, 0) << path << " is empty";
        SCOPED_TRACE(path + " solid from " + std::to_string(b.x0) + "," + std::to_string(b.y0) + " to " +
                     std::to_string(b.x1) + "," + std::to_string(b.y1));
        EXPECT_GE(std::max(b.Width(), b.Height()), 90) << path << " is small in its picture";
        // Columns and rows run from 0 to 127, so this keeps the outermost ring of pixels free of
        // solid ones.
        EXPECT_TRUE(b.x0 >= 1 && b.y0 >= 1 && b.x1 <= 126 && b.y1 <= 126)
            << path << " is cut off at the edge";
        // Rows count downwards, so y1 is where the monster stands. Together with the edge check it
        // may lie from 121 to 126.
        EXPECT_NEAR(b.y1, 124, 3) << path << " stands off the line";
        // The middle of columns 0 to 127 is 63.5; a box from 10 to 117 is exactly centred.
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, 63.5, 4) << path << " is off centre";
    }
    const int top = 100 + 14 * 3;  // a monster of the highest tier fills it all
    EXPECT_GE(SolidPart(monsters.at("Monsters/" + std::to_string(top))).Height(), 112);
}

TEST(GameSpriteDeterminism, AMonsterDependsOnlyOnItsIdTierAndTierCount) {
    const ArtCatalog full = Catalog();
    ArtCatalog alone;
    alone.tierCount = full.tierCount;
    // Same id and tier as in the full catalog, but now first and only in the list, so a painter
    // that used the position in the list would be caught.
    alone.monsters = {{107, 3}};
    const auto a = GenerateGameSprite("Monsters/107", full);
    GenerateGameSprite("Monsters/130", full);  // painting others in between changes nothing
    const auto b = GenerateGameSprite("Monsters/107", alone);
    const auto c = GenerateGameSprite("Monsters/107", full);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->rgba, b->rgba);
    EXPECT_EQ(a->rgba, c->rgba);
}

TEST(GameSpriteDeterminism, EveryFamilyRepeatsExactly) {
    const ArtCatalog cat = Catalog();
    for (const char* path : {"Boss/3", "Goal/2", "Slots/full/4", "Boxes/box2", "World/road", "Icons/ruby"}) {
        const auto a = GenerateGameSprite(path, cat), b = GenerateGameSprite(path, cat);
        ASSERT_TRUE(a && b) << path;
        EXPECT_EQ(a->rgba, b->rgba) << path;
    }
}

class UnknownPaths : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownPaths, GiveNoPicture) {
    EXPECT_FALSE(GenerateGameSprite(GetParam(), Catalog()).has_value());
    EXPECT_FALSE(DescribeGameSprite(GetParam(), Catalog()).has_value());
}

// The ids are strict: "0107", "+107", " 107" and "107x" would all read as 107 to a lenient number
// parser, and the long one does not fit in 32 bits. Bosses count from 0, so with six of them
// Boss/6 is one past the end, while goals and slots count from 1.
INSTANTIATE_TEST_SUITE_P(Paths, UnknownPaths,
                         ::testing::Values("", "Nope", "Monsters/", "Monsters/99", "Monsters/0107",
                                           "Monsters/+107", "Monsters/107x", "Monsters/ 107",
                                           "Monsters/99999999999999", "Boss/6", "Boss/-1", "Goal/0", "Goal/7",
                                           "Slots/empty/0", "Slots/full/7", "Slots/1", "Icons/unknown",
                                           "UI/button/", "monsters/107", "Boxes/box3"));

TEST(GameSpriteCatalog, OddCatalogsStillPaintSafely) {
    ArtCatalog odd;
    odd.tierCount = 0;  // not filled in
    // A negative id, and tiers 0 and 99 against a tier count of 0: a monster in the catalog must
    // paint even when its tier is out of range.
    odd.monsters = {{-5, 0}, {7, 99}};
    odd.airlineLevels = 0;
    odd.bossCount = 0;
    EXPECT_TRUE(GenerateGameSprite("Monsters/-5", odd).has_value());
    EXPECT_TRUE(GenerateGameSprite("Monsters/7", odd).has_value());
    EXPECT_FALSE(GenerateGameSprite("Goal/1", odd).has_value());
    EXPECT_FALSE(GenerateGameSprite("Boss/0", odd).has_value());
    const auto paths = ListGameSpritePaths(odd);
    // Listing and painting must agree on any catalog, since the exporter's count is compared with
    // the list.
    for (const std::string& p : paths) EXPECT_TRUE(GenerateGameSprite(p, odd).has_value()) << p;
}

TEST(GameSpriteExport, WritesEveryPictureAsPngInItsFolder) {
    namespace fs = std::filesystem;
    const testing_support::TempDir temp;  // its own folder: other runs of this test may go on beside it
    const fs::path dir = temp / "export";
    ArtCatalog small;
    small.tierCount = 2;
    small.monsters = {{1, 1}, {2, 2}};
    small.airlineLevels = 1;
    small.bossCount = 1;
    const auto paths = ListGameSpritePaths(small);
    // The return value is the number of pictures written, so one failed file shows up here.
    EXPECT_EQ(ExportSprites(dir.string(), small), int(paths.size()));
    for (const std::string& p : paths) {
        const auto back = engine::ReadPng((dir / (p + ".png")).string());
        ASSERT_TRUE(back.has_value()) << p;
        // PNG is lossless and painting is repeatable, so the bytes must match exactly.
        EXPECT_EQ(back->rgba, GenerateGameSprite(p, small)->rgba) << p;
    }
    EXPECT_TRUE(fs::exists(dir / "Slots" / "empty" / "1.png"));
}

TEST(GameSpriteExport, AnUnwritableFolderWritesNothingAndSaysSo) {
    namespace fs = std::filesystem;
    const testing_support::TempDir temp;
    // A plain file cannot have a folder beneath it, so creating the export folder fails without
    // relying on access rights, which may not bind every user. The stream's own braces close the
    // file before the export begins.
    const fs::path blocker = temp / "blocker";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    ArtCatalog small;
    small.monsters = {{1, 1}};
    small.airlineLevels = 1;
    small.bossCount = 1;
    EXPECT_EQ(ExportSprites((blocker / "out").string(), small), 0);
}

}  // namespace
