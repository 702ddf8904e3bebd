// SPDX-License-Identifier: GPL-3.0-or-later

// Any clipboard text: the measured size matches the parse, a formatted block parses back to
// itself, and a paste writes nothing outside the rectangle it was placed in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "block_placement.h"
#include "cell_block.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_cell_block: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dualcut;
    if (size < 2) return 0;
    // The first two bytes choose where the paste goes in a 10 × 10 grid with headers.
    const int row = data[0] % 12;
    const int column = data[1] % 12;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const CellBlock block = ParseCellBlock(text);
    const CellBlockSize measured = MeasureCellBlock(text);
    std::size_t columns = 0;
    for (const auto& cells : block) {
        Check(!cells.empty(), "a row without cells");
        columns = std::max(columns, cells.size());
    }
    Check(measured.rows == block.size() && measured.columns == columns, "size differs from parse");
    Check(ParseCellBlock(FormatCellBlock(block)) == block, "a copied block does not parse back");

    constexpr int kLast = 10;
    constexpr std::size_t kSide = kLast + 1;
    std::vector<std::string> grid(kSide * kSide, "old");
    const auto cell = [&](int r, int c) -> std::string& {
        return grid[static_cast<std::size_t>(r) * kSide + static_cast<std::size_t>(c)];
    };
    const auto rect = PlaceBlock(measured, row, column, 1, kLast);
    if (!rect) return 0;
    Check(rect->top >= 1 && rect->left >= 1 && rect->Bottom() <= kLast && rect->Right() <= kLast,
          "placed outside the data cells");
    WriteBlock(block, *rect, [&](int r, int c, const std::string& text) {
        Check(r >= rect->top && r <= rect->Bottom() && c >= rect->left && c <= rect->Right(),
              "wrote outside the placed rectangle");
        cell(r, c) = text;
    });
    for (int r = 0; r <= kLast; ++r) {
        for (int c = 0; c <= kLast; ++c) {
            const bool inside =
                r >= rect->top && r <= rect->Bottom() && c >= rect->left && c <= rect->Right();
            if (!inside) Check(cell(r, c) == "old", "a cell outside the block changed");
        }
    }
    return 0;
}
