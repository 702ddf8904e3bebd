// SPDX-License-Identifier: GPL-3.0-or-later

// The command line built without Qt Charts, as for the sanitizer runs: no pictures.
#include "check_plot.h"
#include "refusal.h"

namespace dualcut::cli {

bool CanPlot() {
    return false;
}

void WriteCheckPlot(const std::vector<CheckRow>& /*rows*/, const std::string& /*path*/,
                    char32_t /*separator*/) {
    throw Refusal("--plot: this dualcut-cli was built without Qt Charts and draws no pictures");
}

}  // namespace dualcut::cli
