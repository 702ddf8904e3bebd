// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the number <-> text conversions. Input: one byte choosing the separator (".", "," or
// the Arabic "\u066B"), then the text.
// Any violated property aborts, which libFuzzer reports as a crash.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "errors.h"
#include "extended_float.h"
#include "numeric_text.h"
#include "numeric_text_general.h"

namespace {

using dualcut::ConversionError;

[[noreturn]] void Violation(const char* what, std::string_view text) {
    std::fprintf(stderr, "fuzz_conversions: %s for text of %zu bytes\n", what, text.size());
    std::abort();
}

// what() ends at the first NUL, so compare only up to it.
void CheckMessage(const ConversionError& error, std::string_view text, const char* kind) {
    const std::string expected = "'" + std::string(text) + "' is not a valid " + kind + " value";
    if (std::strcmp(error.what(), expected.c_str()) != 0) Violation("wrong message", text);
}

bool HasHexPrefix(std::string_view text) {
    return text.find_first_of("$xX") != std::string_view::npos;
}

// Texts made only of these characters mean the same to the C library's reader (the process
// runs in the "C" locale) once the separator is '.' and the outer spaces are gone.
bool UsesOnlyRealCharacters(std::string_view text, const std::string& separator) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(separator)) {
            i += separator.size() - 1;
            continue;
        }
        const char c = text[i];
        const bool plain =
            (c >= '0' && c <= '9') || c == ' ' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// The C library's reading of `text`, or NaN when it does not read all of it.
long double ReferenceReal(std::string_view text, const std::string& separator) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return NAN;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    std::string copy(text.substr(begin, end - begin));
    for (std::size_t at = copy.find(separator); at != std::string::npos;
         at = copy.find(separator, at + 1)) {
        copy.replace(at, separator.size(), ".");
    }
    char* stop = nullptr;
    const long double value = std::strtold(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return NAN;
    return value;
}

void CheckInt(std::string_view text, char32_t separator) {
    std::int32_t value = 0;
    try {
        value = dualcut::TextToInt(text);
    } catch (const ConversionError& error) {
        CheckMessage(error, text, "integer");
        return;
    }
    try {
        if (dualcut::TextToInt(dualcut::IntToText(value)) != value) {
            Violation("integer text does not read back", text);
        }
        // A decimal integer is also a valid real with the same value.
        if (!HasHexPrefix(text) && dualcut::TextToReal(text, separator) != value) {
            Violation("integer and real readings differ", text);
        }
    } catch (const ConversionError&) {
        Violation("accepted integer rejected on re-reading", text);
    }
}

void CheckRealRoundTrip(long double value, std::string_view text, char32_t separator) {
    const long double magnitude = std::fabs(value);
    if (!(magnitude >= DBL_MIN && magnitude <= DBL_MAX)) return;
    const double stored = dualcut::StoreDouble(value);
    const std::string shown = dualcut::RealToText(stored, separator);
    long double reread = 0;
    try {
        reread = dualcut::TextToReal(shown, separator);
    } catch (const ConversionError&) {
        Violation("RealToText wrote a text TextToReal rejects", text);
    }
    // The 15-digit text of the few largest doubles lies above the double range.
    if (std::fabs(reread) > DBL_MAX) return;
    if (dualcut::RealToText(dualcut::StoreDouble(reread), separator) != shown) {
        Violation("RealToText is not stable through TextToReal", text);
    }
}

void CheckReal(std::string_view text, char32_t separator) {
    const std::string separatorText = dualcut::SeparatorText(separator);
    const bool comparable = UsesOnlyRealCharacters(text, separatorText);
    const long double reference = comparable ? ReferenceReal(text, separatorText) : NAN;
    long double value = 0;
    try {
        value = dualcut::TextToReal(text, separator);
    } catch (const ConversionError& error) {
        CheckMessage(error, text, "floating point");
        if (comparable && std::isfinite(reference)) Violation("valid real rejected", text);
        return;
    }
    if (!std::isfinite(value)) Violation("accepted real is not finite", text);
    if (comparable && !(reference == value && std::signbit(reference) == std::signbit(value))) {
        Violation("real differs from the correctly rounded reading", text);
    }
    if (!comparable) Violation("real accepted with characters outside the grammar", text);
    CheckRealRoundTrip(value, text, separator);
}

// The conversions' short cuts against the full paths they stand in for: the same bits, texts
// and refusals.
template <typename Convert>
std::string Outcome(Convert convert) {
    try {
        const auto value = convert();
        std::string bytes(sizeof value, '\0');
        std::memcpy(bytes.data(), &value, std::min(sizeof value, std::size_t{10}));
        return bytes;
    } catch (const ConversionError& error) {
        return error.what();
    }
}

void CheckShortCuts(std::string_view text, char32_t separator) {
    if (Outcome([&] { return dualcut::TextToInt(text); }) !=
        Outcome([&] { return dualcut::general::TextToInt(text); }))
        Violation("TextToInt differs from its general path", text);
    const std::string real = Outcome([&] { return dualcut::TextToReal(text, separator); });
    if (real != Outcome([&] { return dualcut::general::TextToReal(text, separator); }))
        Violation("TextToReal differs from its general path", text);
    try {
        const double value = static_cast<double>(dualcut::TextToReal(text, separator));
        if (dualcut::RealToText(value, separator) != dualcut::general::RealToText(value, separator))
            Violation("RealToText differs from its general path", text);
    } catch (const ConversionError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char32_t separator = (data[0] & 4) != 0 ? U'\u066B' : (data[0] & 1) != 0 ? U',' : U'.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckInt(text, separator);
    CheckReal(text, separator);
    CheckShortCuts(text, separator);
    return 0;
}
