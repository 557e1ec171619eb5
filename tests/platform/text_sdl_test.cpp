/*
 * Checks how tagged text is split into styled runs and how wide those runs measure. The parser
 * tests turn the parsed lines back into a compact string with Describe, so that each case is just
 * an input and an expected reading. The measuring tests compare widths with one another more than
 * with fixed numbers, so they depend little on the exact font. The last test covers fonts that
 * cannot be loaded, where measuring has to go on working.
 */
#include "platform/text_sdl.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/runtime/log.hpp"

using platform::ParseRichText;
using platform::RichLine;

namespace {

// How a parsed line reads back: "text" runs as they are, icons as [N], sizes as {P}, bold as *,
// colours as #rrggbb, lines separated by '/'.
std::string Describe(const std::vector<RichLine>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before each line but the first, so an empty last line still shows:
        // "one\ntwo\n" is three lines and reads "(one)/(two)/".
        if (i) out += '/';
        for (const auto& r : lines[i]) {
            out += '(';
            // A size of 1 is left out, so plain runs stay short. Adding a half rounds the
            // percentage, as 0.8 held in a float need not come to exactly 80.
            if (r.size != 1) out += '{' + std::to_string(static_cast<int>(r.size * 100 + 0.5f)) + '}';
            if (r.bold) out += '*';
            if (r.color) {
                // Room for '#', six hex digits and the closing zero, which is enough as long as
                // each channel lies within 0 to 1.
                char buf[8];
                std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(r.color->r * 255 + 0.5f),
                              int(r.color->g * 255 + 0.5f), int(r.color->b * 255 + 0.5f));
                out += buf;
            }
            // A negative icon number marks a run of text.
            out += r.icon >= 0 ? "[" + std::to_string(r.icon) + "]" : r.text;
            out += ')';
        }
    }
    return out;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* reads;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheTagsTheGameUses) {
    EXPECT_EQ(Describe(ParseRichText(GetParam().text)), GetParam().reads);
}

// In the nested case the inner size reads 200 and not 100, so sizes replace one another instead of
// multiplying, and a closing tag brings back the size outside it. Tags that cannot be read stay in
// the text, while closers with nothing to close disappear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(ParseCase{"plain", "Coming soon", "(Coming soon)"},
                      ParseCase{"ruby_price", "<sprite=2>25", "([2])(25)"},
                      ParseCase{"watch_ads", "<size=80%><sprite=0>Watch ads", "({80}[0])({80}Watch ads)"},
                      ParseCase{"size_closes", "<size=50%>x</size>y", "({50}x)(y)"},
                      ParseCase{"nested_sizes", "<size=50%>a<size=200%>b</size>c</size>",
                                "({50}a)({200}b)({50}c)"},
                      ParseCase{"colour", "a<color=#00ff00>g</color>", "(a)(#00ff00g)"},
                      ParseCase{"bold", "<b>big</b> deal", "(*big)( deal)"},
                      ParseCase{"lines", "one\ntwo\n", "(one)/(two)/"},
                      // Odd text shows as it stands rather than vanishing.
                      ParseCase{"unknown_tag", "<i>x</i>", "(<i>x</i>)"},
                      ParseCase{"bad_sprite", "<sprite=x>1", "(<sprite=x>1)"},
                      ParseCase{"negative_sprite", "<sprite=-1>", "(<sprite=-1>)"},
                      ParseCase{"bad_size", "<size=big%>a", "(<size=big%>a)"},
                      ParseCase{"zero_size", "<size=0%>a", "(<size=0%>a)"},
                      ParseCase{"bad_colour", "<color=red>a", "(<color=red>a)"},
                      ParseCase{"unclosed", "a < b <sprite=1", "(a < b <sprite=1)"},
                      ParseCase{"stray_closers", "</b></size></color>a", "(a)"}, ParseCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseRichTextTest, BoldWidgetMakesEveryRunBold) {
    // The second argument makes the text bold from the start, with no <b> tag. The icon splits the
    // line into three runs, and it has to carry the flag as well.
    auto lines = ParseRichText("a<sprite=1>b", true);
    ASSERT_EQ(lines[0].size(), 3u);
    for (const auto& r : lines[0]) EXPECT_TRUE(r.bold);
}

class MeasureTest : public ::testing::Test {
  protected:
    // Must stay above measure, which is built from it; members are constructed in the order they
    // are declared.
    platform::SdlFonts fonts;
    platform::SdlTextMeasurer measure{fonts};
    float Width(const std::string& t, float size = 30) { return measure.Measure(t, size).x; }
};

TEST_F(MeasureTest, UsesTheFontsMetrics) {
    ASSERT_TRUE(fonts.ok());
    EXPECT_EQ(Width(""), 0);
    // Proportional: an 'i' is narrower than a 'W' (the headless measurer makes them equal).
    EXPECT_LT(Width("iiii"), Width("WWWW") * 0.5f);
    EXPECT_GT(Width("<b>Mergelings</b>"), Width("Mergelings"));
    // Doubling the size only roughly doubles the width, so a few pixels of slack are allowed.
    EXPECT_NEAR(Width("<size=200%>abc"), 2 * Width("abc"), 3);
    EXPECT_NEAR(Width("abc", 60), 2 * Width("abc", 30), 3);
    // An icon is about a font size wide and tags take no room.
    EXPECT_NEAR(Width("<sprite=1>"), 30 * 1.26f, 3);
    EXPECT_NEAR(Width("<color=#ff0000>abc</color>"), Width("abc"), 0.5f);
    // Lines stack; the widest one is the width.
    const auto one = measure.Measure("abc", 30), two = measure.Measure("abc\nabcdef", 30);
    EXPECT_NEAR(two.y, 2 * one.y, 1);
    EXPECT_NEAR(two.x, Width("abcdef"), 0.5f);
}

TEST(SdlFontsTest, MissingFontsSaySoAndMeasureLikeTheHeadlessGame) {
    // Empties the log of errors left by earlier tests, so the count below covers only this one.
    engine::TakeLoggedErrors();
    platform::SdlFonts fonts("/nonexistent/a.ttf", "/nonexistent/b.ttf");
    EXPECT_FALSE(fonts.ok());
    EXPECT_EQ(fonts.Get(20, false), nullptr);
    auto errors = engine::TakeLoggedErrors();
    // Two files are missing but a single error is expected, even after Get has asked for a font.
    // Stopping here on a wrong count also keeps errors[0] from being read in an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/a.ttf"), std::string::npos);
    platform::SdlTextMeasurer m(fonts);
    // With no font loaded the width must equal the engine's own TextMeasurer exactly, hence no
    // tolerance.
    EXPECT_EQ(m.Measure("abcd", 20).x, engine::TextMeasurer().Measure("abcd", 20).x);
}

}  // namespace
