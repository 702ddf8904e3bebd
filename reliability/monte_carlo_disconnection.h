// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "failure_graph.h"

namespace dualcut {

struct MonteCarloProgress {
    std::uint64_t samples = 0;
    double estimate = 0;
    double relative_error = 0;  // standard error over the estimate; infinite before the first
    double seconds = 0;
};

struct MonteCarloOptions {
    std::uint64_t seed = 1;
    double relative_error = 0.01;  // stop once the standard error is this fraction of Q
    double time_limit = 60;        // seconds; stop with what is there by then
    int threads = 0;               // 0: one per core
    // Called from the calling thread about four times a second while sampling.
    std::function<void(const MonteCarloProgress&)> progress;
};

struct MonteCarloEstimate {
    double q = 0;
    double standard_error = 0;
    double low = 0;  // 95 % confidence interval
    double high = 0;
    std::uint64_t samples = 0;
    double seconds = 0;
    bool reached = false;  // the relative error was reached before the time limit
    bool by_cuts = false;  // sampled around the small cuts rather than by the turnip
};

// Q(p) on a network, by one of two unbiased samplers. On a planar network whose small cuts (up to
// two edges more than the fewest) make up most of Q, by importance sampling around those cuts:
// each sample forces one of them to fail and is weighted by how likely that was. Otherwise, by
// permutation Monte Carlo with the turnip: each sample draws the order in which edges start
// working, merges components in that order, forgets edges inside a component, and adds the exact
// probability that the merges are not all done by time 1. Either way the relative error per
// sample stays bounded as p → 0. A short pilot of the cut sampler, on a seed of its own and then
// set aside, makes the choice. Samples come in batches with seeds of their own and are combined
// in batch order, so the result depends on the seed only, not on the number of threads, unless
// the time limit ends the run.
MonteCarloEstimate MonteCarloOnNetwork(const FailureGraph& network, double p,
                                       const MonteCarloOptions& options);

// The same for the network rebuilt from a dual; empty when the dual is not planar.
std::optional<MonteCarloEstimate> MonteCarloDisconnection(const FailureGraph& dual, double p,
                                                          const MonteCarloOptions& options);

}  // namespace dualcut
