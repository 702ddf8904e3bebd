// SPDX-License-Identifier: GPL-3.0-or-later

// The forward pass for Q on an n × n grid (p = 0.01), over the ranks of an MPI job or, with
// --one-process THREADS, in one process as dualcut-cli runs it: wall time, the widest level's
// states, and for each rank its peak resident memory and the bytes its budget counted. With
// --corners only two opposite corners must stay connected, which past 12 open vertices takes
// the 128-bit keys all-terminal grids take past 16. One line; run it under mpirun
// (tools/mpi_benchmark.sh drives it).
//   mpi_benchmark [--one-process THREADS] [--corners] N [MEMORY_BYTES]

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "distributed_forward.h"
#include "forward_disconnection.h"
#include "frontier_order.h"
#include "planar_networks.h"

namespace {

using namespace dualcut;

// The process's peak resident memory in bytes (VmHWM).
double PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int rank = 0;
    int ranks = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<unsigned> threads;
    if (args.size() >= 2 && args[0] == "--one-process") {
        threads = static_cast<unsigned>(std::stoul(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool corners = !args.empty() && args[0] == "--corners";
    if (corners) args.erase(args.begin());
    if (args.empty() || (threads && ranks != 1)) {
        if (rank == 0)
            std::fprintf(stderr,
                         "usage: [mpirun -n R] mpi_benchmark [--one-process THREADS] [--corners] N "
                         "[MEMORY_BYTES]\n");
        MPI_Finalize();
        return 2;
    }
    const std::size_t n = std::stoul(args[0]);
    const std::size_t memory = args.size() > 1 ? std::stoull(args[1]) : std::size_t{4} << 30;
    const FailureGraph grid = networks::Grid(n, n);
    const FrontierOrder order = PlanFrontierOrder(grid);
    const std::vector<std::vector<double>> failure(1, std::vector<double>(grid.edges.size(), 0.01));
    std::vector<std::size_t> terminals;
    if (corners) terminals = {0, n * n - 1};
    const ForwardPass pass{grid,   FailureEvent::NetworkSplit, order,
                           memory, threads.value_or(1),        terminals};

    MPI_Barrier(MPI_COMM_WORLD);
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<double>> q;
    DistributedStats stats;
    if (threads)
        q = ForwardProbabilities(pass, failure);
    else
        q = DistributedForwardProbabilities(pass, failure, MPI_COMM_WORLD, &stats);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    MPI_Barrier(MPI_COMM_WORLD);
    // The one-process pass does not tell its levels: they are counted after the timing.
    if (threads) stats.states = CountForwardStates(pass, std::size_t(-1)).states;

    double resident[2] = {PeakResident(), -PeakResident()};
    double most[2] = {};
    MPI_Reduce(resident, most, 2, MPI_DOUBLE, MPI_MAX, 0, MPI_COMM_WORLD);
    if (rank == 0) {
        const std::size_t widest =
            stats.states.empty() ? 0 : *std::max_element(stats.states.begin(), stats.states.end());
        const std::string how =
            std::string(corners ? "corners, " : "") +
            (threads ? "one process, " + std::to_string(*threads) + " thread" +
                           (*threads == 1 ? "" : "s")
                     : std::to_string(ranks) + (ranks == 1 ? " rank" : " ranks"));
        if (!q) {
            std::printf("grid %zux%zu  %-22s does not fit %zu bytes a rank\n", n, n, how.c_str(),
                        memory);
        } else {
            std::printf(
                "grid %zux%zu  %-22s Q %.17g  %8.2f s  widest %11zu states  states/rank %11zu  "
                "counted %8.1f MB/rank  resident %8.1f–%.1f MB/rank\n",
                n, n, how.c_str(), q->front(), seconds, widest,
                threads ? widest : stats.most_states, static_cast<double>(stats.most_bytes) / 1e6,
                -most[1] / 1e6, most[0] / 1e6);
        }
    }
    MPI_Finalize();
    return 0;
}
