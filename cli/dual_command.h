// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <CLI/CLI.hpp>

#include "command.h"

namespace dualcut::cli {

// "dual": the matrices of a planar network's dual, ready for the grids or for "estimate".
Command AddDualCommand(CLI::App& program);

}  // namespace dualcut::cli
