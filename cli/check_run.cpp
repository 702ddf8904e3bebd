// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_run.h"

#include <cmath>
#include <string>

#include "errors.h"
#include "failure_graph.h"
#include "numeric_text.h"
#include "refusal.h"

namespace dualcut::cli {
namespace {

std::string Where(const char* matrix, std::size_t i, std::size_t j) {
    return std::string(matrix) + " (" + std::to_string(i + 1) + ", " + std::to_string(j + 1) +
           "): ";
}

std::string Bytes(std::size_t bytes) {
    constexpr std::size_t kKiB = std::size_t{1} << 10;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kGiB = std::size_t{1} << 30;
    if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FailureGraph DualOf(const DualMatrices& matrices, const std::vector<double>& ps,
                    char32_t separator) {
    const std::size_t n = matrices.adjacency.size();
    std::vector<int> a(n * n);
    std::vector<double> w(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            try {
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

void TakeExact(const ExactDisconnection& exact, std::size_t k, CheckRow& row) {
    row.q = exact.q[k];
    row.c1 = exact.next;
    row.second = exact.order == 0 ? 0.0
                                  : exact.leading * std::pow(row.p, exact.order) +
                                        exact.next * std::pow(row.p, exact.order + 1);
}

void Sample(const FailureGraph& dual, const CheckSettings& settings, CheckRow& row) {
    MonteCarloOptions options = settings.monte_carlo;
    if (settings.progress)
        options.progress = [&settings, &row](const MonteCarloProgress& progress) {
            settings.progress(row.p_text, progress);
        };
    const std::optional<MonteCarloEstimate> sampled = MonteCarloDisconnection(dual, row.p, options);
    if (!sampled)
        throw Refusal("the exact computation needs more than " + Bytes(settings.memory) +
                      " of memory (--memory), and Monte Carlo needs the network, which a dual "
                      "that is not planar does not give back");
    row.exact = false;
    row.q = sampled->q;
    row.low = sampled->low;
    row.high = sampled->high;
    row.time_limited = !sampled->reached;
}

}  // namespace

std::vector<CheckRow> RunCheck(const DualMatrices& matrices, const CheckSettings& settings,
                               const std::function<void(const std::string&)>& note) {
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
        if (!(row.p >= 0 && row.p <= 1))
            throw Refusal("p: " + row.p_text + " is not a probability from 0 to 1");
        ps.push_back(row.p);
    }
    const FailureGraph dual = DualOf(matrices, ps, settings.separator);

    for (CheckRow& row : rows) {
        const EstimateOutcome outcome = RunEstimateOn(matrices, row.p_text, settings.separator);
        row.d = outcome.Result(ResultSlot::D);
        row.c = outcome.Result(ResultSlot::C);
        row.estimate = outcome.Result(ResultSlot::P);
        row.error = outcome.error.value_or("");
    }

    const std::optional<ExactDisconnection> exact =
        ExactDisconnectionProbability(dual, ps, settings.memory);
    if (!exact)
        note("the exact computation needs more than " + Bytes(settings.memory) +
             " of memory (--memory); using Monte Carlo");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        CheckRow& row = rows[k];
        if (exact)
            TakeExact(*exact, k, row);
        else
            Sample(dual, settings, row);
        // The ratio of the texts the user reads; P is written with 15 significant digits.
        if (!row.estimate.empty() && row.q > 0)
            row.p_over_q =
                static_cast<double>(TextToReal(row.estimate, settings.separator)) / row.q;
    }
    return rows;
}

}  // namespace dualcut::cli
