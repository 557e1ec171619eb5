/*
 * Feeds short texts to the CSV parser and compares the rows it returns, or the one error it
 * records in the result passed to it. Besides the cells, the tests watch the line number of a row,
 * which has to match the file even after blank rows and quoted line breaks.
 */
#include "economy/csv_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    // Line on which the row starts, counted from 1.
    int line;
    std::vector<std::string> cells;
};

struct CsvCase {
    std::string name;
    std::string text;
    std::vector<Row> rows;
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesRowsWithTheirLines) {
    ConfigResult result;
    const CsvDocument doc = ParseCsv(GetParam().text, "t.csv", result);
    // front() is reached only when the assertion fails, so it is not called on the empty list of a
    // good parse.
    ASSERT_TRUE(result.Ok()) << result.errors.front().ToString();
    const std::vector<Row>& expected = GetParam().rows;
    // A wrong count ends the test here, since the loop indexes both lists.
    ASSERT_EQ(doc.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(doc.records[i].line, expected[i].line) << "row " << i;
        EXPECT_EQ(doc.records[i].cells, expected[i].cells) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvReading,
    testing::Values(
        CsvCase{"Plain", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{"NoLastLineEnd", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{"Crlf", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{"CrOnly", "a,b\r1,2\r", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        CsvCase{"ByteOrderMark",
                "\xEF\xBB\xBFid,name\n10,Blobbit\n",
                {{1, {"id", "name"}}, {2, {"10", "Blobbit"}}}},
        CsvCase{"BlankRowsAreLeftOut", "a,b\n\n  \n,,\n1,2\n\r\n", {{1, {"a", "b"}}, {5, {"1", "2"}}}},
        CsvCase{"EmptyCellsKept",
                "a,b,c\n1,,3\n,2,\n",
                {{1, {"a", "b", "c"}}, {2, {"1", "", "3"}}, {3, {"", "2", ""}}}},
        CsvCase{"QuotedCommaAndQuote",
                "name,note\n\"Blob, the first\",\"say \"\"hi\"\"\"\n",
                {{1, {"name", "note"}}, {2, {"Blob, the first", "say \"hi\""}}}},
        CsvCase{"QuotedLineBreakMovesLaterLines",
                "a,b\n\"two\r\nlines\",x\n3,4\n",
                {{1, {"a", "b"}}, {2, {"two\nlines", "x"}}, {4, {"3", "4"}}}},
        CsvCase{"EmptyQuotedAndSpacesAfterQuote", "a,b\n\"\" ,\"x\"  \n", {{1, {"a", "b"}}, {2, {"", "x"}}}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

struct BrokenCsv {
    std::string name;
    std::string text;
    std::string message;
};

class CsvBroken : public testing::TestWithParam<BrokenCsv> {};

// The second number counts cells, not characters: the open quote is the third character of its
// line but belongs to cell 2. The position is where that cell starts, not the end of the text.
TEST_P(CsvBroken, NamesLineAndColumn) {
    ConfigResult result;
    ParseCsv(GetParam().text, "t.csv", result);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front().ToString(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvBroken,
    testing::Values(BrokenCsv{"QuoteNeverClosed", "a,b\n1,\"open\n2,3\n",
                              "t.csv:2:2: a quoted cell is never closed (a \" is missing)"},
                    BrokenCsv{"TextAfterClosingQuote", "a,b\n1,2\n\"x\"y,3\n",
                              "t.csv:3:1: unexpected text after the closing \" of a quoted cell"}),
    [](const testing::TestParamInfo<BrokenCsv>& info) { return info.param.name; });

}  // namespace
