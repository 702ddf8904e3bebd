// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extended_float.h"

// Number <-> text conversions the user sees. Independent of the C locale: the decimal
// separator is passed in by the caller, who takes it from the user's regional settings.
namespace dualcut {

// Signed 32-bit integer. Leading U+0020 spaces, one optional sign, then decimal digits in
// the int32 range or a hexadecimal 32-bit pattern (prefix "$", "x", "X", "0x" or "0X", at most
// eight significant digits). Nothing may follow the last digit.
// Throws ConversionError "'<text>' is not a valid integer value".
std::int32_t TextToInt(std::string_view text);

// Real at extended precision, correctly rounded. Leading and trailing U+0020 spaces, one
// optional sign, digits with at most one `separator`, optional exponent. Magnitudes beyond
// the extended range fail; values below it underflow and are accepted.
// Throws ConversionError "'<text>' is not a valid floating point value".
Extended TextToReal(std::string_view text, char separator);

// Plain decimal, "-" for negatives.
std::string IntToText(std::int32_t value);

// General format with 15 significant digits (ties away from zero, on the exact binary value),
// trailing zeros dropped; fixed notation for rounded magnitudes in [0.0001, 1e15), otherwise
// "d.dddE-n" / "dE15" style; zero (either sign) is "0".
std::string RealToText(double value, char separator);

// The decimal separator to use for a locale's decimal point text: its first character, or
// "." when there is none.
char SeparatorFrom(std::string_view localeDecimalPoint);

}  // namespace dualcut
