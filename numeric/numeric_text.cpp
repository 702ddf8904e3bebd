// SPDX-License-Identifier: GPL-3.0-or-later

#include "numeric_text.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "errors.h"

namespace dualcut {

namespace {

[[noreturn]] void FailInteger(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    throw ConversionError(message);
}

[[noreturn]] void FailReal(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw ConversionError(message);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::uint32_t> ParseHexPattern(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        if (pattern == 0 && digit == 0) continue;  // leading zeros are not counted
        if (++significant > 8) return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

// Magnitude of a decimal integer, saturated just above 2^31 so long texts cannot overflow.
std::optional<std::uint32_t> ParseDecimalMagnitude(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr std::uint32_t kSaturated = 2147483649u;
    std::uint32_t magnitude = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        if (magnitude < kSaturated) {
            const std::uint64_t next = std::uint64_t{magnitude} * 10 + std::uint32_t(c - '0');
            magnitude = next < kSaturated ? static_cast<std::uint32_t>(next) : kSaturated;
        }
    }
    return magnitude;
}

// Exponent digits beyond this only push further past the extended range either way.
constexpr std::int64_t kExponentCap = 1'000'000'000;

// A text the real grammar accepted, split into its parts.
struct DecimalText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;  // saturated at +-kExponentCap
};

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

std::optional<DecimalText> ParseDecimalText(std::string_view text, char separator) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    const std::string_view body = text.substr(begin, end - begin);

    DecimalText result;
    std::size_t pos = 0;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
        result.negative = body[pos] == '-';
        ++pos;
    }
    result.integerDigits = TakeDigits(body, pos);
    if (pos < body.size() && body[pos] == separator) {
        ++pos;
        result.fractionDigits = TakeDigits(body, pos);
    }
    if (result.integerDigits.empty() && result.fractionDigits.empty()) return std::nullopt;

    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
            negativeExponent = body[pos] == '-';
            ++pos;
        }
        const std::string_view exponentDigits = TakeDigits(body, pos);
        if (exponentDigits.empty()) return std::nullopt;
        std::int64_t exponent = 0;
        for (const char c : exponentDigits) {
            exponent = std::min(exponent * 10 + (c - '0'), kExponentCap);
        }
        result.exponent = negativeExponent ? -exponent : exponent;
    }
    if (pos != body.size()) return std::nullopt;
    return result;
}

// Powers of ten that long double holds exactly (5^27 < 2^64).
constexpr std::array<long double, 28> kExactPowersOfTen = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

locale_t ClassicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Value of integer `digits` (no leading or trailing zeros) times 10^scale, or nullopt when it
// exceeds the extended range.
std::optional<Extended> ScaledValue(std::string_view digits, std::int64_t scale) {
    const auto count = static_cast<std::int64_t>(digits.size());
    // The value lies in [10^(count-1+scale), 10^(count+scale)); extended spans about
    // 3.6e-4951 .. 1.19e4932, so texts far outside need no library call.
    if (count + scale > 4934) return std::nullopt;
    if (count + scale < -4960) return 0.0L;

    if (count <= 19 && scale >= -27 && scale <= 27) {
        // Both operands are exact, so one IEEE operation rounds correctly.
        std::uint64_t mantissa = 0;
        for (const char c : digits)
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
        const auto value = static_cast<Extended>(mantissa);
        return scale < 0 ? value / kExactPowersOfTen[std::size_t(-scale)]
                         : value * kExactPowersOfTen[std::size_t(scale)];
    }

    std::string normalized;
    normalized.reserve(digits.size() + 24);
    normalized += digits;
    normalized += 'e';
    std::array<char, 24> exponent{};
    const auto written = std::to_chars(exponent.data(), exponent.data() + exponent.size(), scale);
    normalized.append(exponent.data(), written.ptr);

    const locale_t locale = ClassicLocale();
    if (locale == locale_t{}) throw Error("The C locale is not available");
    // Underflow sets ERANGE but still yields the correctly rounded subnormal or zero.
    const Extended value = strtold_l(normalized.c_str(), nullptr, locale);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace

std::int32_t TextToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view rest = text.substr(pos);

    std::size_t hexPrefix = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        hexPrefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hexPrefix = 2;
    }

    if (hexPrefix != 0) {
        const auto pattern = ParseHexPattern(rest.substr(hexPrefix));
        if (!pattern) FailInteger(text);
        // The pattern is a two's complement bit image; "-" negates it modulo 2^32.
        const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
        return static_cast<std::int32_t>(bits);
    }

    const auto magnitude = ParseDecimalMagnitude(rest);
    if (!magnitude || *magnitude > (negative ? 2147483648u : 2147483647u)) FailInteger(text);
    return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

Extended TextToReal(std::string_view text, char separator) {
    const auto parsed = ParseDecimalText(text, separator);
    if (!parsed) FailReal(text);

    // Most cells are short integers: exact through uint64, no scaling needed.
    if (parsed->fractionDigits.empty() && parsed->exponent == 0 &&
        parsed->integerDigits.size() <= 18) {
        std::uint64_t mantissa = 0;
        for (const char c : parsed->integerDigits)
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
        const auto value = static_cast<Extended>(mantissa);
        return parsed->negative ? -value : value;
    }

    // Reduce to an integer digit string without leading or trailing zeros and a power of ten.
    std::string digits;
    digits.reserve(parsed->integerDigits.size() + parsed->fractionDigits.size());
    digits += parsed->integerDigits;
    digits += parsed->fractionDigits;
    const std::size_t first = digits.find_first_not_of('0');
    Extended magnitude = 0.0L;
    if (first != std::string::npos) {
        const std::size_t last = digits.find_last_not_of('0');
        const auto trailingZeros = static_cast<std::int64_t>(digits.size() - 1 - last);
        const std::int64_t scale = parsed->exponent -
                                   static_cast<std::int64_t>(parsed->fractionDigits.size()) +
                                   trailingZeros;
        const auto value =
            ScaledValue(std::string_view(digits).substr(first, last + 1 - first), scale);
        if (!value) FailReal(text);
        magnitude = *value;
    }
    return parsed->negative ? -magnitude : magnitude;
}

std::string IntToText(std::int32_t value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

namespace {

// Decimal digits of a positive finite double rounded to 15 significant digits, ties away
// from zero: the value is 0.d1d2... * 10^(pointPosition). Trailing zeros are removed.
struct RoundedDigits {
    std::array<char, 15> digits{};
    int count = 0;
    int pointPosition = 0;
};

// Splits to_chars scientific output "d.ddd...e±x" into its digits and exponent.
int ScientificParts(const char* begin, const char* end, char* digits, int maxDigits) {
    int count = 0;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.' && count < maxDigits) digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    return exponent;
}

RoundedDigits RoundTo15(double magnitude) {
    // 21 digits settle the rounding unless digits 16..21 read "500000": then digit 16 may
    // have been carried up from a 4, and only the exact expansion tells.
    constexpr int kProbeDigits = 21;
    std::array<char, 40> probe{};
    const auto probeEnd = std::to_chars(probe.data(), probe.data() + probe.size(), magnitude,
                                        std::chars_format::scientific, kProbeDigits - 1);
    std::array<char, kProbeDigits> digits{};
    int exponent = ScientificParts(probe.data(), probeEnd.ptr, digits.data(), kProbeDigits);

    bool roundUp = digits[15] >= '5';
    if (std::string_view(digits.data() + 15, 6) == "500000") {
        // A double's exact decimal expansion has at most 767 significant digits.
        constexpr int kExactDigits = 780;
        std::array<char, kExactDigits + 16> exact{};
        const auto exactEnd = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude,
                                            std::chars_format::scientific, kExactDigits - 1);
        std::array<char, 16> exactDigits{};
        exponent = ScientificParts(exact.data(), exactEnd.ptr, exactDigits.data(), 16);
        std::copy(exactDigits.begin(), exactDigits.end(), digits.begin());
        roundUp = exactDigits[15] >= '5';
    }

    RoundedDigits result;
    std::copy(digits.begin(), digits.begin() + 15, result.digits.begin());
    result.pointPosition = exponent + 1;
    if (roundUp) {
        int i = 14;
        while (i >= 0 && result.digits[std::size_t(i)] == '9')
            result.digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++result.digits[std::size_t(i)];
        } else {
            result.digits[0] = '1';
            ++result.pointPosition;
        }
    }
    result.count = 15;
    while (result.count > 1 && result.digits[std::size_t(result.count - 1)] == '0')
        --result.count;
    return result;
}

}  // namespace

std::string RealToText(double value, char separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    const RoundedDigits rounded = RoundTo15(std::fabs(value));
    const std::string_view digits(rounded.digits.data(), std::size_t(rounded.count));
    const int point = rounded.pointPosition;

    std::string text;
    text.reserve(24);
    if (value < 0) text += '-';
    // Fixed notation for rounded magnitudes in [1e-4, 1e15).
    if (point >= -3 && point <= 15) {
        if (point <= 0) {
            text += '0';
            text += separator;
            text.append(std::size_t(-point), '0');
            text += digits;
        } else if (std::size_t(point) >= digits.size()) {
            text += digits;
            text.append(std::size_t(point) - digits.size(), '0');
        } else {
            text += digits.substr(0, std::size_t(point));
            text += separator;
            text += digits.substr(std::size_t(point));
        }
        return text;
    }
    text += digits[0];
    if (digits.size() > 1) {
        text += separator;
        text += digits.substr(1);
    }
    text += 'E';
    text += IntToText(point - 1);
    return text;
}

char SeparatorFrom(std::string_view localeDecimalPoint) {
    if (localeDecimalPoint.empty()) return '.';
    const char first = localeDecimalPoint.front();
    return static_cast<unsigned char>(first) < 0x80 ? first : '.';
}

}  // namespace dualcut
