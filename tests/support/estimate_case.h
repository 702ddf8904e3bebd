// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "errors.h"
#include "matrix_store.h"
#include "memory_slots.h"
#include "run_estimate.h"

// Builds a run's input and runs it the way the calculate command does.
namespace dualcut::testing {

struct Edge {
    int u;
    int v;
    std::string weight = "1";
};

struct EstimateCase {
    int n = 0;
    std::unique_ptr<MemorySlots> slots = std::make_unique<MemorySlots>();

    explicit EstimateCase(int order, std::string p = "0.1") : n(order) { slots->p = std::move(p); }

    // An undirected simple graph: 1 both ways in the adjacency grid, the weight both ways.
    EstimateCase& Edges(const std::vector<Edge>& edges) {
        for (const Edge& e : edges) {
            A(e.u, e.v) = A(e.v, e.u) = "1";
            W(e.u, e.v) = W(e.v, e.u) = e.weight;
        }
        return *this;
    }

    std::string& A(int i, int j) { return slots->Cell(Grid::Adjacency, i, j); }
    std::string& W(int i, int j) { return slots->Cell(Grid::Weights, i, j); }
    const std::string& Result(ResultSlot slot) const { return slots->Result(slot); }

    // Runs the estimate; returns the error message, or the empty text when the run completed.
    std::string Run() {
        SharedOrder = n;
        try {
            RunEstimate(*slots);
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
};

inline std::vector<Edge> CycleEdges(int length) {
    std::vector<Edge> edges;
    for (int i = 1; i <= length; ++i)
        edges.push_back({i, i % length + 1});
    return edges;
}

}  // namespace dualcut::testing
