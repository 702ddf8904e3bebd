// Runs the estimate once on a case read from standard input and prints every result slot.
//
// Input lines (ended by "\n"): the order N; the p text; the decimal separator (one character);
// N rows of the adjacency grid, then N rows of the weight grid, cells separated by TAB.
// Output: "D", "C", "P", "count", "aux", each with TAB and the slot's text after the run, then
// "error" TAB message when the run ended by an error. Exit 0 for every completed run, 2 for
// input that does not follow this format.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "matrix_store.h"
#include "memory_slots.h"
#include "run_estimate.h"

namespace {

using dualcut::Grid;
using dualcut::ResultSlot;

int Refuse(const std::string& why) {
    std::cerr << "estimate-driver: " << why << '\n';
    return 2;
}

std::vector<std::string> SplitLines(const std::string& input) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(input.substr(start));
            break;
        }
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find('\t', start);
        cells.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return cells;
        start = end + 1;
    }
}

}  // namespace

int main() {
    const std::string input{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    const std::vector<std::string> lines = SplitLines(input);
    if (lines.size() < 3) return Refuse("expected the order, p and the separator");

    int n = 0;
    const std::string& order = lines[0];
    const auto [end, ec] = std::from_chars(order.data(), order.data() + order.size(), n);
    if (ec != std::errc() || end != order.data() + order.size()) {
        return Refuse("the order is not a decimal integer: " + order);
    }
    if (n > dualcut::MaxN) return Refuse("the order is above " + std::to_string(dualcut::MaxN));
    if (lines[2].size() != 1) return Refuse("the separator must be one character");

    const std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (lines.size() != 3 + 2 * rows) return Refuse("expected " + std::to_string(2 * rows) + " grid rows");

    auto slots = std::make_unique<dualcut::MemorySlots>();
    slots->p = lines[1];
    slots->separator = lines[2][0];
    for (auto& text : slots->results) text = "stale";
    for (std::size_t r = 0; r < 2 * rows; ++r) {
        const std::vector<std::string> cells = SplitCells(lines[3 + r]);
        if (cells.size() != rows) return Refuse("row " + std::to_string(r + 1) + " does not have N cells");
        const Grid grid = r < rows ? Grid::Adjacency : Grid::Weights;
        const int row = static_cast<int>(r % rows) + 1;
        for (std::size_t c = 0; c < rows; ++c) slots->Cell(grid, row, static_cast<int>(c) + 1) = cells[c];
    }

    dualcut::SharedOrder = n;
    std::string error;
    try {
        dualcut::RunEstimate(*slots);
    } catch (const dualcut::Error& e) {
        error = e.what();
    }

    static constexpr std::pair<const char*, ResultSlot> kKeys[] = {
        {"D", ResultSlot::D},         {"C", ResultSlot::C},
        {"P", ResultSlot::P},         {"count", ResultSlot::Count},
        {"aux", ResultSlot::Auxiliary},
    };
    std::string out;
    for (const auto& [key, slot] : kKeys) out += std::string(key) + '\t' + slots->Result(slot) + '\n';
    if (!error.empty()) out += "error\t" + error + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
