// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <vector>

#include "matrix_store.h"
#include "window_slots.h"

namespace dualcut {

// Slots held in memory, for running the estimate without a window.
class MemorySlots : public TWindowSlots {
public:
    static constexpr int kSide = MaxN + 1;

    static constexpr std::size_t kCells = std::size_t{kSide} * kSide;

    std::array<std::vector<std::string>, 2> cells{std::vector<std::string>(kCells),
                                                  std::vector<std::string>(kCells)};
    std::string p;
    std::array<std::string, 5> results;
    char32_t separator = U'.';

    std::string CellText(Grid grid, int row, int column) const override {
        return cells[Index(grid)][Offset(row, column)];
    }
    const std::string* HeldRow(Grid grid, int row, int columns) const override {
        if (row < 0 || row >= kSide || columns < 0 || columns >= kSide) return nullptr;
        return &cells[Index(grid)][Offset(row, 1)];
    }
    void SetCellText(Grid grid, int row, int column, const std::string& text) override {
        cells[Index(grid)][Offset(row, column)] = text;
    }
    std::string PText() const override { return p; }
    void SetResult(ResultSlot slot, const std::string& text) override {
        results[static_cast<std::size_t>(slot)] = text;
    }
    char32_t DecimalSeparator() const override { return separator; }

    const std::string& Result(ResultSlot slot) const {
        return results[static_cast<std::size_t>(slot)];
    }
    std::string& Cell(Grid grid, int row, int column) {
        return cells[Index(grid)][Offset(row, column)];
    }

private:
    static std::size_t Index(Grid grid) { return grid == Grid::Adjacency ? 0 : 1; }
    static std::size_t Offset(int row, int column) {
        return static_cast<std::size_t>(row) * kSide + static_cast<std::size_t>(column);
    }
};

}  // namespace dualcut
