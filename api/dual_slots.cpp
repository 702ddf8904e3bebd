// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual_slots.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "numeric_text.h"

namespace dualcut {
namespace {

const std::string kZero = "0";

}  // namespace

DualSlots::DualSlots(const planar::DualGraph& dual, char32_t separator)
    : rows_(dual.order), separator_(separator) {
    // The cells DualMatrixTexts writes: each bundle in the index at (a, b) and (b, a), put in
    // row and column order before any text is made.
    struct Place {
        std::size_t row;
        std::size_t column;
        std::size_t bundle;
    };
    std::vector<Place> places;
    places.reserve(2 * dual.index.size());
    for (const auto& [key, index] : dual.index) {
        const std::size_t i = key / dual.order;
        const std::size_t j = key % dual.order;
        places.push_back({i, j, index});
        if (i != j) places.push_back({j, i, index});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    for (const Place& place : places) {
        const planar::DualGraph::Bundle& bundle = dual.bundles[place.bundle];
        Cell& cell = rows_[place.row].emplace_back();
        cell.column = static_cast<int>(place.column + 1);
        cell.text = {IntToText(bundle.multiplicity), RealToText(bundle.weight, separator)};
    }
    lent_[0].assign(dual.order, kZero);
    lent_[1] = lent_[0];
}

std::string DualSlots::CellText(Grid grid, int row, int column) const {
    if (row < 1 || row > Order() || column < 1 || column > Order())
        throw std::out_of_range("DualSlots: no cell (" + std::to_string(row) + ", " +
                                std::to_string(column) + ")");
    for (const Cell& cell : rows_[static_cast<std::size_t>(row - 1)])
        if (cell.column == column) return cell.text[Which(grid)];
    return "0";
}

const std::string* DualSlots::HeldRow(Grid grid, int row, int columns) const {
    if (row < 1 || row > Order() || columns < 0 || columns > Order()) return nullptr;
    const std::size_t g = Which(grid);
    std::vector<std::string>& lent = lent_[g];
    if (lent_row_[g] != row) {
        if (lent_row_[g] != 0)
            for (const Cell& cell : rows_[static_cast<std::size_t>(lent_row_[g] - 1)])
                // From a string: GCC 12 at -O3 reports a bogus -Wrestrict for "0" (GCC bug
                // 105329).
                lent[static_cast<std::size_t>(cell.column - 1)] = kZero;
        for (const Cell& cell : rows_[static_cast<std::size_t>(row - 1)])
            lent[static_cast<std::size_t>(cell.column - 1)] = cell.text[g];
        lent_row_[g] = row;
    }
    return lent.data();
}

void DualSlots::SetCellText(Grid /*grid*/, int /*row*/, int /*column*/,
                            const std::string& /*text*/) {
    throw std::logic_error("the dual's texts have no blank cell to fill");
}

void DualSlots::SetResult(ResultSlot slot, const std::string& text) {
    results_.at(static_cast<std::size_t>(slot)) = text;
}

const std::string& DualSlots::Result(ResultSlot slot) const {
    return results_.at(static_cast<std::size_t>(slot));
}

}  // namespace dualcut
