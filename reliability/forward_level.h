// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

// What fixes the bits of a forward pass over the states (forward_disconnection.cpp), written
// once for every way of running it: how a level is partitioned and numbered, and how masses
// are summed. A pass that keeps to these gives the same bits however its work is shared out.
namespace dualcut {

// States whose event masses are added up together, in index order.
constexpr std::size_t kForwardBlock = 1024;
// Children a partition of a level aims at: its table, 4 bytes a slot at most half full, then
// stays in the core's own cache.
constexpr std::size_t kPartitionChildren = std::size_t{1} << 12;
constexpr unsigned kMostPartitionBits = 9;

// Kahan–Babuška–Neumaier: the sum of many masses keeps the precision of its terms. Residues
// are exact, and summed as they are.
template <typename Real>
struct CompensatedSum {
    Real sum{};
    Real error{};
    void Add(Real term) {
        if constexpr (std::is_floating_point_v<Real>) {
            const Real t = sum + term;
            if (std::abs(sum) >= std::abs(term))
                error += (sum - t) + term;
            else
                error += (term - t) + sum;
            sum = t;
        } else {
            sum += term;
        }
    }
    Real Value() const {
        if constexpr (std::is_floating_point_v<Real>)
            return sum + error;
        else
            return sum;
    }
};

// A level's factors in every lane: the probability that its variable fails, and that it works,
// times the lane's one (1, or the residue of 1 modulo the lane's prime).
template <typename Real>
void LevelFactors(const std::vector<const double*>& failure, const std::vector<Real>& one,
                  std::size_t variable, std::vector<Real>& fail, std::vector<Real>& work) {
    fail.resize(failure.size());
    work.resize(failure.size());
    for (std::size_t l = 0; l < failure.size(); ++l) {
        const double q = failure[l][variable];
        fail[l] = one[l] * q;
        work[l] = one[l] * (1 - q);
    }
}

// The lanes of a residue pass: each setting's failure probabilities, and 1 modulo its prime.
template <typename Lane>
void ResidueLanes(std::span<const std::vector<double>> failures,
                  std::span<const std::size_t> moduli, std::vector<const double*>& failure,
                  std::vector<Lane>& one) {
    for (std::size_t k = 0; k < failures.size(); ++k) {
        failure.push_back(failures[k].data());
        one.push_back(Lane::One(moduli[k]));
    }
}

template <typename Key>
std::uint64_t ForwardHash(Key key) {
    std::uint64_t h = static_cast<std::uint64_t>(key);
    if constexpr (sizeof(Key) > 8)
        h ^= static_cast<std::uint64_t>(key >> 64) * 0xC2B2AE3D27D4EB4FULL;
    return h * 0x9E3779B97F4A7C15ULL;
}

// The children of a level of `states` go to 2^bits partitions by their hash's top bits; the
// next level numbers the partitions' states one partition after another.
inline unsigned ForwardPartitionBits(std::size_t states) {
    unsigned bits = 0;
    while (bits < kMostPartitionBits && (std::size_t{2} * states >> bits) > kPartitionChildren)
        ++bits;
    return bits;
}

template <typename Key>
std::size_t ForwardPartition(Key key, unsigned bits) {
    return bits == 0 ? 0 : static_cast<std::size_t>(ForwardHash(key) >> (64 - bits));
}

}  // namespace dualcut
