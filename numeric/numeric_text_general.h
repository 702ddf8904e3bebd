// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extended_float.h"

// The full grammars behind the conversions of numeric_text.h, which take short cuts for the
// commonest texts and values. Declared apart so that the tests can hold each short cut against
// the path it stands in for.
namespace dualcut::general {

std::int32_t TextToInt(std::string_view text);
Extended TextToReal(std::string_view text, char32_t separator);
// Every value, zero included, through the 15-digit converter.
std::string RealToText(double value, char32_t separator);

}  // namespace dualcut::general
