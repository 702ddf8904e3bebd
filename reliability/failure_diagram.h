// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "failure_graph.h"
#include "frontier_order.h"

namespace dualcut {

struct CountWindow;

// Most vertices a frontier may keep open at once; wider ones are refused before building.
inline constexpr int kMaxDiagramOpenVertices = kMaxPlannedOpenVertices;
// The same when only some vertices, the terminals, must stay connected: each block of the
// frontier then also says whether it holds one.
inline constexpr int kMaxTerminalOpenVertices = 21;
// The same when vertices fail too: the frontier then also says which open vertices failed.
inline constexpr int kMaxVertexFailureOpenVertices = 18;

// What the failures of a graph's edges are asked about: on a dual, whether the failed edges
// contain a cycle; on a network, whether the working edges leave it in pieces.
enum class FailureEvent { FailedCycle, NetworkSplit };

// A decision diagram over the edges of a graph that does not depend on how likely they are to
// fail: one level per edge, each node a connectivity state of the vertices open on the frontier
// (frontier-based search), with one child for the edge working and one for it failing. Its
// paths to the "event" terminal are the failure sets in which the event happens, so every
// probability asked of it is one pass over its nodes. Equal states are merged as they are
// found, and nodes of a level with equal children after that.
class FailureDiagram {
public:
    // Empty when more than kMaxDiagramOpenVertices vertices would be open at once or the nodes
    // would take more than memory_budget bytes. Edges are indexed as in graph.edges. With
    // `terminals` (vertices of a network, NetworkSplit only) the event is that two of them end
    // up apart; a frontier then has room for kMaxTerminalOpenVertices open vertices. Each of
    // `failing` (vertices that are no terminals, with terminals only) fails too, taking its
    // edges with it: its variable is graph.edges.size() + its index there, and every span of
    // failure probabilities asked of the diagram holds the edges' and then those vertices'.
    // Without `merge`, nodes with equal children stay apart: a pass gives the same bits over
    // them, and for a few passes the merge costs more than it spares (10 % of the 11 × 11
    // grid's run); importance, which sums over the nodes, then takes other bits.
    static std::optional<FailureDiagram> Build(const FailureGraph& graph, FailureEvent event,
                                               const FrontierOrder& order,
                                               std::size_t memory_budget,
                                               std::span<const std::size_t> terminals = {},
                                               std::span<const std::size_t> failing = {},
                                               bool merge = true);

    std::size_t edges() const { return edge_of_level_.size(); }
    std::size_t nodes() const { return nodes_; }
    std::size_t widest_level() const { return widest_; }
    int open_vertices() const { return open_; }  // most vertices open at once
    std::size_t bytes() const;

    // The probability of the event when edge e fails with probability failure[e], independently.
    // When every edge fails with the same probability q, it is Σ N_k qᵏ(1−q)ᴹ⁻ᵏ, from counts
    // found in one pass on first use (FailureSetCounts in doubles) and kept for every later q:
    // then a q costs O(M), not a pass over the nodes (unless PassesOnly).
    double Probability(std::span<const double> failure) const;

    // The same at several settings at once, edge e failing with probability slope[e]·p[k]; each
    // result is bit for bit the one Probability gives alone. Memory does not grow with p.size();
    // blocks of settings are shared out to threads when there are many.
    std::vector<double> Sweep(std::span<const double> slope, std::span<const double> p) const;

    // The probability at each of several settings, edge e failing with probability
    // failures[k][e] in the k-th; each result is bit for bit the one Probability gives alone.
    std::vector<double> Probabilities(std::span<const std::vector<double>> failures) const;

    // As Sweep, in extended precision, whose range reaches far below the smallest double; where
    // every edge fails with the same probability, from the same counts in doubles.
    std::vector<long double> SweepExtended(std::span<const double> slope,
                                           std::span<const double> p) const;

    // The fewest failed edges in which the event happens, counting only edges with a nonzero
    // slope; 0 when no failure set gives it (and also when it needs no failure at all).
    int FewestFailures(std::span<const double> slope) const;

    // The first degree + 1 coefficients of the probability as a polynomial in p, edge e failing
    // with probability slope[e]·p.
    std::vector<double> Expansion(std::span<const double> slope, std::size_t degree) const;

    // FewestFailures(slope) = D and the coefficients of p^D and p^(D+1) of Expansion(slope, D + 1);
    // both coefficients 0 when D is 0. Where every edge has the same slope s > 0 they follow
    // from the counts, C = N_D·sᴰ and c1 = (N_{D+1} − (M − D)·N_D)·sᴰ⁺¹, without a pass.
    struct LeadingTerms {
        int fewest = 0;
        double leading = 0;
        double next = 0;
    };
    LeadingTerms Leading(std::span<const double> slope) const;

    // For a few settings the counts cost more than the passes they spare, a row of counts a
    // node against one value: from then on every probability and the leading terms of this
    // diagram and its copies come from passes over the nodes, bit for bit the same however many
    // are asked at once. FailureSetCounts is left as it is.
    void PassesOnly() { counts_for_probabilities_ = false; }

    // N_k, the number of sets of k failed edges in which the event happens, k = 0..edges().
    std::vector<boost::multiprecision::cpp_int> FailureSetCounts() const;
    // The memory FailureSetCounts takes beside the diagram's bytes(), at most.
    std::size_t CountBytes() const;

    // For every edge, the probability of the event when it fails less that when it works
    // (Birnbaum's importance), from one backward and one forward pass.
    std::vector<double> Importance(std::span<const double> failure) const;

private:
    // A child: kNoEvent, kEvent, or kFirstNode + the index of a node of the next level.
    using Ref = std::uint32_t;
    static constexpr Ref kNoEvent = 0;
    static constexpr Ref kEvent = 1;
    static constexpr Ref kFirstNode = 2;

    struct Level {
        std::size_t edge = 0;
        std::vector<Ref> works;
        std::vector<Ref> fails;
    };

    // N_k in doubles, found on first use; empty where the rows would take too much memory or
    // a count could pass the largest double.
    struct CountCache {
        std::once_flag once;
        std::vector<double> counts;
    };
    const std::vector<double>& Counts() const;
    std::vector<double> CountsInDoubles() const;

    // Level i's rows of counts over k failures among its edges and the ones after, cut to
    // where they are neither all 0 nor all binomial; entry levels_.size() the terminals'.
    std::vector<CountWindow> CountWindows() const;
    // FailureSetCounts in fixed-width integers, each level's as wide as its counts need.
    std::vector<boost::multiprecision::cpp_int> CountsInWords() const;
    std::vector<boost::multiprecision::cpp_int> CountsInBigIntegers() const;

    template <typename Real, std::size_t kWidth>
    void Backward(std::span<const double* const> slopes, std::span<const double> p,
                  std::span<Real> out, std::vector<Real>& below, std::vector<Real>& here) const;
    // Setting k: edge e fails with probability slopes[k][e]·p[k].
    template <typename Real>
    std::vector<Real> Passes(std::span<const double* const> slopes,
                             std::span<const double> p) const;
    template <typename Real>
    std::vector<Real> Evaluate(std::span<const double* const> slopes,
                               std::span<const double> p) const;

    template <typename Rule>
    friend class DiagramBuilder;

    Ref root_ = kNoEvent;
    std::vector<Level> levels_;
    std::vector<std::size_t> edge_of_level_;
    std::size_t graph_edges_ = 0;
    std::size_t nodes_ = 0;
    std::size_t widest_ = 0;
    int open_ = 0;
    bool counts_for_probabilities_ = true;
    // Shared by copies, which have the same counts.
    std::shared_ptr<CountCache> count_cache_ = std::make_shared<CountCache>();
};

}  // namespace dualcut
