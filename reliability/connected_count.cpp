// SPDX-License-Identifier: GPL-3.0-or-later

#include "connected_count.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forward_disconnection.h"
#include "residue.h"

namespace dualcut {
namespace {

using boost::multiprecision::cpp_int;

// Each further residue a state carries adds 8 bytes to every state of two levels.
constexpr std::size_t kResidueBytes = 16;

// The residues of Q at p = ½ modulo primes[first, first + count).
std::optional<ForwardResidues> Pass(const ResiduePass& residues, const ForwardPass& pass,
                                    std::size_t first, std::size_t count) {
    const std::vector<double> half(pass.graph.edges.size(), 0.5);
    const std::vector<std::vector<double>> failures(count, half);
    std::vector<std::size_t> moduli(count);
    for (std::size_t k = 0; k < count; ++k)
        moduli[k] = first + k;
    return residues ? residues(pass, failures, moduli)
                    : ForwardProbabilityResidues(pass, failures, moduli);
}

}  // namespace

std::optional<ConnectedCount> CountConnectedSubgraphs(const FailureGraph& graph,
                                                      const FrontierOrder& order,
                                                      std::size_t memory_budget, unsigned threads,
                                                      std::span<const std::size_t> terminals,
                                                      const ResiduePass& residues) {
    const std::size_t edges = graph.edges.size();
    // Every count lies in [0, 2^edges]: primes whose product exceeds 2^edges tell it apart.
    const cpp_int bound = cpp_int(1) << edges;
    cpp_int product = 1;
    std::size_t moduli = 0;
    while (product <= bound) {
        if (moduli == Residue::kModuli)
            throw std::length_error("counting over " + std::to_string(edges) +
                                    " edges needs more primes than the " +
                                    std::to_string(Residue::kModuli) + " at hand");
        product *= Residue::Prime(moduli++);
    }

    const ForwardPass pass{graph,    FailureEvent::NetworkSplit, order, memory_budget, threads,
                           terminals};
    ConnectedCount out;
    out.moduli = moduli;
    // One residue first: what it took and its widest level say how many a pass can carry.
    std::vector<Residue> q;
    std::optional<ForwardResidues> first = Pass(residues, pass, 0, 1);
    if (!first) return std::nullopt;
    ++out.passes;
    q = first->q;
    const std::size_t widest = std::max<std::size_t>(first->widest, 1);
    const std::size_t room = memory_budget - std::min(memory_budget, first->bytes);
    std::size_t lanes = 1 + room / (kResidueBytes * widest);
    while (q.size() < moduli) {
        lanes = std::clamp<std::size_t>(lanes, 1, moduli - q.size());
        const std::optional<ForwardResidues> more = Pass(residues, pass, q.size(), lanes);
        if (!more) {
            // The estimate was short: the pass of one residue fitted.
            if (lanes == 1) return std::nullopt;
            lanes /= 2;
            continue;
        }
        ++out.passes;
        q.insert(q.end(), more->q.begin(), more->q.end());
    }

    // The count modulo each prime is 2^edges·(1 − Q(½)); Garner's mixed radix puts them together.
    cpp_int count = 0;
    cpp_int radix = 1;
    for (std::size_t k = 0; k < moduli; ++k) {
        const std::uint64_t p = Residue::Prime(k);
        const std::uint64_t whole = PowerModulo(2, edges, p);
        const std::uint64_t split = MultiplyModulo(whole, q[k].Value(), p);
        const std::uint64_t residue = (whole + p - split) % p;
        const auto so_far = static_cast<std::uint64_t>(count % p);
        const auto radix_mod = static_cast<std::uint64_t>(radix % p);
        const std::uint64_t step =
            MultiplyModulo((residue + p - so_far) % p, PowerModulo(radix_mod, p - 2, p), p);
        count += radix * step;
        radix *= p;
    }
    out.count = std::move(count);
    return out;
}

std::string DecimalText(cpp_int value) {
    // Nineteen digits at a time, the most a 64-bit word holds.
    constexpr std::uint64_t kChunk = 10000000000000000000ULL;
    std::vector<std::uint64_t> chunks;
    do {
        cpp_int quotient;
        cpp_int remainder;
        divide_qr(value, cpp_int(kChunk), quotient, remainder);
        chunks.push_back(static_cast<std::uint64_t>(remainder));
        value = std::move(quotient);
    } while (value != 0);
    std::string text = std::to_string(chunks.back());
    for (std::size_t k = chunks.size() - 1; k-- > 0;) {
        const std::string digits = std::to_string(chunks[k]);
        text.append(19 - digits.size(), '0');
        text += digits;
    }
    return text;
}

}  // namespace dualcut
