// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>

// Exit statuses of dualcut-cli and the error that stands for the last of them.
namespace dualcut::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitRunStopped = 1;  // the calculation ended by an error
inline constexpr int kExitRefused = 2;     // bad usage, unreadable or ill-shaped input

// Input the program will not run on. what() is one line that names the file and what is wrong.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dualcut::cli
