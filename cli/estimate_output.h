// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "estimate.h"

namespace dualcut::cli {

// The result lines "D", "C", "P", "count", "aux" TAB text, and "error" TAB message when the
// run stopped.
std::string FormatOutcomeText(const EstimateOutcome& outcome);

// The same keys as a JSON object; texts that are not UTF-8 are mended, never refused.
std::string FormatOutcomeJson(const EstimateOutcome& outcome);

}  // namespace dualcut::cli
