// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the estimate once on a case read from standard input and prints every result slot, in
// the protocol of driver_protocol.h. Exit 0 for every completed run, 2 for input that does not
// follow the protocol or for an unknown argument.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "driver_protocol.h"

namespace {

constexpr const char* kUsage = R"(Usage: estimate-driver < CASE
Runs the estimate once on the case read from standard input, without a window, and prints
every result.

Input, one item a line, each line ended by LF:
  N            the order, a decimal integer up to 100
  p            the text of the edge failure probability
  separator    the decimal separator, one character
  N lines      the adjacency matrix, a row a line, N cells separated by TAB
  N lines      the weight matrix, likewise
Output: the lines D, C, P, count and aux, each with TAB and the text the run left there,
then "error", TAB and the message when the run ended by an error.
Exit status: 0 when the run completed, with or without an error; 2 when the input does not
follow this format.

Example:
  printf '2\n0.1\n.\n0\t2\n2\t0\n0\t1\n1\t0\n' | estimate-driver
)";

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help && argc == 2 ? 0 : 2;
    }

    const std::string input{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    dualcut::DriverCase driverCase;
    if (const auto refusal = dualcut::ReadCase(input, driverCase)) {
        std::cerr << "estimate-driver: " << *refusal << '\n';
        return 2;
    }

    const std::optional<std::string> error = dualcut::RunCase(driverCase);
    const std::string out = dualcut::FormatResults(driverCase.slots, error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
