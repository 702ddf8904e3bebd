// SPDX-License-Identifier: GPL-3.0-or-later

// dualcut-mpi: the exact forward pass of `dualcut-cli check` shared out to the ranks of an MPI
// job, for a network whose widest level does not fit one machine: Q at each p, or the count of
// connected subgraphs. Run it under mpirun; rank 0 writes the answer.
#include <mpi.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "check_options.h"
#include "connected_count.h"
#include "count_connected.h"
#include "count_output.h"
#include "default_memory.h"
#include "distributed_forward.h"
#include "error.h"
#include "exact_shortfall.h"
#include "exit_status.h"
#include "failure_diagram.h"
#include "frontier_order.h"
#include "network_failures.h"
#include "network_file.h"
#include "option_names.h"
#include "probability_text.h"
#include "terminal_names.h"

namespace {

using namespace dualcut;
using namespace dualcut::cli;

struct Options {
    std::string network;
    std::vector<std::string> p;
    std::vector<std::string> terminals;
    std::string memory;
    bool count_connected = false;
};

// The default share of each rank: the one-process default split among the ranks on its machine.
std::size_t MemoryPerRank(const std::string& text, MPI_Comm comm) {
    if (!text.empty()) return ParseMemory(text);
    MPI_Comm machine = MPI_COMM_NULL;
    MPI_Comm_split_type(comm, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
    int here = 1;
    MPI_Comm_size(machine, &here);
    MPI_Comm_free(&machine);
    return DefaultMemoryBudget() / static_cast<std::size_t>(here);
}

std::string Shown(double q) {
    // Seventeen digits give the double back exactly.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", q);
    return text;
}

// What every rank reads for itself, before they work together.
struct Input {
    planar::Network network;
    Terminals chosen;
    std::vector<std::vector<double>> failures;
};

Input Load(const Options& options) {
    Input input;
    std::ostringstream notes;
    input.network = LoadNetwork(options.network, U'.', notes);
    const planar::Network& network = input.network;
    if (planar::HasVertexFailures(network))
        throw Refusal(
            "the network's vertices fail too, which dualcut-mpi does not compute: "
            "use dualcut-cli check");
    input.chosen = ResolveTerminals(network, options.terminals, OptionName);
    if (!options.count_connected) {
        if (options.p.empty()) throw Refusal("give -p: the probability each edge fails with");
        for (const std::string& p : options.p)
            input.failures.push_back(
                planar::FailureProbabilities(network, ReadProbability(p, U'.'), {}));
    }
    return input;
}

// The answer's text, the same on every rank; Refusal, on every rank, when it cannot be had.
std::string Answer(const Options& options, const Input& input, MPI_Comm comm) {
    int ranks = 1;
    MPI_Comm_size(comm, &ranks);
    const planar::Network& network = input.network;
    const Terminals& chosen = input.chosen;
    const std::size_t memory = MemoryPerRank(options.memory, comm);
    FailureGraph graph;
    graph.vertices = network.vertices.size();
    for (const planar::NetworkEdge& e : network.edges)
        graph.edges.push_back({e.from, e.to, e.weight});
    const FrontierOrder order = PlanFrontierOrder(graph);
    const int most = chosen.vertices.empty() ? kMaxDiagramOpenVertices : kMaxTerminalOpenVertices;
    const auto refuse = [&](const std::string& what) {
        throw Refusal(what + ExactShortfallReason(order.width, memory, OptionName, most) +
                      " on each of " + std::to_string(ranks) + (ranks == 1 ? " rank" : " ranks"));
    };
    std::ostringstream out;
    if (options.count_connected) {
        std::optional<ConnectedCount> count;
        if (order.width <= most) {
            const ResiduePass residues = [comm](const ForwardPass& pass,
                                                std::span<const std::vector<double>> failures,
                                                std::span<const std::size_t> moduli) {
                return DistributedForwardProbabilityResidues(pass, failures, moduli, comm);
            };
            try {
                count = CountConnectedSubgraphs(graph, order, memory, 0, chosen.vertices, residues);
            } catch (const std::length_error& e) {
                throw Refusal(e.what());
            }
        }
        if (!count) refuse("the count of connected subgraphs is exact only, and ");
        WriteConnectedSubgraphs(out, ShownCount(*count, graph, chosen.names), CheckFormat::Text);
        return out.str();
    }
    std::optional<std::vector<double>> q;
    if (order.width <= most) {
        const ForwardPass pass{graph,          FailureEvent::NetworkSplit, order, memory, 0,
                               chosen.vertices};
        q = DistributedForwardProbabilities(pass, input.failures, comm);
    }
    if (!q) refuse("dualcut-mpi computes Q exactly only, and ");
    out << "p,Q\n";
    for (std::size_t k = 0; k < q->size(); ++k)
        out << options.p[k] << ',' << Shown((*q)[k]) << '\n';
    return out.str();
}

int Main(int argc, char** argv, MPI_Comm comm) {
    int rank = 0;
    MPI_Comm_rank(comm, &rank);
    CLI::App program(
        "The exact Q of a network at each p, or its count of connected subgraphs, by a forward "
        "pass shared out to the ranks of an MPI job",
        "dualcut-mpi");
    Options options;
    program.add_option("--network", options.network, "The network file")->required();
    program.add_option("-p", options.p, "Failure probability of each edge (repeat, or a,b,...)")
        ->delimiter(',');
    program
        .add_option("--terminals", options.terminals,
                    "Only these vertices must stay connected (names, comma-separated)")
        ->delimiter(',');
    program.add_option("--memory", options.memory,
                       "Memory each rank may take (e.g. 2G); default: a quarter of the machine's, "
                       "shared by the ranks on it");
    program.add_flag("--count-connected", options.count_connected,
                     "Count the sets of edges that keep the network connected instead of Q");
    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (rank != 0) return e.get_exit_code() == 0 ? kExitCompleted : kExitRefused;
        return program.exit(e) == 0 ? kExitCompleted : kExitRefused;
    }
    // Every rank reads the input for itself; where one cannot (its machine lacks the file),
    // it says so, as rank 0 might not know.
    int ranks = 1;
    MPI_Comm_size(comm, &ranks);
    std::optional<Input> input;
    std::string error;
    int status = kExitCompleted;
    try {
        input = Load(options);
    } catch (const std::exception& e) {
        error = e.what();
        status = kExitRefused;
    }
    std::vector<int> statuses(static_cast<std::size_t>(ranks));
    MPI_Allgather(&status, 1, MPI_INT, statuses.data(), 1, MPI_INT, comm);
    if (status != kExitCompleted && (rank == 0 || statuses[0] == kExitCompleted))
        std::cerr << "dualcut-mpi: " << (rank == 0 ? "" : "rank " + std::to_string(rank) + ": ")
                  << error << '\n';
    if (std::any_of(statuses.begin(), statuses.end(), [](int s) { return s != kExitCompleted; }))
        return kExitRefused;
    // From here the ranks decide alike: a refusal is every rank's, and rank 0 words it.
    try {
        const std::string answer = Answer(options, *input, comm);
        if (rank == 0) std::cout << answer << std::flush;
        return kExitCompleted;
    } catch (const Refusal& e) {
        if (rank == 0) std::cerr << "dualcut-mpi: " << e.what() << '\n';
    }
    return kExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int status = kExitRefused;
    try {
        status = Main(argc, argv, MPI_COMM_WORLD);
    } catch (const std::bad_alloc&) {
        // A rank that fails where the others do not would leave them waiting for it.
        std::cerr << "dualcut-mpi: out of memory\n";
        MPI_Abort(MPI_COMM_WORLD, kExitRunStopped);
    } catch (const std::exception& e) {
        std::cerr << "dualcut-mpi: " << e.what() << '\n';
        MPI_Abort(MPI_COMM_WORLD, kExitRunStopped);
    }
    MPI_Finalize();
    return status;
}
