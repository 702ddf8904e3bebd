// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <CLI/CLI.hpp>

#include "command.h"

namespace dualcut::cli {

// "estimate": D, C and P from the dual's matrices, exactly as the window calculates them.
// Exit status 0 when the run completed, 1 when it stopped with an error.
Command AddEstimateCommand(CLI::App& program);

}  // namespace dualcut::cli
