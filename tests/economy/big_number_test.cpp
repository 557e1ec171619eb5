/*
 * Checks the game's two kinds of number against tables of exact results: a whole number kept as
 * groups of three digits, lowest group first, and a short amount worth value x 1000^thousand.
 * Decimal text becomes a whole number through WholeFrom, goes through an operation and is read
 * back with DigitsOf, so a lost carry or a wrong borrow shows up digit by digit. Fifteen groups,
 * or 45 nines, are the ceiling, and larger results are expected to stop there. Displayed text is
 * checked separately, since it shows less than the stored digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/game_tools.hpp"
#include "tests/economy/big_number_helpers.hpp"

namespace {

struct WholeText {
    std::string digits;
    // Groups in use, at least 1: zero still has one group, and 1000 needs two.
    int len;
    std::string text;
};

class WholeDisplay : public testing::TestWithParam<WholeText> {};

// The suffix stands for the groups left out below the two shown. 1234567 has the groups 1, 234 and
// 567, so 567 is dropped without rounding and the text is 1,234K. With 45 nines, 13 groups are
// hidden, which gives jj.
TEST_P(WholeDisplay, ShowsTheTwoHighestGroups) {
    const BigWholeNumber n = WholeFrom(GetParam().digits);
    EXPECT_EQ(n.len, GetParam().len);
    EXPECT_EQ(n.ToString(), GetParam().text);
}

// 5007000000000 checks the padding of the second group: 5 and 7 must read 5,007. The pairs 999 and
// 1000, then 999999 and 1000000, pin where a new group and then the first suffix begin.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeDisplay,
    testing::Values(WholeText{"0", 1, "0"}, WholeText{"999", 1, "999"}, WholeText{"1000", 2, "1,000"},
                    WholeText{"999999", 2, "999,999"}, WholeText{"1000000", 3, "1,000K"},
                    WholeText{"1234567", 3, "1,234K"}, WholeText{"999999999", 3, "999,999K"},
                    WholeText{"1000000000", 4, "1,000M"}, WholeText{"123456789012", 4, "123,456M"},
                    WholeText{"5007000000000", 5, "5,007T"}, WholeText{Nines(45), 15, "999,999jj"}));

struct PartText {
    // Written as {value, thousand} in the rows, so {1234, 2} is 1234 x 1000^2.
    BigPartNumber part;
    std::string text;
};

class PartDisplay : public testing::TestWithParam<PartText> {};

// Unlike a whole number, a part keeps its full value in the text: {2147483647, 0} is shown with
// ten digits and is not cut to two groups.
TEST_P(PartDisplay, ShowsValueAndSuffix) {
    EXPECT_EQ(GetParam().part.ToString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, PartDisplay,
                         testing::Values(PartText{{5, 0}, "5"}, PartText{{1234, 2}, "1,234M"},
                                         PartText{{999999, 1}, "999,999K"}, PartText{{12, 3}, "12T"},
                                         PartText{{7, 4}, "7aa"}, PartText{{3, 24}, "3uu"},
                                         PartText{{2147483647, 0}, "2,147,483,647"},
                                         // past the suffix table the last suffix stays
                                         PartText{{3, 25}, "3uu"}, PartText{{42, 1000}, "42uu"}));

TEST(SuffixTable, DoubledLettersAfterTheNamedOnes) {
    // The size is asserted first because the loop below indexes up to 24; a shorter table must
    // stop the test, not be read out of range.
    ASSERT_EQ(GameTools::thousandToChar.size(), 25u);
    EXPECT_EQ(GameTools::thousandToChar[0], "");
    EXPECT_EQ(GameTools::thousandToChar[3], "T");
    for (size_t i = 4; i < 25; ++i) {
        // Index 4 gives a and index 24 gives u, so the table ends at uu.
        const char letter = static_cast<char>('a' + (i - 4));
        EXPECT_EQ(GameTools::thousandToChar[i], std::string(2, letter)) << i;
    }
}

struct MulCase {
    BigPartNumber part;
    float factor;
    BigPartNumber result;
    // Left empty where a row checks only the number.
    std::string text;
};

class PartMul : public testing::TestWithParam<MulCase> {};

// The thousand may move either way. 5K x 1.5 is 7.5K and becomes {7500, 0}, so the half survives,
// while 999999 x 2 is 1999998 and becomes {1999, 1}, which loses the last 998.
TEST_P(PartMul, RoundsInFloats) {
    const MulCase& c = GetParam();
    const BigPartNumber r = c.part.Mul(c.factor);
    EXPECT_EQ(r, c.result) << r.value << "," << r.thousand;
    if (!c.text.empty()) {
        EXPECT_EQ(r.ToString(), c.text);
    }
}

// Small amounts must not vanish: 2 x 0.1 is 0.2 and gives 1. 3K x 1.01 is 3.03K and gives 4K.
// Negative and not-a-number factors give a value of 0 and leave the thousand as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, PartMul,
    testing::Values(MulCase{{400, 0}, 1.5f, {600, 0}, "600"}, MulCase{{5, 1}, 1.5f, {7500, 0}, "7,500"},
                    MulCase{{5, 1}, 2.0f, {10, 1}, "10K"}, MulCase{{800, 2}, 2.0f, {1600, 2}, "1,600M"},
                    MulCase{{999999, 0}, 2.0f, {1999, 1}, "1,999K"}, MulCase{{3, 1}, 1.01f, {4, 1}, "4K"},
                    MulCase{{7, 1}, 0.1f, {700, 0}, "700"}, MulCase{{2, 0}, 0.1f, {1, 0}, "1"},
                    // the earnings per second of a tier: lap reward x speed / 28
                    MulCase{{5, 1}, 7.0f / 28.0f, {1250, 0}, "1,250"},
                    MulCase{{40, 0}, 7.0f / 28.0f, {10, 0}, ""}, MulCase{{3, 0}, 2.0f / 28.0f, {1, 0}, ""},
                    MulCase{{7, 1}, 3.0f / 28.0f, {750, 0}, ""},
                    MulCase{{120, 2}, 14.0f / 28.0f, {60, 2}, "60M"},
                    // above a billion two groups are shed
                    MulCase{{600000000, 0}, 2.0f, {1200, 2}, ""},
                    // beyond 2^31 it stays orderly instead of overflowing
                    MulCase{{2000000000, 0}, 2.0f, {4000, 2}, ""},
                    MulCase{{1000000, 0}, 1e30f, {1000, 11}, ""}, MulCase{{5, 3}, -2.0f, {0, 3}, ""},
                    MulCase{{5, 3}, std::nanf(""), {0, 3}, ""}));

// Price steps of a tier: each purchase multiplies by 1 + rate, rounded up.
TEST(PartMul, PriceStepsRoundUp) {
    BigPartNumber a(100, 0);
    BigPartNumber b(5, 1);
    // Each step starts from the rounded price before it: 115 x 1.15 is 132.25, so 133, and 133 x
    // 1.15 is 152.95, so 153. Compounding without rounding in between would end at 175 instead of
    // 176.
    const int stepsA[] = {115, 133, 153, 176};
    // The first step leaves the thousands, since 5.5K is held as 5500. The last one is 6655 x 1.1
    // = 7320.5, so 7321.
    const int stepsB[] = {5500, 6050, 6655, 7321};
    for (int i = 0; i < 4; ++i) {
        a = a.Mul(0.15f + 1.0f);
        b = b.Mul(0.1f + 1.0f);
        EXPECT_EQ(a, BigPartNumber(stepsA[i], 0));
        EXPECT_EQ(b, BigPartNumber(stepsB[i], 0));
    }
}

struct MultiplyCase {
    // Must have no leading zeros, because the untouched receiver is compared with this same text
    // after the call.
    std::string digits;
    float factor;
    std::string result;
};

class WholeMultiply : public testing::TestWithParam<MultiplyCase> {};

// 999 x 0.5 is 499.5 and goes to the even 500. In 1001 the thousand gives 500 and the unit gives
// 0.5, which goes to the even 0, so the sum is 500.
TEST_P(WholeMultiply, RoundsEachGroupHalfToEven) {
    const BigWholeNumber n = WholeFrom(GetParam().digits);
    const BigWholeNumber r = n.Multiply(GetParam().factor);
    EXPECT_EQ(DigitsOf(r), GetParam().result);
    EXPECT_EQ(DigitsOf(n), GetParam().digits) << "the receiver must not change";
}

// The long factor is 2^70, which a float holds exactly, so the expected digits can be exact too. A
// zero or negative factor gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeMultiply,
    testing::Values(MultiplyCase{"1500", 1.5f, "2250"}, MultiplyCase{"1234567", 2.0f, "2469134"},
                    MultiplyCase{"999", 0.5f, "500"}, MultiplyCase{"1001", 0.5f, "500"},
                    MultiplyCase{"2000001", 0.5f, "1000000"}, MultiplyCase{"500000", 17280.0f, "8640000000"},
                    MultiplyCase{"0", 3.0f, "0"}, MultiplyCase{"123456", 0.0f, "0"},
                    MultiplyCase{"123456", -2.0f, "0"},
                    // a product past 2^64 is still added exactly: 999 x 2^70 x 1000
                    MultiplyCase{"999000", 1180591620717411303424.0f, "1179411029096693892120576000"},
                    MultiplyCase{Nines(45), 2.0f, Nines(45)}));

// 8640000000 has the groups 8, 640, 0 and 0; the two lowest turn into the M.
TEST(WholeMultiply, LargeFactorShowsItsSuffix) {
    EXPECT_EQ(WholeFrom("500000").Multiply(17280.0f).ToString(), "8,640M");
}

// A whole number changed by a part: the exact result and its len.
struct ChangeCase {
    std::string digits;
    BigPartNumber part;
    std::string result;
    int len;
};

class WholeAddPart : public testing::TestWithParam<ChangeCase> {};

// Add changes the number in place. 999999 + 1 carries through both groups and opens a third, and
// len has to follow.
TEST_P(WholeAddPart, CarriesAndKeepsLen) {
    BigWholeNumber n = WholeFrom(GetParam().digits);
    n.Add(GetParam().part);
    EXPECT_EQ(DigitsOf(n), GetParam().result);
    EXPECT_EQ(n.len, GetParam().len);
}

// A thousand of -1 counts thousandths: 1500 of them are 1.5 and add 1, while 999 add nothing, so
// the fraction is cut, not rounded. {999, 14} fits on its own, yet added to 10^42 it makes 10^45,
// so the ceiling also has to hold for a carry out of the top group.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeAddPart,
    testing::Values(ChangeCase{"999999", {1, 0}, "1000000", 3},
                    ChangeCase{"0", {1234567, 1}, "1234567000", 4},
                    ChangeCase{"0", {2147483647, 11}, WithZeros("2147483647", 33), 15},
                    // zero parts leave the number, and its len, alone
                    ChangeCase{"5", {0, 9}, "5", 1}, ChangeCase{"5", {-7, 2}, "5", 1},
                    // pieces below the units are fractions
                    ChangeCase{"5", {1500, -1}, "6", 1}, ChangeCase{"5", {999, -1}, "5", 1},
                    // out of range: the largest value
                    ChangeCase{Nines(45), {1, 0}, Nines(45), 15},
                    ChangeCase{WithZeros("1", 42), {999, 14}, Nines(45), 15},
                    ChangeCase{"0", {1000, 14}, Nines(45), 15},
                    ChangeCase{"0", {2147483647, 12}, Nines(45), 15}, ChangeCase{"0", {1, 15}, Nines(45), 15},
                    ChangeCase{"7", {1, std::numeric_limits<int32_t>::max()}, Nines(45), 15}));

class WholeSubPart : public testing::TestWithParam<ChangeCase> {};

// Sub works in place too and stops at zero. Emptied top groups must leave len: 1000000 - 1 is 999
// and 999, two groups where there were three.
TEST_P(WholeSubPart, BorrowsAndShrinksLen) {
    BigWholeNumber n = WholeFrom(GetParam().digits);
    n.Sub(GetParam().part);
    EXPECT_EQ(DigitsOf(n), GetParam().result);
    EXPECT_EQ(n.len, GetParam().len);
}

INSTANTIATE_TEST_SUITE_P(Table, WholeSubPart,
                         testing::Values(ChangeCase{"2000", {1500, 0}, "500", 1},
                                         ChangeCase{"1000000", {1, 0}, "999999", 2},
                                         ChangeCase{"1234567000", {1234567, 1}, "0", 1},
                                         ChangeCase{Nines(45), {999999, 13}, Nines(39), 13},
                                         // more than the number: zero
                                         ChangeCase{"1999", {2, 1}, "0", 1},
                                         ChangeCase{Nines(45), {1, 15}, "0", 1},
                                         ChangeCase{"5", {0, 20}, "5", 1}));

struct CompareCase {
    std::string digits;
    BigPartNumber part;
    bool result;
};

class WholeCompare : public testing::TestWithParam<CompareCase> {};

// The thousand of a part does not settle the order by itself, since its value may pass 999: {1500,
// 0} reaches into the second group, so 2000 covers it and 1400 does not. Equal amounts count as
// covered.
TEST_P(WholeCompare, AgainstPart) {
    EXPECT_EQ(WholeFrom(GetParam().digits).IsBiggerOrEqualTo(GetParam().part), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeCompare,
    testing::Values(CompareCase{"1500000", {1600, 1}, false}, CompareCase{"1600000", {1600, 1}, true},
                    CompareCase{"0", {0, 0}, true}, CompareCase{"999", {1, 1}, false},
                    CompareCase{"1000", {1, 1}, true}, CompareCase{"1999999", {2, 2}, false},
                    CompareCase{"5", {5000, 0}, false}, CompareCase{"1400", {1500, 0}, false},
                    CompareCase{"2000", {1500, 0}, true},
                    // a zero part is covered by every number, whatever its thousand
                    CompareCase{"5", {0, 3}, true}, CompareCase{"0", {0, 14}, true},
                    CompareCase{Nines(45), {1, 15}, false}, CompareCase{Nines(45), {999999, 13}, true}));

TEST(WholeNumber, BiggerThanZero) {
    EXPECT_FALSE(BigWholeNumber().IsBiggerThanZero());
    EXPECT_TRUE(WholeFrom("1").IsBiggerThanZero());
    EXPECT_TRUE(WholeFrom("1000000").IsBiggerThanZero());
    BigWholeNumber n;
    // If a zero part with a high thousand raised len, the groups would still hold nothing but both
    // checks below could take the number for a large one.
    n.Add(BigPartNumber(0, 6));
    EXPECT_FALSE(n.IsBiggerThanZero()) << "adding nothing must not make zero look positive";
    EXPECT_FALSE(n.IsBiggerOrEqualTo(BigPartNumber(1, 5)));
}

// Adding a number to itself makes source and target the same object, so a group must not be read
// again once it is overwritten. In 999999999 + itself the lowest group gives 1998, which leaves
// 998 and carries 1 upwards.
TEST(WholeNumber, AddWholeIncludingItself) {
    BigWholeNumber a = WholeFrom("999999");
    a.Add(WholeFrom("1"));
    EXPECT_EQ(DigitsOf(a), "1000000");
    a.Add(a);
    EXPECT_EQ(DigitsOf(a), "2000000");
    BigWholeNumber b = WholeFrom("999999999");
    b.Add(b);
    EXPECT_EQ(DigitsOf(b), "1999999998");
    EXPECT_EQ(b.len, 4);
    // 5 x 10^44 doubled is 10^45, the first value that would need a sixteenth group.
    BigWholeNumber top = WholeFrom(WithZeros("5", 44));
    top.Add(top);
    EXPECT_EQ(DigitsOf(top), Nines(45));
}

// -5 becomes 0 and 1500 becomes 999; the excess is dropped and not carried into the next group.
TEST(WholeNumber, DamagedStoredGroupsAreClampedIntoRange) {
    BigWholeNumber::Groups g{};
    g[0] = -5;
    g[1] = 1500;
    const BigWholeNumber n(g);
    EXPECT_EQ(DigitsOf(n), "999000");
    EXPECT_EQ(n.len, 2);
}

// The highest group that is not zero, here index 4, decides len, even with empty groups below it.
// The 3 in group 1 stays stored but lies below the two groups shown.
TEST(WholeNumber, FromStoredGroupsFindsLen) {
    BigWholeNumber::Groups g{};
    g[4] = 7;
    g[1] = 3;
    const BigWholeNumber n(g);
    EXPECT_EQ(n.len, 5);
    EXPECT_EQ(n.values, g);
    EXPECT_EQ(n.ToString(), "7,000T");
}

}  // namespace
