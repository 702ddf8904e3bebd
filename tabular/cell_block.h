// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Blocks of cell texts in the clipboard format of spreadsheets: one line per row, cells
// separated by TABs. No Qt: the grids' clipboard and the command line's matrix files share it.
namespace dualcut {

// Rows of cell texts; rows may differ in length (a ragged block).
using CellBlock = std::vector<std::vector<std::string>>;

struct CellBlockSize {
    std::size_t rows = 0;
    std::size_t columns = 0;  // of the longest row
};

// Rows end at "\n", "\r\n" or "\r"; one line end at the very end is ignored. When the text
// holds a TAB, cells are split at every TAB and taken as they stand; otherwise (matrices saved
// by numerical tools) at runs of spaces, with spaces around the row dropped, and a row of
// spaces only is one empty cell. The empty text is the empty block.
CellBlock ParseCellBlock(std::string_view text);

// The size ParseCellBlock would give, without building the block: lets a caller refuse a huge
// clipboard text before it allocates a cell for it.
CellBlockSize MeasureCellBlock(std::string_view text);

// TAB between cells and "\n" after each row. ParseCellBlock gives the block back when every
// row has a cell, no cell holds a TAB or line break and, in a block of one column (which has no
// TAB to tell the format by), no cell holds a space.
std::string FormatCellBlock(const CellBlock& block);

}  // namespace dualcut
