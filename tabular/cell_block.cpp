// SPDX-License-Identifier: GPL-3.0-or-later

#include "cell_block.h"

#include <algorithm>

namespace dualcut {
namespace {

// Calls row(line) for every row of the text, line without its line end.
template <typename RowFn>
void ForEachLine(std::string_view text, RowFn&& row) {
    // Without this the loop would report one empty line, as the search finds no line end and
    // substr(0) is empty.
    if (text.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            row(text.substr(start));
            return;
        }
        row(text.substr(start, end - start));
        // "\r\n" is one line end: in "a\r\nb" end is 1 and start becomes 3. The size test keeps a
        // "\r" at the very end from reading past the text.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        if (start == text.size()) return;  // one trailing line end ends the block
    }
}

// Calls cell(text) for every cell of one row.
template <typename CellFn>
void ForEachCell(std::string_view line, bool tabs, CellFn&& cell) {
    if (tabs) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = line.find('\t', start);
            // After a TAB at the end of the line, start equals the line's size and substr gives a
            // last empty cell: "1\t" has two cells.
            cell(line.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) return;
            start = end + 1;
        }
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        cell(std::string_view());
        return;
    }
    std::size_t start = first;
    while (start != std::string_view::npos) {
        const std::size_t end = line.find(' ', start);
        cell(line.substr(start, end == std::string_view::npos ? end : end - start));
        // Skips the whole run of spaces: in "0  1 " the second cell starts at 3, and the space
        // after it leads to npos, not to an empty cell.
        start = end == std::string_view::npos ? end : line.find_first_not_of(' ', end);
    }
}

// Asked once for the whole text, so one TAB anywhere sets the format of each row: in "1 2\n3\t4"
// the first row is the single cell "1 2".
bool HasTab(std::string_view text) {
    return text.find('\t') != std::string_view::npos;
}

}  // namespace

CellBlock ParseCellBlock(std::string_view text) {
    const bool tabs = HasTab(text);
    CellBlock block;
    ForEachLine(text, [&](std::string_view line) {
        auto& row = block.emplace_back();
        ForEachCell(line, tabs, [&](std::string_view cell) { row.emplace_back(cell); });
    });
    return block;
}

// Runs the same two splitters as ParseCellBlock and only counts, so a change to the splitting
// rules reaches both.
CellBlockSize MeasureCellBlock(std::string_view text) {
    const bool tabs = HasTab(text);
    CellBlockSize size;
    ForEachLine(text, [&](std::string_view line) {
        std::size_t cells = 0;
        ForEachCell(line, tabs, [&](std::string_view) { ++cells; });
        ++size.rows;
        size.columns = std::max(size.columns, cells);
    });
    return size;
}

std::string FormatCellBlock(const CellBlock& block) {
    std::string text;
    for (const auto& row : block) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j > 0) text += '\t';
            text += row[j];
        }
        // Needed after the last row too: {"1"}, {""} becomes "1\n\n", and with one line end less
        // the empty row would be lost on reading back.
        text += '\n';
    }
    return text;
}

}  // namespace dualcut
