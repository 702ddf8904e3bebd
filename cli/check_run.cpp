// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_run.h"

#include <cmath>
#include <string>

#include "errors.h"
#include "failure_graph.h"
#include "numeric_text.h"
#include "planar_dual.h"
#include "refusal.h"

namespace dualcut::cli {
namespace {

// Works out, for each requested p, the window's estimate and the disconnection probability Q to
// set beside it. RunCheck reads all p first, checks a given network's weights against them, builds
// one dual from the matrix texts and runs the estimate per p. The exact computation is then tried
// once for all p together, and when it yields nothing each row is sampled on its own. Rows keep
// the order of p_texts, so one index k ties together the text, its p, exact.q[k] and the progress
// reports. Bad input leaves as a Refusal, with matrix cells counted from 1.
std::string Where(const char* matrix, std::size_t i, std::size_t j) {
    return std::string(matrix) + " (" + std::to_string(i + 1) + ", " + std::to_string(j + 1) +
           "): ";
}

// Uses the largest unit that divides the size evenly, so the figure is exact: 67108864 gives "64
// MiB", but 1536 stays "1536 bytes" because 512 bytes are left over.
std::string Bytes(std::size_t bytes) {
    constexpr std::size_t kKiB = std::size_t{1} << 10;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kGiB = std::size_t{1} << 30;
    if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Flattens both text matrices row by row, cell (i, j) at i * n + j. The size n comes from the
// adjacency rows, so weights must have at least that shape.
FailureGraph DualOf(const DualMatrices& matrices, const std::vector<double>& ps,
                    char32_t separator) {
    const std::size_t n = matrices.adjacency.size();
    std::vector<int> a(n * n);
    std::vector<double> w(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            try {
                // At each cell the adjacency is read before the weight, so the error reported is
                // the first one in row order.
                a[i * n + j] = TextToInt(matrices.adjacency[i][j]);
            } catch (const ConversionError& e) {
                throw Refusal(Where("adjacency", i, j) + e.what());
            }
            try {
                w[i * n + j] = static_cast<double>(TextToReal(matrices.weights[i][j], separator));
            } catch (const ConversionError& e) {
                throw Refusal(Where("weights", i, j) + e.what());
            }
        }
    }
    try {
        return DualFromMatrices(n, a, w, ps);
    } catch (const InvalidDual& e) {
        throw Refusal(e.what());
    }
}

void CheckNetworkWeights(const planar::Network& network, const std::vector<CheckRow>& rows,
                         char32_t separator) {
    for (const planar::NetworkEdge& edge : network.edges) {
        for (const CheckRow& row : rows) {
            const double q = edge.weight * row.p;
            // The negated form also refuses NaN, for which both comparisons are false.
            if (!(q >= 0 && q <= 1))
                throw Refusal(network.file + ":" + std::to_string(edge.line) + ": " +
                              planar::ShownEdge(network, edge) + " has weight " + edge.weightText +
                              ": the failure probability weight·p = " + RealToText(q, separator) +
                              " at p = " + row.p_text + " is outside [0, 1]");
        }
    }
}

// c1 and P2 follow the window's D, which counts cycles through edges of weight 0 that never
// fail: there Q starts later than p^D, and its first terms against p^D and p^(D+1) are read off
// its own expansion.
void TakeExact(const ExactDisconnection& exact, std::size_t k, int window_order, CheckRow& row) {
    row.q = exact.q[k];
    // A window D of 0 or above the true order cannot be used, so the expansion's own order takes
    // its place.
    const int d = window_order > 0 && window_order <= exact.order ? window_order : exact.order;
    // Just two terms of the expansion are known, at order and order + 1. As d is at most order,
    // the powers asked for below go no higher; lower ones have coefficient 0.
    const auto coefficient = [&exact](int power) {
        if (exact.order == 0) return 0.0;
        if (power == exact.order) return exact.leading;
        if (power == exact.order + 1) return exact.next;
        return 0.0;
    };
    // With exact order 4 and window D 3, c1 is the leading coefficient and P2 is c1·p^4; with D 4,
    // c1 is the next coefficient and P2 has both terms.
    row.c1 = coefficient(d + 1);
    row.second = coefficient(d) * std::pow(row.p, d) + *row.c1 * std::pow(row.p, d + 1);
}

// The window's D as a number, 0 when it shows none.
int WindowOrder(const CheckRow& row) {
    try {
        return row.d.empty() ? 0 : TextToInt(row.d);
    } catch (const ConversionError&) {
        // A D that does not read as a number counts as missing, so TakeExact falls back on the
        // exact order instead of the check failing.
        return 0;
    }
}

void Sample(const FailureGraph& dual, const CheckSettings& settings, const std::string& reason,
            std::size_t index, CheckRow& row) {
    // The field starts out true, so it is cleared before the early return for p = 0.
    row.exact = false;
    if (row.p == 0) {
        // Nothing fails: certain, and no sample would tell more.
        row.q = 0;
        row.low = row.high = 0.0;
        return;
    }
    // A copy, because settings is const and the progress callback differs for each row.
    MonteCarloOptions options = settings.monte_carlo;
    if (settings.progress)
        options.progress = [&settings, index](const MonteCarloProgress& progress) {
            settings.progress(index, progress);
        };
    const std::optional<MonteCarloEstimate> sampled = MonteCarloDisconnection(dual, row.p, options);
    // The reason why the exact computation failed is carried into the message, so the user sees
    // both obstacles at once.
    if (!sampled)
        throw Refusal(reason +
                      ", and Monte Carlo needs the network, which a dual that is not "
                      "planar does not give back");
    row.q = sampled->q;
    row.low = sampled->low;
    row.high = sampled->high;
    // A run cut short still fills the row; the flag is what tells its interval from one that
    // reached the precision.
    row.time_limited = !sampled->reached;
}

}  // namespace

std::vector<CheckRow> RunCheck(const DualMatrices& matrices, const CheckSettings& settings,
                               const std::function<void(const std::string&)>& note,
                               const planar::Network* network) {
    std::vector<CheckRow> rows(settings.p_texts.size());
    std::vector<double> ps;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        CheckRow& row = rows[k];
        row.p_text = settings.p_texts[k];
        try {
            row.p = static_cast<double>(TextToReal(row.p_text, settings.separator));
        } catch (const ConversionError& e) {
            throw Refusal(std::string("p: ") + e.what());
        }
        // The bounds 0 and 1 are accepted; NaN fails the test and is refused.
        if (!(row.p >= 0 && row.p <= 1))
            throw Refusal("p: " + row.p_text + " is not a probability from 0 to 1");
        ps.push_back(row.p);
    }
    // Comes before DualOf so that a bad weight is reported by its place in the network, not by a
    // matrix cell.
    if (network) CheckNetworkWeights(*network, rows, settings.separator);
    const FailureGraph dual = DualOf(matrices, ps, settings.separator);

    for (CheckRow& row : rows) {
        // Gets p as typed rather than the parsed number. A run that stops with an error does not
        // end the check: its message goes into the row and Q is still computed.
        const EstimateOutcome outcome = RunEstimateOn(matrices, row.p_text, settings.separator);
        row.d = outcome.Result(ResultSlot::D);
        row.c = outcome.Result(ResultSlot::C);
        row.estimate = outcome.Result(ResultSlot::P);
        // The run wrote it with RealToText, so it reads back.
        if (!row.estimate.empty())
            row.estimate_value = static_cast<double>(TextToReal(row.estimate, settings.separator));
        row.error = outcome.error.value_or("");
    }

    const std::optional<ExactDisconnection> exact =
        ExactDisconnectionProbability(dual, ps, settings.memory);
    std::string reason;
    if (!exact) {
        // Tells the two limits apart: too many open vertices, which more memory would not cure, or
        // else the budget set by --memory.
        const int open = ExactOpenVertices(dual);
        reason = open > kMaxExactOpenVertices
                     ? "the exact computation would keep " + std::to_string(open) +
                           " vertices open at once, more than it can hold (" +
                           std::to_string(kMaxExactOpenVertices) + ")"
                     : "the exact computation needs more than " + Bytes(settings.memory) +
                           " of memory (--memory)";
        // Tested before the note, so the user is not told of a switch to Monte Carlo that is then
        // refused. It applies even if every p is 0, where Sample needs no network.
        if (!PlanarDual(dual))
            throw Refusal(reason +
                          ", and Monte Carlo needs the network, which a dual that is not "
                          "planar does not give back");
        note(reason + "; using Monte Carlo");
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        CheckRow& row = rows[k];
        if (exact)
            TakeExact(*exact, k, WindowOrder(row), row);
        else
            Sample(dual, settings, reason, k, row);
        // The ratio of the texts the user reads; P is written with 15 significant digits.
        if (row.estimate_value && row.q > 0) row.p_over_q = *row.estimate_value / row.q;
    }
    return rows;
}

}  // namespace dualcut::cli
