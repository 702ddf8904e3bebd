// SPDX-License-Identifier: GPL-3.0-or-later

#include "block_slots.h"

#include <algorithm>
#include <utility>

namespace dualcut {
namespace {

std::size_t Index(ResultSlot slot) {
    return static_cast<std::size_t>(slot);
}

std::size_t Index(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
}

}  // namespace

BlockSlots::BlockSlots(CellBlock adjacency, CellBlock weights, std::string p, char32_t separator)
    : owned_{std::move(adjacency), std::move(weights)},
      blocks_{&owned_[0], &owned_[1]},
      p_(std::move(p)),
      separator_(separator) {
    MeasureSquare();
}

BlockSlots::BlockSlots(const CellBlock* adjacency, const CellBlock* weights, std::string p,
                       char32_t separator)
    : blocks_{adjacency, weights}, p_(std::move(p)), separator_(separator) {
    MeasureSquare();
}

void BlockSlots::MeasureSquare() {
    const std::size_t n = blocks_[0]->size();
    const auto square = [n](const CellBlock& block) {
        return block.size() == n && std::all_of(block.begin(), block.end(),
                                                [n](const auto& row) { return row.size() == n; });
    };
    if (square(*blocks_[0]) && square(*blocks_[1])) square_ = n;
}

std::string BlockSlots::CellText(Grid grid, int row, int column) const {
    return Cell(grid, row, column);
}

const std::string* BlockSlots::HeldRow(Grid grid, int row, int columns) const {
    const auto i = static_cast<std::size_t>(row - 1);
    if (i >= square_ || columns < 0 || static_cast<std::size_t>(columns) > square_) return nullptr;
    return (*blocks_[Which(grid)])[i].data();
}

void BlockSlots::SetCellText(Grid grid, int row, int column, const std::string& text) {
    const std::size_t k = Which(grid);
    CellBlock& block = owned_[k];
    if (blocks_[k] != &block) {
        block = *blocks_[k];
        blocks_[k] = &block;
    }
    block.at(Index(row)).at(Index(column)) = text;
}

void BlockSlots::SetResult(ResultSlot slot, const std::string& text) {
    results_.at(Index(slot)) = text;
}

const std::string& BlockSlots::Result(ResultSlot slot) const {
    return results_.at(Index(slot));
}

}  // namespace dualcut
