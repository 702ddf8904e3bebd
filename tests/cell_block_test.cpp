// SPDX-License-Identifier: GPL-3.0-or-later

#include "cell_block.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "block_placement.h"

namespace dualcut {
namespace {

// Tests the cell block functions and the placement of blocks in a grid. A table of texts drives
// the parser, and each case also checks that the measured size agrees with the expected block. The
// format test sends blocks through text and back. The placement tests try rectangles at and beyond
// the edges of the grid, then parse, measure, place and write one ragged block.
struct ParseCase {
    const char* name;
    std::string text;
    CellBlock block;
};

class CellBlockParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CellBlockParse, GivesRowsAndCells) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseCellBlock(c.text), c.block);
    const CellBlockSize size = MeasureCellBlock(c.text);
    // Taken from the expected block, not from the parser's output, so the two functions are
    // checked independently; it stays 0 for the empty block.
    std::size_t columns = 0;
    for (const auto& row : c.block)
        columns = std::max(columns, row.size());
    EXPECT_EQ(size.rows, c.block.size());
    EXPECT_EQ(size.columns, columns);
}

// GoogleTest builds the test names from the name field, so names must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellBlockParse,
    testing::Values(
        ParseCase{"SpreadsheetCrlfTrailing", "0\t1\r\n1\t0\r\n", {{"0", "1"}, {"1", "0"}}},
        ParseCase{"BareCarriageReturns", "1\t2\r3\t4", {{"1", "2"}, {"3", "4"}}},
        ParseCase{"OnlyOneTrailingLineEndIgnored", "1\t2\n\n", {{"1", "2"}, {""}}},
        ParseCase{"EmptyCellsKept", "\t5\t\n", {{"", "5", ""}}},
        ParseCase{"SpacesKeptInTabCells", " 1 \t 2", {{" 1 ", " 2"}}},
        ParseCase{
            "SpaceSeparatedRows", "  0  1 1\n1 0   1  \n", {{"0", "1", "1"}, {"1", "0", "1"}}},
        ParseCase{"BlankRowWithoutTabs", "1 2\n   \n3", {{"1", "2"}, {""}, {"3"}}},
        ParseCase{"OneCell", "7\n", {{"7"}}}, ParseCase{"OneLineEnd", "\n", {{""}}},
        ParseCase{"Ragged", "1\t2\t3\n4\n", {{"1", "2", "3"}, {"4"}}}, ParseCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

TEST(CellBlockFormat, TabsBetweenCellsAndLineEndAfterEachRow) {
    const CellBlock block{{"0", "0.5", ""}, {"", "12", "-1"}};
    EXPECT_EQ(FormatCellBlock(block), "0\t0.5\t\n\t12\t-1\n");
    EXPECT_EQ(ParseCellBlock(FormatCellBlock(block)), block);
    // One column writes no TAB, so this goes back through the splitting at spaces, where the blank
    // line must still give one empty cell.
    const CellBlock column{{"1"}, {""}, {"x"}};
    EXPECT_EQ(ParseCellBlock(FormatCellBlock(column)), column);
}

TEST(BlockPlacement, FitsOnlyInsideTheDataCells) {
    EXPECT_EQ(PlaceBlock({3, 3}, 1, 1, 1, 3), (CellRect{1, 1, 3, 3}));
    EXPECT_EQ(PlaceBlock({1, 2}, 3, 2, 1, 3), (CellRect{3, 2, 1, 2}));
    EXPECT_EQ(PlaceBlock({2, 1}, 0, 0, 0, 1), (CellRect{0, 0, 2, 1}));
    EXPECT_FALSE(PlaceBlock({5, 5}, 1, 1, 1, 3));
    // Column 3 of 1..3 has room for one cell, and the block needs two.
    EXPECT_FALSE(PlaceBlock({1, 2}, 3, 3, 1, 3));
    EXPECT_FALSE(PlaceBlock({2, 1}, 3, 1, 1, 3));
    EXPECT_FALSE(PlaceBlock({1, 1}, 0, 1, 1, 3));  // a header cell is no place for data
    EXPECT_FALSE(PlaceBlock({0, 0}, 1, 1, 1, 3));
    // 2^40 cut down to a 32-bit int would be 0 rows, so the size has to be compared before it is
    // converted.
    EXPECT_FALSE(PlaceBlock({std::size_t{1} << 40, 1}, 1, 1, 1, 100));
}

TEST(BlockPlacement, ShortRowsLeaveTheRestOfTheirLine) {
    const CellBlock block = ParseCellBlock("1\t2\n3\n");
    const auto rect = PlaceBlock(MeasureCellBlock("1\t2\n3\n"), 2, 2, 1, 3);
    ASSERT_TRUE(rect);
    // Holds only the cells that were set, so a write to (3, 3), past the short row, would show up
    // as an extra entry.
    std::map<std::pair<int, int>, std::string> written;
    WriteBlock(block, *rect, [&](int row, int column, const std::string& text) {
        written[{row, column}] = text;
    });
    const std::map<std::pair<int, int>, std::string> expected{
        {{2, 2}, "1"}, {{2, 3}, "2"}, {{3, 2}, "3"}};
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace dualcut
