// SPDX-License-Identifier: GPL-3.0-or-later

#include "block_placement.h"

namespace dualcut {

// Finds the rectangle a block covers, refusing the whole block instead of clipping it, then hands
// the cells to a callback at offsets from the rectangle's corner.
std::optional<CellRect> PlaceBlock(CellBlockSize size, int row, int column, int first, int last) {
    if (size.rows == 0 || size.columns == 0) return std::nullopt;
    // Must precede the calls of room: with start beyond last, last - start would be negative and
    // the cast would turn it into a huge room.
    if (row < first || column < first || row > last || column > last) return std::nullopt;
    // Compared as sizes, so a block of millions of rows cannot overflow an int on the way.
    const auto room = [last](int start) { return static_cast<std::size_t>(last - start) + 1; };
    if (size.rows > room(row) || size.columns > room(column)) return std::nullopt;
    return CellRect{row, column, static_cast<int>(size.rows), static_cast<int>(size.columns)};
}

void WriteBlock(const CellBlock& block, const CellRect& rect,
                const std::function<void(int row, int column, const std::string& text)>& set) {
    // Bounded by both block and rect, so cells beyond rect are dropped.
    for (std::size_t i = 0; i < block.size() && static_cast<int>(i) < rect.rows; ++i) {
        const auto& cells = block[i];
        for (std::size_t j = 0; j < cells.size() && static_cast<int>(j) < rect.columns; ++j)
            set(rect.top + static_cast<int>(i), rect.left + static_cast<int>(j), cells[j]);
    }
}

}  // namespace dualcut
