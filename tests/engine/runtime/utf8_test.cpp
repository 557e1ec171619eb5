/*
 * Checks UTF-8 reading and writing against hand-written byte strings. One parameterised test walks
 * a text forward with Decode, moving on by the length each result reports, then compares Count
 * with the number of results and walks back from the end with PreviousStart, so both directions
 * must agree on where characters begin. Plain tests then pin the offsets FirstInvalid returns and
 * the bytes Append adds.
 */
#include "engine/runtime/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A text and the characters a walk from its front reads: each with its length, a malformed one as
// U+FFFD.
struct Walk {
    const char* name;
    std::string text;
    std::vector<utf8::CodePoint> expected;
};

// The false flag matters: the value alone cannot tell a malformed start from text that really
// holds U+FFFD.
constexpr utf8::CodePoint Bad(std::size_t length) {
    return {utf8::kReplacement, length, false};
}
constexpr utf8::CodePoint Ok(char32_t value, std::size_t length) {
    return {value, length, true};
}

class Utf8WalkTest : public ::testing::TestWithParam<Walk> {};

TEST_P(Utf8WalkTest, ReadsEachCharacterOrOneReplacementPerMalformedStart) {
    const Walk& w = GetParam();
    std::vector<utf8::CodePoint> read;
    for (std::size_t i = 0; i < w.text.size();) {
        read.push_back(utf8::Decode(w.text, i));
        // A cut-off character may report only the bytes that are there: in "a\xF0\x9F\x90" the one
        // at 1 has length 3, which ends exactly at size 4.
        ASSERT_LE(i + read.back().length, w.text.size()) << "read past the end";
        i += read.back().length;
    }
    ASSERT_EQ(read.size(), w.expected.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].value, w.expected[k].value) << "character " << k;
        EXPECT_EQ(read[k].length, w.expected[k].length) << "character " << k;
        EXPECT_EQ(read[k].valid, w.expected[k].valid) << "character " << k;
    }
    EXPECT_EQ(utf8::Count(w.text), w.expected.size());

    // Stepping back from the end meets the same starts.
    std::size_t at = w.text.size();
    // Testing before the decrement lets the unsigned k run from size - 1 down to 0 without
    // wrapping.
    for (std::size_t k = read.size(); k-- > 0;) {
        at = utf8::PreviousStart(w.text, at);
        EXPECT_EQ(utf8::Decode(w.text, at).length, read[k].length) << "back to character " << k;
    }
    EXPECT_EQ(at, 0u);
}

// Bytes that could still become a character are replaced as one piece: E2 82 before 'a' gives a
// single Bad(2). ED A0 can never begin one, so each byte of that surrogate is a Bad(1). Literals
// are split where a hex digit follows an escape, since "\x80b" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8WalkTest,
    ::testing::Values(
        Walk{"Ascii", "a~", {Ok('a', 1), Ok('~', 1)}},
        Walk{"TwoThreeAndFourBytes",
             "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x89",
             {Ok(0xE9, 2), Ok(0x20AC, 3), Ok(0x1F409, 4)}},
        Walk{"LowestAndHighestOfEachLength",
             "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
             {Ok(0x80, 2), Ok(0x7FF, 2), Ok(0x800, 3), Ok(0xFFFF, 3), Ok(0x10000, 4), Ok(0x10FFFF, 4)}},
        Walk{"OverlongTwoBytes", "\xC0\xAF", {Bad(1), Bad(1)}},
        Walk{"OverlongThreeBytes", "\xE0\x80\xAF", {Bad(1), Bad(1), Bad(1)}},
        Walk{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {Bad(1), Bad(1), Bad(1), Bad(1)}},
        Walk{"Surrogate", "\xED\xA0\x80z", {Bad(1), Bad(1), Bad(1), Ok('z', 1)}},
        Walk{"LastBeforeSurrogates", "\xED\x9F\xBF", {Ok(0xD7FF, 3)}},
        Walk{"PastU10FFFF", "\xF4\x90\x80\x80", {Bad(1), Bad(1), Bad(1), Bad(1)}},
        Walk{"LeadsThatNeverStartUtf8", "\xF5\x80\xFF", {Bad(1), Bad(1), Bad(1)}},
        Walk{"StrayContinuation",
             "a\x80"
             "b",
             {Ok('a', 1), Bad(1), Ok('b', 1)}},
        Walk{"CutShortAtTheEnd", "a\xF0\x9F\x90", {Ok('a', 1), Bad(3)}},
        Walk{"CutShortByAnotherCharacter",
             "\xE2\x82"
             "a\xC3",
             {Bad(2), Ok('a', 1), Bad(1)}},
        Walk{"FourByteCutBeforeAFourByte", "\xF0\x9F\xF0\x9F\x90\x89", {Bad(2), Ok(0x1F409, 4)}}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8Test, FirstInvalidFindsTheFirstMalformedByte) {
    EXPECT_EQ(utf8::FirstInvalid(""), std::string_view::npos);
    EXPECT_EQ(utf8::FirstInvalid("ok \xF0\x9F\x90\x89"), std::string_view::npos);
    // Three ASCII bytes and the two of U+00E9 fill offsets 0 to 4, so the surrogate starts at 5.
    EXPECT_EQ(utf8::FirstInvalid("ok \xC3\xA9\xED\xA0\x80"), 5u);
    EXPECT_EQ(utf8::FirstInvalid("ab\xE2\x82"), 2u);
}

TEST(Utf8Test, AppendWritesEachLengthAndReplacesWhatIsNoCharacter) {
    std::string out;
    for (char32_t cp : {char32_t{'a'}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F409}})
        utf8::Append(out, cp);
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x89");
    out.clear();
    utf8::Append(out, 0xD800);
    // One past the highest code point; like the surrogate before it, it becomes the three bytes of
    // U+FFFD.
    utf8::Append(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
