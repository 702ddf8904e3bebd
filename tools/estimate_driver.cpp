// Runs the estimate once on a case read from standard input and prints every result slot, in
// the protocol of driver_protocol.h. Exit 0 for every completed run, 2 for input that does not
// follow the protocol.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "driver_protocol.h"

int main() {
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
