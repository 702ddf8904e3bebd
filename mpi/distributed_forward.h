// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mpi.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "forward_disconnection.h"

// The forward pass of forward_disconnection.h shared out to the ranks of an MPI communicator:
// each rank holds the states of a range of the partitions a level's children go to, and the
// children go to their partition's rank once a level. Every rank of `comm` calls with the same
// arguments and gets the same result, bit for bit that of the one-process pass. The pass's
// memory_budget is each rank's; its threads are not used: one rank a core.
namespace dualcut {

// What a pass took, for sizing runs: every rank gets the same, of the last pass over the states
// (settings that do not fit at once take several).
struct DistributedStats {
    std::vector<std::size_t> states;  // of each level, on all ranks together
    std::size_t most_states = 0;      // the most one rank held in a level
    std::size_t most_bytes = 0;       // the most one rank took, as its budget counts it
};

std::optional<std::vector<double>> DistributedForwardProbabilities(
    const ForwardPass& pass, std::span<const std::vector<double>> failures, MPI_Comm comm,
    DistributedStats* stats = nullptr);

std::optional<std::vector<long double>> DistributedForwardProbabilitiesExtended(
    const ForwardPass& pass, std::span<const std::vector<double>> failures, MPI_Comm comm,
    DistributedStats* stats = nullptr);

// widest is the most states one rank held, bytes the most one rank took, so that a caller
// sizing the next pass by them sizes it for every rank.
std::optional<ForwardResidues> DistributedForwardProbabilityResidues(
    const ForwardPass& pass, std::span<const std::vector<double>> failures,
    std::span<const std::size_t> moduli, MPI_Comm comm);

}  // namespace dualcut
