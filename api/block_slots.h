// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>

#include "cell_block.h"
#include "window_slots.h"

namespace dualcut {

// The window's texts for one run from files: the two matrices as blocks of cell texts (row and
// column i of the window is cell i - 1 of the block), p, and the result slots, empty at first
// as in a window just opened.
class BlockSlots : public TWindowSlots {
public:
    BlockSlots(CellBlock adjacency, CellBlock weights, std::string p, char32_t separator);
    // Reads the blocks where they are, which must outlive the slots; a block is copied only
    // when the run writes one of its cells (a blank one), so the caller's blocks never change.
    BlockSlots(const CellBlock* adjacency, const CellBlock* weights, std::string p,
               char32_t separator);
    // The blocks read may be the slots' own.
    BlockSlots(const BlockSlots&) = delete;
    BlockSlots& operator=(const BlockSlots&) = delete;

    std::string CellText(Grid grid, int row, int column) const override;
    const std::string* HeldRow(Grid grid, int row, int columns) const override;
    void SetCellText(Grid grid, int row, int column, const std::string& text) override;
    std::string PText() const override { return p_; }
    void SetResult(ResultSlot slot, const std::string& text) override;
    char32_t DecimalSeparator() const override { return separator_; }

    const std::string& Result(ResultSlot slot) const;
    int Order() const { return static_cast<int>(blocks_[0]->size()); }

private:
    static std::size_t Which(Grid grid) { return grid == Grid::Adjacency ? 0 : 1; }

    // The run reads every cell several times: a square pair of blocks is indexed without
    // measuring the rows again; any other cell goes through the checked lookup.
    const std::string& Cell(Grid grid, int row, int column) const {
        const CellBlock& block = *blocks_[Which(grid)];
        const auto i = static_cast<std::size_t>(row - 1);
        const auto j = static_cast<std::size_t>(column - 1);
        if (i < square_ && j < square_) return block[i][j];
        return block.at(i).at(j);
    }

    void MeasureSquare();

    std::array<CellBlock, 2> owned_;
    std::array<const CellBlock*, 2> blocks_;  // by Which: owned_'s or the caller's
    std::size_t square_ = 0;  // the order of both blocks when every row has that many cells
    std::string p_;
    char32_t separator_;
    std::array<std::string, 5> results_;
};

}  // namespace dualcut
