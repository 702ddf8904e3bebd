// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "failure_graph.h"
#include "forward_disconnection.h"
#include "frontier_order.h"

namespace dualcut {

struct ConnectedCount {
    // The sets of edges that connect every vertex (with terminals: every terminal), of the
    // 2^edges there are.
    boost::multiprecision::cpp_int count;
    std::size_t moduli = 0;  // primes it was counted modulo
    std::size_t passes = 0;  // forward passes, each carrying some of those residues
};

// A forward pass for residues: ForwardProbabilityResidues, or one shared out to several
// processes.
using ResiduePass = std::function<std::optional<ForwardResidues>(
    const ForwardPass&, std::span<const std::vector<double>>, std::span<const std::size_t>)>;

// The count from forward passes over the connectivity states in `order`, each state carrying
// its number of ways modulo several primes, enough for 2^edges, then put together by the Chinese
// remainder theorem. Empty when more vertices would be open at once than the frontier allows or
// one residue's pass would take more than memory_budget bytes. Throws std::length_error for a
// graph of more edges than the primes can count.
std::optional<ConnectedCount> CountConnectedSubgraphs(const FailureGraph& graph,
                                                      const FrontierOrder& order,
                                                      std::size_t memory_budget,
                                                      unsigned threads = 0,
                                                      std::span<const std::size_t> terminals = {},
                                                      const ResiduePass& residues = {});

// The decimal digits of a count, which is never negative. (cpp_int's own str() sets off GCC 12's
// -Wrestrict.)
std::string DecimalText(boost::multiprecision::cpp_int value);

}  // namespace dualcut
