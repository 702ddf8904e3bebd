// SPDX-License-Identifier: GPL-3.0-or-later

#include "matrix_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "error.h"
#include "matrix_store.h"

namespace dualcut::cli {
namespace {

std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + ' ' + what + (n == 1 ? "" : "s");
}

// The lines of a text that ends without a line end, as the clipboard format splits them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// The cells of one line of a file that does (`tabs`) or does not hold a TAB.
std::size_t CellCount(std::string_view line, bool tabs) {
    if (tabs && line.find('\t') == std::string_view::npos) return 1;
    return std::max<std::size_t>(MeasureCellBlock(line).columns, 1);
}

}  // namespace

CellBlock ParseMatrixFile(std::string_view text, std::string_view name) {
    const std::string file(name);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Editors often leave blank lines at the end; they are no rows.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty()) throw Refusal(file + ": empty, expected the rows of a matrix");

    // The shape is checked before a cell is stored, so that a huge file costs no memory.
    const std::vector<std::string_view> lines = SplitLines(text);
    const std::size_t n = lines.size();
    if (n > static_cast<std::size_t>(MaxN)) {
        throw Refusal(file + ": " + Count(n, "row") + ", at most " + std::to_string(MaxN) +
                      " allowed");
    }
    const bool tabs = text.find('\t') != std::string_view::npos;
    for (std::size_t row = 0; row < n; ++row) {
        const std::size_t cells = CellCount(lines[row], tabs);
        if (cells != n) {
            throw Refusal(file + ":" + std::to_string(row + 1) + ": " + Count(cells, "cell") +
                          ", expected " + std::to_string(n) + " (a square matrix of " +
                          Count(n, "row") + ")");
        }
    }
    return ParseCellBlock(text);
}

void CheckSameOrder(const CellBlock& adjacency, std::string_view adjacencyName,
                    const CellBlock& weights, std::string_view weightsName) {
    if (adjacency.size() == weights.size()) return;
    throw Refusal(std::string(adjacencyName) + " is " + std::to_string(adjacency.size()) + " × " +
                  std::to_string(adjacency.size()) + " but " + std::string(weightsName) + " is " +
                  std::to_string(weights.size()) + " × " + std::to_string(weights.size()));
}

}  // namespace dualcut::cli
