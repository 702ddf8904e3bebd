// SPDX-License-Identifier: GPL-3.0-or-later

// The command line built without Qt, as for the sanitizer runs: no pictures.
#include "cuts_plot.h"
#include "refusal.h"

namespace dualcut::cli {

void WriteCutsPlot(const CutsReport& /*report*/, const std::string& /*path*/) {
    throw Refusal("--plot: this dualcut-cli was built without Qt and draws no pictures");
}

}  // namespace dualcut::cli
