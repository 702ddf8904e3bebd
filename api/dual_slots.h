// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <vector>

#include "dual_graph.h"
#include "window_slots.h"

namespace dualcut {

// The window's texts of a network's dual, as MatricesOf(dual, separator) writes them into the
// grids, kept by bundle: a dual has about three nonzero cells in a row of up to 100, and full
// grids of texts cost more to make, and their fresh pages more to touch, than the run that
// reads them. The result slots start empty; p comes with each run.
class DualSlots : public TWindowSlots {
public:
    DualSlots(const planar::DualGraph& dual, char32_t separator);

    std::string CellText(Grid grid, int row, int column) const override;
    // Lent one row at a time for each grid.
    const std::string* HeldRow(Grid grid, int row, int columns) const override;
    // No cell is blank, so the run writes none.
    void SetCellText(Grid grid, int row, int column, const std::string& text) override;
    std::string PText() const override { return {}; }
    void SetResult(ResultSlot slot, const std::string& text) override;
    char32_t DecimalSeparator() const override { return separator_; }

    const std::string& Result(ResultSlot slot) const;
    int Order() const { return static_cast<int>(rows_.size()); }

private:
    struct Cell {
        int column = 0;                   // from 1
        std::array<std::string, 2> text;  // by grid: adjacency, weights
    };

    static std::size_t Which(Grid grid) { return grid == Grid::Adjacency ? 0 : 1; }

    std::vector<std::vector<Cell>> rows_;  // each row's nonzero cells, by column
    char32_t separator_;
    std::array<std::string, 5> results_;
    // The row last lent of each grid, "0" but for that row's cells.
    mutable std::array<std::vector<std::string>, 2> lent_;
    mutable std::array<int, 2> lent_row_ = {0, 0};
};

}  // namespace dualcut
