// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <CLI/CLI.hpp>

#include "command.h"

namespace dualcut::cli {

// "cuts NETWORK": every minimum cut of the network and each edge's share of the risk.
Command AddCutsCommand(CLI::App& program);

}  // namespace dualcut::cli
