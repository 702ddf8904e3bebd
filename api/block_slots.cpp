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
    : adjacency_(std::move(adjacency)),
      weights_(std::move(weights)),
      p_(std::move(p)),
      separator_(separator) {
    const std::size_t n = adjacency_.size();
    const auto square = [n](const CellBlock& block) {
        return block.size() == n && std::all_of(block.begin(), block.end(),
                                                [n](const auto& row) { return row.size() == n; });
    };
    if (square(adjacency_) && square(weights_)) square_ = n;
}

std::string BlockSlots::CellText(Grid grid, int row, int column) const {
    return Cell(grid, row, column);
}

bool BlockSlots::CellIsEmpty(Grid grid, int row, int column) const {
    return Cell(grid, row, column).empty();
}

void BlockSlots::SetCellText(Grid grid, int row, int column, const std::string& text) {
    CellBlock& block = grid == Grid::Adjacency ? adjacency_ : weights_;
    block.at(Index(row)).at(Index(column)) = text;
}

void BlockSlots::SetResult(ResultSlot slot, const std::string& text) {
    results_.at(Index(slot)) = text;
}

const std::string& BlockSlots::Result(ResultSlot slot) const {
    return results_.at(Index(slot));
}

}  // namespace dualcut
