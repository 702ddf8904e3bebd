// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace dualcut {

// p as typed, with `separator` for the decimal point. Throws Refusal, its message starting
// "p: ", for a text that is no number or a number outside [0, 1].
double ReadProbability(const std::string& text, char32_t separator);

}  // namespace dualcut
