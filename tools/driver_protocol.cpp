// SPDX-License-Identifier: GPL-3.0-or-later

#include "driver_protocol.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "matrix_store.h"
#include "numeric_text.h"
#include "run_estimate.h"

namespace dualcut {
namespace {

// A final "\n" ends the last line rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view input) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(input.substr(start));
            break;
        }
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// An empty line is one empty cell.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find('\t', start);
        cells.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return cells;
        start = end + 1;
    }
}

// How a refusal shows the input it refuses: in double quotes, with control characters, quotes
// and backslashes escaped as in C, so that a CR or a TAB is seen rather than acted on, and cut
// after kQuotedCharacters characters (UTF-8 sequences count as one) so that a huge line does
// not flood the terminal.
constexpr std::size_t kQuotedCharacters = 80;

std::string QuoteInput(std::string_view text) {
    std::string quoted = "\"";
    std::size_t characters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation && ++characters > kQuotedCharacters) {
            quoted += "\"…";
            return quoted;
        }
        switch (c) {
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    quoted += "\\x";
                    quoted += kHex[byte >> 4];
                    quoted += kHex[byte & 0xF];
                } else {
                    quoted += c;
                }
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace

std::optional<std::string> ReadCase(std::string_view input, DriverCase& target) {
    const std::vector<std::string_view> lines = SplitLines(input);
    if (lines.size() < 3) return "expected the order, p and the separator";

    int n = 0;
    const std::string_view order = lines[0];
    const auto [end, ec] = std::from_chars(order.data(), order.data() + order.size(), n);
    if (ec != std::errc() || end != order.data() + order.size()) {
        return "the order is not a decimal integer: " + QuoteInput(order);
    }
    if (n > MaxN) return "the order is above " + std::to_string(MaxN);
    // Any one character in UTF-8: read back, it must give the same bytes.
    const char32_t separator = SeparatorFrom(lines[2]);
    if (SeparatorText(separator) != lines[2]) {
        return "the separator must be one character: " + QuoteInput(lines[2]);
    }

    // A negative order is passed on as it stands; it simply has no rows.
    const std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (lines.size() != 3 + 2 * rows) return "expected " + std::to_string(2 * rows) + " grid rows";

    MemorySlots& slots = target.slots;
    target.order = n;
    slots.p = lines[1];
    slots.separator = separator;
    // Shows in the output if the run ever leaves a slot of an earlier run standing.
    for (auto& text : slots.results)
        text = "stale";
    for (std::size_t r = 0; r < 2 * rows; ++r) {
        const std::vector<std::string_view> cells = SplitCells(lines[3 + r]);
        if (cells.size() != rows) return "row " + std::to_string(r + 1) + " does not have N cells";
        const Grid grid = r < rows ? Grid::Adjacency : Grid::Weights;
        const int row = static_cast<int>(r % rows) + 1;
        for (std::size_t c = 0; c < rows; ++c)
            slots.Cell(grid, row, static_cast<int>(c) + 1) = cells[c];
    }
    return std::nullopt;
}

std::optional<std::string> RunCase(DriverCase& target) {
    SharedOrder = target.order;
    try {
        RunEstimate(target.slots);
    } catch (const Error& e) {
        return e.what();
    }
    return std::nullopt;
}

std::string FormatResults(const MemorySlots& slots, const std::optional<std::string>& error) {
    static constexpr std::pair<const char*, ResultSlot> kKeys[] = {
        {"D", ResultSlot::D},         {"C", ResultSlot::C},           {"P", ResultSlot::P},
        {"count", ResultSlot::Count}, {"aux", ResultSlot::Auxiliary},
    };
    std::string out;
    for (const auto& [key, slot] : kKeys)
        out += std::string(key) + '\t' + slots.Result(slot) + '\n';
    if (error) out += "error\t" + *error + '\n';
    return out;
}

}  // namespace dualcut
