// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cell_block.h"

// Where a pasted block lands in a square grid of data cells, and the writing of it there.
namespace dualcut {

struct CellRect {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;

    int Bottom() const { return top + rows - 1; }
    int Right() const { return left + columns - 1; }
    bool operator==(const CellRect&) const = default;
};

// The cells a block of `size` covers with its first cell at (row, column), when all of them
// lie in rows and columns first..last; nothing when any would fall outside, or the block is
// empty.
std::optional<CellRect> PlaceBlock(CellBlockSize size, int row, int column, int first, int last);

// Writes the block's cells into `rect` (from PlaceBlock) through set(row, column, text). A row
// shorter than the block leaves the rest of its line as it was.
void WriteBlock(const CellBlock& block, const CellRect& rect,
                const std::function<void(int row, int column, const std::string& text)>& set);

}  // namespace dualcut
