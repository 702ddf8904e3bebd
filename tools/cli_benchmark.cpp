// SPDX-License-Identifier: GPL-3.0-or-later

// The command line's two jobs at full size: the dual of planar networks with 100 faces, and
// the estimate at N = 100 from matrix files beside the same run on texts held in memory.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "cell_block.h"
#include "dual_graph.h"
#include "estimate.h"
#include "matrix_source.h"
#include "matrix_store.h"
#include "memory_slots.h"
#include "network_file.h"
#include "network_reader.h"
#include "run_estimate.h"
#include "text_files.h"

namespace {

using namespace dualcut;

// Rows × columns vertices: (rows - 1)(columns - 1) squares and the outer face.
std::string GridNetwork(int rows, int columns) {
    // One edge per line, such as `0_0 0_1`. For 10 by 12 that is 110 + 108 = 218 edges on 120
    // vertices, and Euler's formula gives 218 - 120 + 2 = 100 faces.
    std::string text;
    // The underscore keeps names distinct: without it, (1, 11) and (11, 1) would both be 111.
    auto name = [](int r, int c) { return std::to_string(r) + '_' + std::to_string(c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) text += name(r, c) + ' ' + name(r, c + 1) + '\n';
            if (r + 1 < rows) text += name(r, c) + ' ' + name(r + 1, c) + '\n';
        }
    }
    return text;
}

// A hub, a rim and `spokes` triangles: self-dual, every vertex of degree 3 but the hub.
std::string WheelNetwork(int spokes) {
    std::string text;
    for (int i = 0; i < spokes; ++i) {
        text += std::string("hub ") + std::to_string(i) + '\n';
        // The remainder closes the rim: with 99 spokes, vertex 98 is joined to 0. Fewer than three
        // spokes would give a loop or a doubled rim edge.
        text += std::to_string(i) + ' ' + std::to_string((i + 1) % spokes) + '\n';
    }
    return text;
}

// Unscoped, so the values convert to the int that the benchmarks take and that MatrixFiles puts in
// its file names.
enum Network { kGrid, kWheel };

std::string NetworkText(int which) {
    // 10 × 12 vertices: 99 squares and the outer face.
    return which == kGrid ? GridNetwork(10, 12) : WheelNetwork(99);
}

void BM_Dual(benchmark::State& state, int which) {
    // Built before the loop, so the time covers reading the text and forming the dual, not writing
    // the text.
    const std::string text = NetworkText(which);
    for (auto _ : state) {
        const planar::DualGraph dual = planar::DualOf(planar::ReadNetwork(text, "net", '.'));
        // Guards the size the benchmark claims to measure: a network with another number of faces
        // is reported as an error instead of timed.
        if (dual.order != 100) state.SkipWithError("not 100 faces");
        benchmark::DoNotOptimize(dual.bundles.data());
    }
}
BENCHMARK_CAPTURE(BM_Dual, grid_10x12, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Dual, wheel_99, kWheel)->Unit(benchmark::kMillisecond);

// The dual's matrices of the network, written to two files for the file benchmarks.
struct MatrixFiles {
    DualMatrices matrices;
    cli::MatrixSource source;

    // The number in the stem gives the two networks separate files: 0 for the grid, 1 for the
    // wheel.
    explicit MatrixFiles(int which) {
        const planar::DualGraph dual =
            planar::DualOf(planar::ReadNetwork(NetworkText(which), "net", '.'));
        matrices = MatricesOf(dual, '.');
        const auto dir = std::filesystem::temp_directory_path();
        const std::string stem =
            (dir / (std::string("dualcut-bench-") + std::to_string(which))).string();
        source.adjacency = stem + ".adjacency.tsv";
        source.weights = stem + ".weights.tsv";
        WriteOutputFile(source.adjacency, FormatCellBlock(matrices.adjacency));
        WriteOutputFile(source.weights, FormatCellBlock(matrices.weights));
    }
    // The files last as long as the object, so a benchmark must keep it alive while it loads from
    // them.
    ~MatrixFiles() {
        std::remove(source.adjacency.c_str());
        std::remove(source.weights.c_str());
    }
    // A copy would delete the files in its destructor while the first object still needed them.
    MatrixFiles(const MatrixFiles&) = delete;
    MatrixFiles& operator=(const MatrixFiles&) = delete;
};

void BM_EstimateInMemory(benchmark::State& state, int which) {
    // Only the matrices held in memory are used here; the files are also written, but outside the
    // timed loop.
    const MatrixFiles files(which);
    MemorySlots slots;
    slots.p = "0.001";
    for (auto _ : state) {
        // Every cell is filled again on each pass, so the copying is part of the time, as loading
        // is in the file benchmark. Cells count from 1 and the matrices from 0, so both matrices
        // need at least MaxN rows and columns.
        for (int i = 1; i <= MaxN; ++i) {
            for (int j = 1; j <= MaxN; ++j) {
                const auto r = static_cast<std::size_t>(i - 1);
                const auto c = static_cast<std::size_t>(j - 1);
                slots.Cell(Grid::Adjacency, i, j) = files.matrices.adjacency[r][c];
                slots.Cell(Grid::Weights, i, j) = files.matrices.weights[r][c];
            }
        }
        // RunEstimate is not passed the order, so it has to be set here before the call.
        SharedOrder = MaxN;
        RunEstimate(slots);
        benchmark::DoNotOptimize(slots.Result(ResultSlot::P).data());
    }
}
BENCHMARK_CAPTURE(BM_EstimateInMemory, grid_10x12_dual, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EstimateInMemory, wheel_99_dual, kWheel)->Unit(benchmark::kMillisecond);

// Times loading alone; set against BM_EstimateFromFiles, it shows how much of that time goes to
// the files.
void BM_ReadMatrixFiles(benchmark::State& state, int which) {
    const MatrixFiles files(which);
    // One stream serves all passes, and its text is not printed.
    std::ostringstream notes;
    for (auto _ : state) {
        const DualMatrices matrices = cli::LoadMatrices(files.source, '.', notes);
        benchmark::DoNotOptimize(matrices.adjacency.data());
    }
}
BENCHMARK_CAPTURE(BM_ReadMatrixFiles, grid_10x12_dual, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMatrixFiles, wheel_99_dual, kWheel)->Unit(benchmark::kMillisecond);

void BM_EstimateFromFiles(benchmark::State& state, int which) {
    const MatrixFiles files(which);
    std::ostringstream notes;
    for (auto _ : state) {
        // Loading is inside the loop, so each pass covers the whole way from files to results.
        const EstimateOutcome outcome =
            Estimate(cli::LoadMatrices(files.source, '.', notes), "0.001", '.');
        // A failed estimate may stop early, and its time must not pass for that of a full run.
        if (outcome.error) state.SkipWithError(outcome.error->c_str());
        benchmark::DoNotOptimize(outcome.results.data());
    }
}
BENCHMARK_CAPTURE(BM_EstimateFromFiles, grid_10x12_dual, kGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EstimateFromFiles, wheel_99_dual, kWheel)->Unit(benchmark::kMillisecond);

}  // namespace
