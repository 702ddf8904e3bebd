// SPDX-License-Identifier: GPL-3.0-or-later

#include "command.h"

#include <string>

namespace dualcut::cli {

void AddVersionFlag(CLI::App& app) {
    app.set_version_flag("--version", std::string("dualcut-cli ") + DUALCUT_VERSION);
}

void AddSeparatorOption(CLI::App& app, char& separator) {
    app.add_option_function<std::string>(
           "--separator", [&separator](const std::string& text) { separator = text.front(); },
           "Decimal separator of the reals read and written (default \".\")")
        ->type_name("C")
        ->check([](const std::string& text) -> std::string {
            if (text.size() == 1 && text.find_first_of("0123456789+-eE \t") == text.npos) return {};
            return "the separator is one character, not a digit, sign, space or E";
        });
}

}  // namespace dualcut::cli
