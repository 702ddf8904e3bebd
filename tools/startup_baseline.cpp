// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for dualcut-cli's start-up: a hello-world linked as it is (the C++ run time and
// double-conversion linked in or loaded, as DUALCUT_STATIC_RUNTIME says, and the maths library;
// igraph and Boost.Graph's library are opened only when a GML file or a DOT file beyond the
// plain subset is read) that prints one line with them.
// tools/startup_benchmark.sh runs the two side by side.
#include <double-conversion/double-conversion.h>

#include <cmath>
#include <iostream>

int main(int argc, char** /*argv*/) {
    char digits[32];
    double_conversion::StringBuilder builder(digits, sizeof digits);
    double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToShortest(
        std::log(argc + 1.0), &builder);
    std::cout << "startup-baseline " << builder.Finalize() << '\n';
    return 0;
}
