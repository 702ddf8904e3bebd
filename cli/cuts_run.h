// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cuts_network.h"
#include "minimum_cuts.h"

// Where a network is weak: its minimal cuts, each edge's part in the minimum ones, and how
// that agrees with the window's D and C.
namespace dualcut::cli {

inline constexpr std::size_t kDefaultMaxCuts = 1000000;

struct CutsSettings {
    std::optional<std::string> p_text;  // each edge then fails with probability weight·p
    char32_t separator = U'.';
    int up_to = 0;  // list minimal cuts up to this many edges too (at least D)
    // Beyond D + 2 the search grows by a factor of the highest degree for every further edge.
    bool deep = false;
    std::size_t max_cuts = kDefaultMaxCuts;
};

// The window's D or C on the same network differ from the cuts': one of the two is wrong.
class WindowDisagrees : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct CutsReport {
    NetworkWithDual net;
    CutSearch search;
    std::size_t minimum_cuts = 0;  // the first cuts of search, those of D edges
    double c = 0;                  // the sum of their terms
    std::optional<double> p;
    std::optional<double> estimate;    // C·p^D
    std::optional<double> c1;          // when the list reaches D + 1 edges
    std::vector<EdgeShare> shares;     // by network edge
    std::vector<std::size_t> weakest;  // network edges, the largest weighted share first
    // The window's D and C on the same network, when its matrices can hold the dual; otherwise
    // why they were not compared.
    std::string window_d;
    std::string window_c;
    std::string not_compared;
};

// The cuts of the network. Throws Refusal for p outside [0, 1], an edge whose weight·p is, a
// network that is not connected or not planar, too many cuts, or a --up-to beyond D + 2 without
// settings.deep; throws WindowDisagrees when the window's D or C on the same network differ.
CutsReport FindCuts(planar::Network network, const CutsSettings& settings);

// The failure probability of a cut at p: the product of weight·p over its edges.
double CutProbability(const CutsReport& report, const Cut& cut);

}  // namespace dualcut::cli
