// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "command.h"

namespace dualcut::cli {

// `check`: the true probability that the network falls apart beside the window's estimate, for
// one p or a log-spaced range, as text, JSON or CSV, and optionally drawn.
Command AddCheckCommand(CLI::App& program);

}  // namespace dualcut::cli
