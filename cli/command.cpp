// SPDX-License-Identifier: GPL-3.0-or-later

#include "command.h"

#include <string>
#include <string_view>

#include "numeric_text.h"

namespace dualcut::cli {

// Adds options shared between subcommands to a CLI11 parser: the version flag, and a separator
// option that validates its text while parsing.
void AddVersionFlag(CLI::App& app) {
    app.set_version_flag("--version", std::string("dualcut-cli ") + DUALCUT_VERSION);
}

// Parsing writes through the reference, so separator must outlive the parser's use.
void AddSeparatorOption(CLI::App& app, char32_t& separator) {
    app.add_option_function<std::string>(
           "--separator",
           [&separator](const std::string& text) { separator = SeparatorFrom(text); },
           "Decimal separator of the reals read and written (default \".\")")
        ->type_name("C")
        ->check([](const std::string& text) -> std::string {
            // Exactly one UTF-8 character, which a number could not be mistaken for.
            const char32_t c = SeparatorFrom(text);
            // Writing the character back and comparing catches text longer than one character.
            const bool single = !text.empty() && SeparatorText(c) == text;
            // The ASCII test comes before the cast, which would otherwise turn U+0130 into the
            // digit 0.
            const bool numeric =
                c < 0x80 && std::string_view("0123456789+-eE \t").find(static_cast<char>(c)) !=
                                std::string_view::npos;
            // An empty string tells CLI11 the value is valid.
            if (single && !numeric) return {};
            return "the separator is one character, not a digit, sign, space or E";
        });
}

}  // namespace dualcut::cli
