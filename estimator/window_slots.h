// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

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
    // The text of a cell where the slots hold it as it is, valid until a cell text is set;
    // nullptr where they do not (the window's cells are Qt's), and CellText gives it.
    virtual const std::string* HeldCellText(Grid /*grid*/, int /*row*/, int /*column*/) const {
        return nullptr;
    }
    virtual void SetCellText(Grid grid, int row, int column, const std::string& text) = 0;

    // The text of the p field.
    virtual std::string PText() const = 0;

    virtual void SetResult(ResultSlot slot, const std::string& text) = 0;

    // The decimal separator the user reads and writes reals with: one Unicode character.
    virtual char32_t DecimalSeparator() const = 0;
};

// Reads cell texts through the slots: the held text where there is one, else a copy. The run
// reads 20 000 cells on a full grid, mostly "0", where the copies cost more than the reading.
class CellReader {
public:
    explicit CellReader(const TWindowSlots& texts) : slots_(texts) {}

    // Valid until the next call or until a cell text is set.
    std::string_view operator()(Grid grid, int row, int column) {
        if (const std::string* held = slots_.HeldCellText(grid, row, column)) return *held;
        copy_ = slots_.CellText(grid, row, column);
        return copy_;
    }

private:
    const TWindowSlots& slots_;
    std::string copy_;
};

}  // namespace dualcut
