// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a matrix file: a square matrix of order 1..100 that the run takes, or a refusal
// of one short line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "error.h"
#include "estimate.h"
#include "matrix_file.h"
#include "matrix_store.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_matrix_file: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dualcut;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DualMatrices matrices;
    try {
        matrices.adjacency = cli::ParseMatrixFile(text, "matrix.tsv");
    } catch (const Refusal& e) {
        const std::string_view message = e.what();
        Check(message.starts_with("matrix.tsv"), "a refusal that does not name the file");
        Check(message.find_first_of("\r\n") == std::string_view::npos, "a refusal of two lines");
        Check(message.size() <= 120, "a long refusal");
        return 0;
    }
    const std::size_t n = matrices.adjacency.size();
    Check(n >= 1 && n <= static_cast<std::size_t>(MaxN), "an order outside 1..100");
    for (const auto& row : matrices.adjacency)
        Check(row.size() == n, "a matrix that is not square");
    // The same file as the weights too: whatever the cells hold, the run ends normally.
    matrices.weights = matrices.adjacency;
    const EstimateOutcome outcome = Estimate(std::move(matrices), "0.5", '.');
    Check(!outcome.error || !outcome.error->empty(), "an error without a message");
    return 0;
}
