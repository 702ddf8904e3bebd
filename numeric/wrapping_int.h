// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// 32-bit integer arithmetic that wraps on overflow, as the matrices' integer sums and
// products do. Done in unsigned arithmetic so that the wrap is defined behaviour.
namespace dualcut {

constexpr std::int32_t AddWrap(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t SubWrap(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t MulWrap(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace dualcut
