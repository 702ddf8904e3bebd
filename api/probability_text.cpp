// SPDX-License-Identifier: GPL-3.0-or-later

#include "probability_text.h"

#include "error.h"
#include "numeric_text.h"

namespace dualcut {

double ReadProbability(const std::string& text, char32_t separator) {
    double p = 0;
    try {
        p = static_cast<double>(TextToReal(text, separator));
    } catch (const ConversionError& e) {
        throw Refusal(std::string("p: ") + e.what());
    }
    if (!(p >= 0 && p <= 1)) throw Refusal("p: " + text + " is not a probability from 0 to 1");
    return p;
}

}  // namespace dualcut
