// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace dualcut {

// One edge of a graph whose edges fail independently: it fails with probability weight·p.
struct FailureEdge {
    std::size_t u = 0;
    std::size_t v = 0;
    double weight = 0;
};

// A multigraph on the vertices 0..vertices−1; parallel edges are separate entries.
struct FailureGraph {
    std::size_t vertices = 0;
    std::vector<FailureEdge> edges;
};

// Matrices that do not describe a dual graph with failure probabilities; what() names the first
// offending cell.
class InvalidDual : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The dual graph typed as two n×n row-major matrices: adjacency(i, j) parallel edges between i
// and j, each failing with probability weights(i, j)·p. Both matrices must be symmetric with zero
// diagonals, multiplicities non-negative, and weight·p within [0, 1] on every edge for every p
// given. Edges of weight 0 never fail and are left out. Throws InvalidDual naming the first
// offending cell in row order (rows and columns counted from 1).
FailureGraph DualFromMatrices(std::size_t n, std::span<const int> adjacency,
                              std::span<const double> weights, std::span<const double> ps);

// One pair of faces of a dual: `count` parallel edges between i ≤ j, each of weight `weight`.
struct DualCell {
    std::size_t i = 0;
    std::size_t j = 0;
    int count = 0;
    double weight = 0;
};

// DualFromMatrices on the symmetric matrices that hold each cell and its mirror image and zeros
// elsewhere, without their n × n cells: the same graph, or the same refusal. A network's dual
// has about three cells a row. Throws std::invalid_argument for a cell below the diagonal or
// beyond n, or two cells of the same pair.
FailureGraph DualFromCells(std::size_t n, std::vector<DualCell> cells, std::span<const double> ps);

// Length of the shortest cycle (a pair of parallel edges is a cycle of length 2), or 0 when the
// graph is a forest.
int ShortestCycle(const FailureGraph& graph);

}  // namespace dualcut
