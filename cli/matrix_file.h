// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "cell_block.h"

// Matrix files: one row per line in the clipboard format of the grids, cells separated by TABs,
// or by spaces when the file holds no TAB.
namespace dualcut::cli {

// The cells of a square matrix of order 1..MaxN. A byte-order mark and line ends at the end of
// the file are ignored. Throws Refusal naming `name`, the line and the counts when the file is
// empty, has more than MaxN rows or a line whose cell count differs from the number of rows.
CellBlock ParseMatrixFile(std::string_view text, std::string_view name);

// Throws Refusal when the two matrices differ in order.
void CheckSameOrder(const CellBlock& adjacency, std::string_view adjacencyName,
                    const CellBlock& weights, std::string_view weightsName);

}  // namespace dualcut::cli
