// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace dualcut::cli {

// A subcommand as registered on the program: its parser, and what runs when the command line
// named it. run returns the exit status; it may throw Refusal (exit status 2).
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// Every subcommand answers --version like the program.
void AddVersionFlag(CLI::App& app);

// The one decimal separator character of --separator, checked while the command line is parsed.
void AddSeparatorOption(CLI::App& app, char32_t& separator);

}  // namespace dualcut::cli
