// SPDX-License-Identifier: GPL-3.0-or-later

#include "matrix_file.h"

#include <gtest/gtest.h>

#include <string>

#include "error.h"

namespace dualcut::cli {
namespace {

// Checks how matrix text is split into cells, which shapes are refused and that two matrices must
// agree in order. The refusal tests pass text through a helper that turns a thrown Refusal into
// its message. Accepted text gives an empty string, which matches none of the expected messages,
// and an exception of another type escapes and fails the test.
std::string RefusalOf(std::string_view text) {
    try {
        ParseMatrixFile(text, "a.tsv");
    } catch (const Refusal& e) {
        return e.what();
    }
    return {};
}

TEST(MatrixFile, ReadsTabAndSpaceSeparatedRows) {
    EXPECT_EQ(ParseMatrixFile("0\t1\n1\t0\n", "a.tsv"), (CellBlock{{"0", "1"}, {"1", "0"}}));
    // Cells keep their texts: blanks are the run's business, spaces are part of a cell.
    EXPECT_EQ(ParseMatrixFile("\t 1\r\n1\t\r\n", "a.tsv"), (CellBlock{{"", " 1"}, {"1", ""}}));
    // Without a TAB in the text, a run of spaces is one separator, and spaces at either end of a
    // line make no cell.
    EXPECT_EQ(ParseMatrixFile("  0   2.5\n2.5 0  \n", "a.tsv"),
              (CellBlock{{"0", "2.5"}, {"2.5", "0"}}));
    EXPECT_EQ(ParseMatrixFile("x", "a.tsv"), (CellBlock{{"x"}}));
}

TEST(MatrixFile, IgnoresByteOrderMarkAndBlankLinesAtTheEnd) {
    EXPECT_EQ(ParseMatrixFile("\xEF\xBB\xBF"
                              "0\t1\n1\t0\n\n\r\n",
                              "a.tsv"),
              (CellBlock{{"0", "1"}, {"1", "0"}}));
}

TEST(MatrixFile, RefusesShapesNamingFileLineAndCounts) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "a.tsv: empty, expected the rows of a matrix"},
        {"\n\n", "a.tsv: empty, expected the rows of a matrix"},
        {"0\t1\n1\t0\t0\n", "a.tsv:2: 3 cells, expected 2 (a square matrix of 2 rows)"},
        {"0\t1\t1\n1\t0\t1\n", "a.tsv:1: 3 cells, expected 2 (a square matrix of 2 rows)"},
        {"0\t1\n\n1\t0\n", "a.tsv:1: 2 cells, expected 3 (a square matrix of 3 rows)"},
        // A line without TAB in a TAB-separated file is one cell, spaces and all.
        {"0\t1\n1 0\n", "a.tsv:2: 1 cell, expected 2 (a square matrix of 2 rows)"},
        {"0 1\n1\n", "a.tsv:2: 1 cell, expected 2 (a square matrix of 2 rows)"},
        {std::string(101, '\n') + "0", "a.tsv: 102 rows, at most 100 allowed"},
    };
    // Blank lines before the last filled one count as rows, so 101 newlines and a "0" make 102.
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.text), c.message) << c.text;
}

TEST(MatrixFile, RefusesAWideLineWithoutStoringIt) {
    const std::string text = std::string(1'000'000, '\t') + "0\n1\t0\n";
    EXPECT_EQ(RefusalOf(text), "a.tsv:1: 1000001 cells, expected 2 (a square matrix of 2 rows)");
}

TEST(MatrixFile, OrdersMustAgree) {
    const CellBlock two{{"0", "1"}, {"1", "0"}};
    const CellBlock one{{"0"}};
    EXPECT_NO_THROW(CheckSameOrder(two, "a.tsv", two, "w.tsv"));
    try {
        CheckSameOrder(two, "a.tsv", one, "w.tsv");
        // Without this, a call that throws nothing would pass unnoticed.
        FAIL() << "orders 2 and 1 accepted";
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), "a.tsv is 2 × 2 but w.tsv is 1 × 1");
    }
}

}  // namespace
}  // namespace dualcut::cli
