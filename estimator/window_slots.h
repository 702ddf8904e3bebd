// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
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
    // Where the slots hold the texts of a row's columns 1..columns side by side, the first of
    // them, valid until a cell text is set or the next row of the same grid is asked for;
    // nullptr where they do not (the window's cells are Qt's), and CellText gives each.
    virtual const std::string* HeldRow(Grid /*grid*/, int /*row*/, int /*columns*/) const {
        return nullptr;
    }
    virtual void SetCellText(Grid grid, int row, int column, const std::string& text) = 0;

    // The text of the p field.
    virtual std::string PText() const = 0;

    virtual void SetResult(ResultSlot slot, const std::string& text) = 0;

    // The decimal separator the user reads and writes reals with: one Unicode character.
    virtual char32_t DecimalSeparator() const = 0;
};

// Reads the cells of columns 1..columns through the slots: from the held row where there is
// one, else a copy. The run reads 40 000 cells on full grids, mostly "0", where a copy and a
// call for each cost more than the reading.
class CellReader {
public:
    CellReader(const TWindowSlots& texts, int columns) : slots_(texts), columns_(columns) {}

    // Valid until the next call or until a cell text is set.
    std::string_view operator()(Grid grid, int row, int column) {
        const auto g = static_cast<std::size_t>(grid == Grid::Adjacency ? 0 : 1);
        if (row != row_[g]) {
            row_[g] = row;
            held_[g] = slots_.HeldRow(grid, row, columns_);
        }
        if (held_[g] != nullptr) return held_[g][column - 1];
        copy_ = slots_.CellText(grid, row, column);
        return copy_;
    }

    // After a cell text is set: the held rows may have moved.
    void Forget() { row_[0] = row_[1] = 0; }

private:
    const TWindowSlots& slots_;
    int columns_;
    int row_[2] = {0, 0};  // rows count from 1
    const std::string* held_[2] = {nullptr, nullptr};
    std::string copy_;
};

}  // namespace dualcut
