// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The texts through which the calculation run meets the window. The window, the headless
// driver and the tests each provide them.
namespace dualcut {

enum class Grid { Adjacency, Weights };

enum class ResultSlot { D, C, P, Count, Auxiliary };

class TWindowSlots {
public:
    virtual ~TWindowSlots() = default;

    // Text of a grid cell; an empty cell reads as the empty text.
    virtual std::string CellText(Grid grid, int row, int column) const = 0;
    // Whether CellText is the empty text; slots that hold the texts answer without a copy.
    virtual bool CellIsEmpty(Grid grid, int row, int column) const {
        return CellText(grid, row, column).empty();
    }
    virtual void SetCellText(Grid grid, int row, int column, const std::string& text) = 0;

    // The text of the p field.
    virtual std::string PText() const = 0;

    virtual void SetResult(ResultSlot slot, const std::string& text) = 0;

    // The decimal separator the user reads and writes reals with: one Unicode character.
    virtual char32_t DecimalSeparator() const = 0;
};

}  // namespace dualcut
