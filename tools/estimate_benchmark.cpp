// SPDX-License-Identifier: GPL-3.0-or-later

// A whole run at N = 100, conversions included, beside a baseline that performs the same
// matrix products as bare loops over plain arrays, without texts or checks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "matrix_store.h"
#include "memory_slots.h"
#include "run_estimate.h"

namespace {

using dualcut::Grid;
using dualcut::MaxN;
// Must stay within MaxN, since the plain arrays below have MaxN + 1 rows and columns. The
// dodecahedra always number their vertices up to 5 * 20 = 100, so a smaller value would leave
// edges outside the grid.
constexpr int kN = 100;

// A new value needs both a graph in EdgesOf and the matching extra products in BM_Baseline.
enum class Shape { Dense, Bipartite, Dodecahedra, Ring };

// Edges are stored once, smaller vertex first, with vertices counted from 1. The fixed seed makes
// each call give the same graph, so BM_Run and BM_Baseline work on equal input.
std::set<std::pair<int, int>> EdgesOf(Shape shape) {
    std::mt19937 random(7);
    std::set<std::pair<int, int>> edges;
    switch (shape) {
        case Shape::Dense:  // triangles everywhere: D = 3
            for (int i = 1; i <= kN; ++i)
                for (int j = i + 1; j <= kN; ++j)
                    if (std::bernoulli_distribution(0.5)(random)) edges.insert({i, j});
            break;
        case Shape::Bipartite:  // no odd cycles: D = 4
            for (int i = 1; i <= kN / 2; ++i)
                for (int j = kN / 2 + 1; j <= kN; ++j)
                    if (std::bernoulli_distribution(0.5)(random)) edges.insert({i, j});
            break;
        case Shape::Dodecahedra: {  // five copies of a girth-5 graph: D = 5
            // Chord offsets along a 20-cycle: vertex i joins i + 1 and i + lcf[i % 10]. Adding 20
            // keeps the remainder non-negative, so i = 4 gives 4 - 7 + 20 = 17. Vertex 17 leads
            // back to 4, and the set drops that duplicate, leaving 30 edges a copy.
            const int lcf[] = {10, 7, 4, -4, -7, 10, -4, 7, -7, 4};
            for (int copy = 0; copy < 5; ++copy)
                for (int i = 0; i < 20; ++i)
                    for (int j : {(i + 1) % 20, (i + lcf[i % 10] + 20) % 20})
                        edges.insert(std::minmax(copy * 20 + i + 1, copy * 20 + j + 1));
            break;
        }
        case Shape::Ring:  // one long cycle: no order found
            // The remainder closes the ring: i = 100 gives neighbour 1, stored as {1, 100}.
            for (int i = 1; i <= kN; ++i)
                edges.insert(std::minmax(i, i % kN + 1));
            break;
    }
    return edges;
}

// Cells without an edge hold '0' rather than nothing, so Fill can convert every one. Weights are
// drawn in the set's sorted order from their own seeded generator, which makes them repeatable
// too.
std::unique_ptr<dualcut::MemorySlots> SlotsFor(Shape shape) {
    auto slots = std::make_unique<dualcut::MemorySlots>();
    std::mt19937 random(11);
    for (int i = 1; i <= kN; ++i) {
        for (int j = 1; j <= kN; ++j) {
            // Characters, not one-character strings: those trip GCC bug 105329 at -O3.
            slots->Cell(Grid::Adjacency, i, j) = '0';
            slots->Cell(Grid::Weights, i, j) = '0';
        }
    }
    for (auto [u, v] : EdgesOf(shape)) {
        char weight[16];
        // Draws 1 to 99 give 0.01 to 0.99, so an edge never has weight zero; 7 becomes "0.07".
        std::snprintf(weight, sizeof weight, "0.%02d",
                      std::uniform_int_distribution<int>(1, 99)(random));
        // Both directions are written to keep the matrices symmetric.
        for (auto [i, j] : {std::pair{u, v}, std::pair{v, u}}) {
            slots->Cell(Grid::Adjacency, i, j) = '1';
            slots->Cell(Grid::Weights, i, j) = weight;
        }
    }
    slots->p = "0.01";
    return slots;
}

void BM_Run(benchmark::State& state, Shape shape, const char* expectedD) {
    auto slots = SlotsFor(shape);
    // The run takes its order from this shared variable, not from the slots, so it must be set
    // before the first run.
    dualcut::SharedOrder = kN;
    for (auto _ : state) {
        dualcut::RunEstimate(*slots);
        benchmark::DoNotOptimize(slots->results);
    }
    // Checked after the loop, outside the timing, on what the last run left.
    if (slots->Result(dualcut::ResultSlot::D) != expectedD) state.SkipWithError("unexpected order");
}

// The same products as the run, in the same loop order and precision, over plain arrays.
using IntM = std::int32_t[MaxN + 1][MaxN + 1];
using RealM = double[MaxN + 1][MaxN + 1];
// Shared by all baselines. Row and column 0 stay unused so that indexes match the grids.
IntM a, a2, a3;
RealM w, w2, w3, v;
// Read at run time, as the run reads the order, so that neither side gets loops of a known length.
volatile int order = kN;

// Converts the texts before timing starts, so the baseline measures arithmetic only.
void Fill(Shape shape) {
    auto slots = SlotsFor(shape);
    for (int i = 1; i <= kN; ++i) {
        for (int j = 1; j <= kN; ++j) {
            a[i][j] = std::stoi(slots->Cell(Grid::Adjacency, i, j));
            w[i][j] = std::stod(slots->Cell(Grid::Weights, i, j));
        }
    }
}

// z must be neither x nor y, because its rows are cleared while the inputs are still being read.
// Unsigned arithmetic makes overflow wrap instead of being undefined.
void IntProduct(const IntM& x, const IntM& y, IntM& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            z[i][j] = 0;
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j)
                z[i][j] = static_cast<std::int32_t>(static_cast<std::uint32_t>(z[i][j]) +
                                                    static_cast<std::uint32_t>(x[i][k]) *
                                                        static_cast<std::uint32_t>(y[k][j]));
    }
}

void RealProduct(const RealM& x, const RealM& y, RealM& z, int n) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            z[i][j] = 0;
        for (int k = 1; k <= n; ++k) {
            // Makes the product and sum long double, rounded to double after every k; summing
            // wholly in long double could change the last digits.
            const long double xik = x[i][k];
            for (int j = 1; j <= n; ++j)
                z[i][j] = static_cast<double>(z[i][j] + xik * y[k][j]);
        }
    }
}

void BM_Baseline(benchmark::State& state, Shape shape) {
    Fill(shape);
    for (auto _ : state) {
        // One volatile read per iteration; the loops then use a plain local.
        const int n = order;
        IntProduct(a, a, a2, n);
        IntProduct(a2, a, a3, n);
        if (shape == Shape::Dense || shape == Shape::Dodecahedra) {
            RealProduct(w, w, w2, n);
            RealProduct(w2, w, w3, n);
        }
        // Adds the squared weights of both edges on each path i-k-j with distinct ends: weights
        // 0.5 and 0.2 add 0.25 * 0.04 = 0.01.
        if (shape == Shape::Bipartite) {
            RealProduct(w, w, w2, n);
            double x = 0;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (i != j)
                        for (int k = 1; k <= n; ++k)
                            x = static_cast<double>(
                                x + (static_cast<long double>(w[i][k]) * w[i][k]) *
                                        (static_cast<long double>(w[k][j]) * w[k][j]));
            benchmark::DoNotOptimize(x);
        }
        if (shape == Shape::Dodecahedra) {
            // Static keeps this large table off the stack. It is refilled in every iteration, so
            // its cost is timed.
            static long double cubes[MaxN + 1][MaxN + 1];
            for (int k = 1; k <= n; ++k)
                for (int j = 1; j <= n; ++j)
                    cubes[k][j] = (static_cast<long double>(w[k][j]) * w[k][j]) * w[k][j];
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j)
                    v[i][j] = 0;
                for (int k = 1; k <= n; ++k)
                    for (int j = 1; j <= n; ++j)
                        v[i][j] = static_cast<double>(v[i][j] + cubes[k][j] * w[i][k]);
            }
        }
        // Marks the results as used so that the compiler keeps the loops that produce them.
        benchmark::DoNotOptimize(a3);
        benchmark::DoNotOptimize(w3);
        benchmark::DoNotOptimize(v);
    }
}

// Each pair shares a case name and shape; the text is the D that BM_Run expects.
BENCHMARK_CAPTURE(BM_Run, triangles_D3, Shape::Dense, "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, triangles_D3, Shape::Dense)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, squares_D4, Shape::Bipartite, "4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, squares_D4, Shape::Bipartite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, pentagons_D5, Shape::Dodecahedra, "5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, pentagons_D5, Shape::Dodecahedra)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Run, no_order, Shape::Ring, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline, no_order, Shape::Ring)->Unit(benchmark::kMillisecond);

}  // namespace
