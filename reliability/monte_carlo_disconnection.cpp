// SPDX-License-Identifier: GPL-3.0-or-later

#include "monte_carlo_disconnection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "hypoexponential_tail.h"
#include "planar_dual.h"

namespace dualcut {
namespace {

constexpr std::uint64_t kBatch = 256;
constexpr std::uint64_t kMinimumSamples = 8 * kBatch;

struct Link {
    std::size_t u;
    std::size_t v;
    double rate;  // an edge starts working at an exponential time of this rate: e^(−rate) = q
};

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// One sampler per thread, reusing its buffers. Needs at least two vertices.
class Turnip {
public:
    Turnip(std::size_t vertices, const std::vector<Link>& links)
        : n_(vertices),
          links_(links),
          times_(links.size()),
          order_(links.size()),
          parent_(vertices),
          rank_(vertices),
          linked_at_(vertices),
          drop_(vertices, 0.0),
          stages_(vertices - 1) {}

    double Sample(std::mt19937_64& random) {
        std::exponential_distribution<double> exponential;
        for (std::size_t e = 0; e < links_.size(); ++e)
            times_[e] = exponential(random) / links_[e].rate;
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        std::sort(order_.begin(), order_.end(),
                  [this](std::size_t a, std::size_t b) { return times_[a] < times_[b]; });

        // Union by rank without path compression keeps the merge index on every link, so the
        // merge that joined any two vertices can be read off the forest afterwards.
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
        std::fill(rank_.begin(), rank_.end(), 0);
        std::fill(linked_at_.begin(), linked_at_.end(), kNever);
        std::size_t merges = 0;
        for (std::size_t e : order_) {
            if (merges == n_ - 1) break;
            std::size_t a = Root(links_[e].u);
            std::size_t b = Root(links_[e].v);
            if (a == b) continue;
            if (rank_[a] < rank_[b]) std::swap(a, b);
            parent_[b] = a;
            if (rank_[a] == rank_[b]) ++rank_[a];
            linked_at_[b] = ++merges;
        }
        // Stage k (before merge k) waits for the edges still between components: those whose
        // ends are joined by merge k or later.
        std::fill(drop_.begin(), drop_.end(), 0.0);
        for (const Link& link : links_)
            drop_[JoinedAt(link.u, link.v)] += link.rate;
        double rate = 0;
        for (std::size_t k = n_ - 1; k >= 1; --k) {
            rate += drop_[k];
            stages_[k - 1] = rate;
        }
        return HypoexponentialTail(stages_);
    }

private:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    std::size_t Root(std::size_t v) const {
        while (parent_[v] != v)
            v = parent_[v];
        return v;
    }

    std::size_t JoinedAt(std::size_t u, std::size_t v) const {
        std::size_t joined = 0;
        while (u != v) {
            if (linked_at_[u] < linked_at_[v]) {
                joined = linked_at_[u];
                u = parent_[u];
            } else {
                joined = linked_at_[v];
                v = parent_[v];
            }
        }
        return joined;
    }

    std::size_t n_;
    const std::vector<Link>& links_;
    std::vector<double> times_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> parent_;
    std::vector<int> rank_;
    std::vector<std::size_t> linked_at_;
    std::vector<double> drop_;
    std::vector<double> stages_;
};

struct BatchSums {
    double sum = 0;
    double squares = 0;
};

std::size_t Find(std::vector<std::size_t>& parent, std::size_t v) {
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}

// The network with every edge that never fails contracted.
FailureGraph Contracted(const FailureGraph& network, double p) {
    std::vector<std::size_t> label(network.vertices);
    std::iota(label.begin(), label.end(), std::size_t{0});
    for (const FailureEdge& e : network.edges)
        if (e.weight * p == 0) label[Find(label, e.u)] = Find(label, e.v);
    constexpr std::size_t kUnset = std::numeric_limits<std::size_t>::max();
    FailureGraph contracted;
    std::vector<std::size_t> index(network.vertices, kUnset);
    for (std::size_t v = 0; v < network.vertices; ++v)
        if (index[Find(label, v)] == kUnset) index[Find(label, v)] = contracted.vertices++;
    for (const FailureEdge& e : network.edges)
        if (e.weight * p > 0)
            contracted.edges.push_back(
                {index[Find(label, e.u)], index[Find(label, e.v)], e.weight});
    return contracted;
}

bool Connected(std::size_t n, const std::vector<Link>& links) {
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    std::size_t components = n;
    for (const Link& link : links) {
        const std::size_t a = Find(parent, link.u);
        const std::size_t b = Find(parent, link.v);
        if (a != b) {
            parent[a] = b;
            --components;
        }
    }
    return components <= 1;
}

}  // namespace

MonteCarloEstimate MonteCarloOnNetwork(const FailureGraph& network, double p,
                                       const MonteCarloOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto elapsed = [&started] {
        return std::chrono::duration<double>(Clock::now() - started).count();
    };

    MonteCarloEstimate out;
    // An edge that never fails joins its ends for good.
    for (const FailureEdge& e : network.edges)
        if (e.u != e.v && e.weight * p == 0)
            return MonteCarloOnNetwork(Contracted(network, p), p, options);
    if (network.vertices <= 1) return out;

    std::vector<Link> links;
    for (const FailureEdge& e : network.edges) {
        const double q = e.weight * p;
        // A loop never matters, an edge that always fails never joins anything.
        if (e.u != e.v && q < 1) links.push_back({e.u, e.v, -std::log(q)});
    }
    if (!Connected(network.vertices, links)) {
        // Some cut fails for certain.
        out.q = out.low = out.high = 1;
        out.reached = true;
        return out;
    }

    const int threads = options.threads > 0
                            ? options.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::mutex mutex;
    std::condition_variable finished;
    std::map<std::uint64_t, BatchSums> results;
    std::atomic<std::uint64_t> next_batch{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        Turnip turnip(network.vertices, links);
        while (!stop.load()) {
            const std::uint64_t batch = next_batch++;
            std::mt19937_64 random(SplitMix(options.seed ^ SplitMix(batch)));
            BatchSums sums;
            for (std::uint64_t i = 0; i < kBatch && !stop.load(); ++i) {
                const double x = turnip.Sample(random);
                sums.sum += x;
                sums.squares += x * x;
            }
            std::lock_guard lock(mutex);
            if (stop.load()) return;
            results[batch] = sums;
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);

    std::uint64_t merged = 0;
    double sum = 0;
    double squares = 0;
    double last_report = 0;
    const auto summary = [&] {
        const double n = static_cast<double>(out.samples);
        out.q = sum / n;
        const double variance = n > 1 ? std::max(0.0, (squares - n * out.q * out.q) / (n - 1)) : 0;
        out.standard_error = std::sqrt(variance / n);
    };
    {
        std::unique_lock lock(mutex);
        while (true) {
            finished.wait_for(lock, std::chrono::milliseconds(50));
            for (auto it = results.find(merged); it != results.end() && !out.reached;
                 it = results.find(merged)) {
                sum += it->second.sum;
                squares += it->second.squares;
                results.erase(it);
                ++merged;
                out.samples += kBatch;
                summary();
                out.reached = out.samples >= kMinimumSamples &&
                              out.standard_error <= options.relative_error * out.q;
            }
            const double now = elapsed();
            if (out.reached || now >= options.time_limit) break;
            if (options.progress && now - last_report >= 0.25 && out.samples > 0) {
                last_report = now;
                lock.unlock();
                options.progress({out.samples, out.q,
                                  out.q > 0 ? out.standard_error / out.q
                                            : std::numeric_limits<double>::infinity(),
                                  now});
                lock.lock();
            }
        }
        stop = true;
    }
    for (std::thread& t : pool)
        t.join();
    out.low = std::max(0.0, out.q - 1.959963984540054 * out.standard_error);
    out.high = std::min(1.0, out.q + 1.959963984540054 * out.standard_error);
    out.seconds = elapsed();
    return out;
}

std::optional<MonteCarloEstimate> MonteCarloDisconnection(const FailureGraph& dual, double p,
                                                          const MonteCarloOptions& options) {
    const std::optional<FailureGraph> network = PlanarDual(dual);
    if (!network) return std::nullopt;
    return MonteCarloOnNetwork(*network, p, options);
}

}  // namespace dualcut
