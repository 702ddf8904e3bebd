// SPDX-License-Identifier: GPL-3.0-or-later

// Run under mpirun with any number of ranks: every rank runs every test, as the pass is
// collective, and rank 0 reports.
#include "distributed_forward.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "connected_count.h"
#include "forward_disconnection.h"
#include "frontier_order.h"
#include "planar_networks.h"

namespace dualcut {
namespace {

using namespace networks;

int Ranks() {
    int ranks = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    return ranks;
}

std::vector<std::vector<double>> Settings(const FailureGraph& graph) {
    std::vector<std::vector<double>> out;
    for (const double p : {0.5, 0.1, 1e-3, 0.9})
        out.emplace_back(graph.edges.size(), p);
    // Every edge its own q, so that the factors differ from level to level.
    std::vector<double> mixed;
    for (std::size_t e = 0; e < graph.edges.size(); ++e)
        mixed.push_back(0.05 + 0.9 * static_cast<double>((e * 37) % 101) / 101.0);
    out.push_back(std::move(mixed));
    return out;
}

struct Case {
    std::string name;
    FailureGraph graph;
    std::vector<std::size_t> terminals;
    std::vector<std::size_t> order = {};  // the planner's when empty
};

// A hub with 12 spokes whose ends meet again at one vertex, in the order that keeps them all
// open: with terminals, 13 open vertices take 128-bit keys.
FailureGraph SpokesMeeting() {
    constexpr std::size_t kSpokes = 12;
    FailureGraph graph;
    graph.vertices = kSpokes + 2;
    for (std::size_t v = 1; v <= kSpokes; ++v) {
        graph.edges.push_back({0, v, 1});
        graph.edges.push_back({v, kSpokes + 1, 1});
    }
    return graph;
}

std::vector<std::size_t> InOrder(std::size_t vertices) {
    std::vector<std::size_t> order(vertices);
    for (std::size_t v = 0; v < vertices; ++v)
        order[v] = v;
    return order;
}

FrontierOrder OrderOf(const Case& c) {
    if (c.order.empty()) return PlanFrontierOrder(c.graph);
    FrontierOrder order;
    order.vertices = c.order;
    return order;
}

// Levels of a few states to tens of thousands (the 11 × 10 grid: up to 2^5 partitions), so
// that ranks hold no state, part of a block of event masses, or many partitions; keys of 64 and
// 128 bits.
std::vector<Case> Cases() {
    return {
        {"grid 2x2", Grid(2, 2), {}},
        {"grid 5x4", Grid(5, 4), {}},
        {"grid 8x8", Grid(8, 8), {}},
        {"grid 11x10", Grid(11, 10), {}},
        {"triangulated 7x7", TriangulatedGrid(7, 7), {}},
        {"grid 9x9, terminals", Grid(9, 9), {0, 40, 80}},
        {"wheel 12, terminals", Wheel(12), {1, 7}},
        {"12 spokes meeting, terminals", SpokesMeeting(), {0, 13}, InOrder(14)},
    };
}

// The bytes of a value's format: x87's 80 bits of a long double without its padding.
template <typename Real>
std::vector<unsigned char> Bits(Real value) {
    std::vector<unsigned char> bytes(sizeof(Real));
    std::memcpy(bytes.data(), &value, sizeof(Real));
    if (std::is_same_v<Real, long double> && std::numeric_limits<long double>::digits == 64)
        bytes.resize(10);
    return bytes;
}

template <typename Real>
void ExpectSameBits(const std::vector<Real>& one, const std::vector<Real>& distributed,
                    const std::string& what) {
    ASSERT_EQ(one.size(), distributed.size()) << what;
    for (std::size_t k = 0; k < one.size(); ++k)
        EXPECT_EQ(Bits(one[k]), Bits(distributed[k]))
            << what << ", setting " << k << ": " << static_cast<double>(one[k]) << " against "
            << static_cast<double>(distributed[k]);
}

TEST(DistributedForward, SameBitsAsOneProcess) {
    constexpr std::size_t kMemory = std::size_t{1} << 30;
    for (const Case& c : Cases()) {
        const FrontierOrder order = OrderOf(c);
        const ForwardPass pass{c.graph, FailureEvent::NetworkSplit, order, kMemory, 0, c.terminals};
        const std::vector<std::vector<double>> settings = Settings(c.graph);
        const std::string what = c.name + " on " + std::to_string(Ranks()) + " ranks";

        const auto one = ForwardProbabilities(pass, settings);
        DistributedStats stats;
        const auto distributed =
            DistributedForwardProbabilities(pass, settings, MPI_COMM_WORLD, &stats);
        ASSERT_TRUE(one && distributed) << what;
        ExpectSameBits(*one, *distributed, what);
        // Masses are summed so closely that a state split in two, or terms in another order,
        // seldom change a bit of Q: the levels' sizes show the first.
        const ForwardCount count =
            CountForwardStates(pass, std::numeric_limits<std::size_t>::max());
        EXPECT_EQ(stats.states, count.states) << what;
        EXPECT_GE(stats.most_states * static_cast<std::size_t>(Ranks()),
                  *std::max_element(count.states.begin(), count.states.end()))
            << what;
        // One setting alone takes the scalar path of the one-process sums.
        const auto single =
            DistributedForwardProbabilities(pass, {settings.begin(), 1}, MPI_COMM_WORLD);
        ASSERT_TRUE(single) << what;
        ExpectSameBits({one->front()}, *single, what + ", one setting");

        const auto extended = ForwardProbabilitiesExtended(pass, settings);
        const auto distributed_extended =
            DistributedForwardProbabilitiesExtended(pass, settings, MPI_COMM_WORLD);
        ASSERT_TRUE(extended && distributed_extended) << what;
        ExpectSameBits(*extended, *distributed_extended, what + ", extended");
    }
}

TEST(DistributedForward, ResiduesAndCountsAsOneProcess) {
    constexpr std::size_t kMemory = std::size_t{1} << 30;
    const ResiduePass distributed = [](const ForwardPass& pass,
                                       std::span<const std::vector<double>> failures,
                                       std::span<const std::size_t> moduli) {
        return DistributedForwardProbabilityResidues(pass, failures, moduli, MPI_COMM_WORLD);
    };
    for (const Case& c : Cases()) {
        const FrontierOrder order = OrderOf(c);
        const std::string what = c.name + " on " + std::to_string(Ranks()) + " ranks";
        const ForwardPass pass{c.graph, FailureEvent::NetworkSplit, order, kMemory, 0, c.terminals};
        const std::vector<std::vector<double>> halves(
            3, std::vector<double>(c.graph.edges.size(), 0.5));
        const std::vector<std::size_t> moduli = {0, 5, 17};
        const auto one = ForwardProbabilityResidues(pass, halves, moduli);
        const auto shared = distributed(pass, halves, moduli);
        ASSERT_TRUE(one && shared) << what;
        ASSERT_EQ(one->q.size(), shared->q.size()) << what;
        for (std::size_t k = 0; k < one->q.size(); ++k)
            EXPECT_EQ(one->q[k].Value(), shared->q[k].Value()) << what << ", modulus " << moduli[k];

        const auto count = CountConnectedSubgraphs(c.graph, order, kMemory, 0, c.terminals);
        const auto shared_count =
            CountConnectedSubgraphs(c.graph, order, kMemory, 0, c.terminals, distributed);
        ASSERT_TRUE(count && shared_count) << what;
        EXPECT_EQ(DecimalText(count->count), DecimalText(shared_count->count)) << what;
    }
}

// VmRSS or VmHWM of this process, in bytes.
std::size_t Resident(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field + ":") {
            std::size_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return 0;
}

// Starts VmHWM afresh at the present VmRSS; false where the kernel does not let it, or where
// AddressSanitizer's shadow and quarantine make resident memory tell nothing of the program's.
bool ResetPeakResident() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#endif
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The point of the ranks: a network that one process cannot hold within a budget is computed
// by ranks that each keep to it, in what their budgets count and in resident memory.
TEST(DistributedForward, RanksEachKeepToABudgetOneProcessExceeds) {
    if (Ranks() < 4) GTEST_SKIP() << "needs 4 ranks";
    const FailureGraph grid = Grid(13, 13);
    const FrontierOrder order = PlanFrontierOrder(grid);
    const std::vector<std::vector<double>> half(1, std::vector<double>(grid.edges.size(), 0.5));
    const std::vector<std::size_t> modulus = {3};
    const ForwardPass roomy{grid, FailureEvent::NetworkSplit, order, std::size_t{1} << 32, 0};
    const auto whole = ForwardProbabilityResidues(roomy, half, modulus);
    ASSERT_TRUE(whole);
    // Half what one process took (on its threads, which vary with the rank's: the least of
    // the ranks'): too little for it, enough for each of 4 ranks.
    std::uint64_t least = whole->bytes;
    MPI_Allreduce(MPI_IN_PLACE, &least, 1, MPI_UINT64_T, MPI_MIN, MPI_COMM_WORLD);
    const std::size_t cap = least / 2;
    const ForwardPass capped{grid, FailureEvent::NetworkSplit, order, cap, 0};
    EXPECT_FALSE(ForwardProbabilityResidues(capped, half, modulus));
    const bool resets = ResetPeakResident();
    const std::size_t before = Resident("VmRSS");
    const auto shared =
        DistributedForwardProbabilityResidues(capped, half, modulus, MPI_COMM_WORLD);
    const std::size_t grown = Resident("VmHWM") - std::min(before, Resident("VmHWM"));
    ASSERT_TRUE(shared) << "4 ranks of " << cap << " bytes";
    EXPECT_LE(shared->bytes, cap);
    if (resets) {
        EXPECT_LE(grown, cap) << "resident memory grew past the budget";
    }
    EXPECT_EQ(shared->q.front().Value(), whole->q.front().Value());
    // The budget also stops the ranks: an eighth is too little for each.
    const ForwardPass starved{grid, FailureEvent::NetworkSplit, order, cap / 4, 0};
    EXPECT_FALSE(DistributedForwardProbabilityResidues(starved, half, modulus, MPI_COMM_WORLD));
}

}  // namespace
}  // namespace dualcut

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    testing::InitGoogleTest(&argc, argv);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    // The other ranks' reports would repeat rank 0's, or interleave with it.
    if (rank != 0) {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
    }
    const int failed = RUN_ALL_TESTS();
    int any = 0;
    MPI_Allreduce(&failed, &any, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    MPI_Finalize();
    return any;
}
