// SPDX-License-Identifier: GPL-3.0-or-later

// The command line built without Qt Charts, as for the sanitizer runs: no pictures.
#include "check_plot.h"
#include "refusal.h"

namespace dualcut::cli {
namespace {

constexpr const char* kNoPictures =
    "this dualcut-cli was built without Qt Charts and draws no pictures";

}  // namespace

std::string PlotPathProblem(const std::string& /*path*/) {
    return kNoPictures;
}

void WriteCheckPlot(const std::vector<CheckRow>& /*rows*/, const std::string& /*path*/) {
    throw Refusal(std::string("--plot: ") + kNoPictures);
}

}  // namespace dualcut::cli
