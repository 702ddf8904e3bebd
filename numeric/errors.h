// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace dualcut {

// Every failure that reaches the user. what() is the message the error box shows,
// without the closing "." the box adds.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that does not convert to a number.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Overflow, an invalid operation or a division by zero in extended arithmetic.
class FloatError : public Error {
public:
    using Error::Error;
};

inline constexpr const char* kOverflowMessage = "Floating point overflow";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";
inline constexpr const char* kDivisionByZeroMessage = "Floating point division by zero";

}  // namespace dualcut
