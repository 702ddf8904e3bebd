// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "connected_count.h"
#include "error.h"
#include "failure_graph.h"
#include "network.h"

// How many sets of the network's edges connect it: an exact integer, whatever the network's
// failure probabilities.
namespace dualcut {

struct ConnectedSubgraphs {
    std::string count;  // in decimal digits
    std::size_t edges = 0;
    std::size_t vertices = 0;
    std::vector<std::string> terminals;  // the terminals' names, when only they must connect
    std::size_t moduli = 0;              // primes the count was taken modulo
    std::size_t passes = 0;              // forward passes over the states that carried them
};

// Throws Refusal naming an unknown terminal, and when the exact program cannot run: a frontier
// too wide, or more memory needed than `memory` bytes.
ConnectedSubgraphs CountConnected(const planar::Network& network,
                                  const std::vector<std::string>& terminals, std::size_t memory,
                                  SettingNames names);

// A count made by CountConnectedSubgraphs as the front ends show it, with the terminals' names.
ConnectedSubgraphs ShownCount(const ConnectedCount& count, const FailureGraph& graph,
                              const std::vector<std::string>& terminals);

}  // namespace dualcut
