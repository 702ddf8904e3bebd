// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Exit statuses of dualcut-cli.
namespace dualcut::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitRunStopped = 1;  // the calculation ended by an error
inline constexpr int kExitRefused = 2;     // bad usage, unreadable or ill-shaped input

}  // namespace dualcut::cli
