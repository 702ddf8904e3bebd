// SPDX-License-Identifier: GPL-3.0-or-later

#include "exact_disconnection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "frontier_order.h"
#include "planar_dual.h"

namespace dualcut {
namespace {

// What ends a history: on the dual, a failed edge closing a cycle of failed edges; on the
// network, a component of working edges closing while other vertices remain.
enum class Event { FailedCycle, NetworkSplit };

static_assert(kMaxExactOpenVertices * 4 <= 64,
              "labels of the open vertices are packed 4 bits each");

using Key = std::uint64_t;

using Slot = std::size_t;  // position of an open vertex in the key

unsigned Label(Key key, Slot slot) {
    return static_cast<unsigned>((key >> (4 * slot)) & 0xF);
}

// Renumbers the labels in order of first appearance, so equal partitions get equal keys.
Key Canonical(Key key, Slot slots) {
    constexpr unsigned kUnset = 16;
    unsigned map[16];
    std::fill(std::begin(map), std::end(map), kUnset);
    unsigned next = 0;
    Key out = 0;
    for (Slot s = 0; s < slots; ++s) {
        unsigned& label = map[Label(key, s)];
        if (label == kUnset) label = next++;
        out |= static_cast<Key>(label) << (4 * s);
    }
    return out;
}

// The states of one generation: a partition of the open vertices into connected blocks, with
// the probability of reaching it at each p and that probability as a polynomial in p truncated
// after degree D + 1.
class Generation {
public:
    explicit Generation(std::size_t width) : width_(width), scratch_(width) {}

    // At most this many bytes may be allocated; a new state beyond them is not stored, its
    // values go to scratch space, and the generation reports itself full.
    void set_limit(std::size_t bytes) { limit_ = bytes; }
    bool full() const { return full_; }

    std::size_t size() const { return keys_.size(); }
    Key key(std::size_t i) const { return keys_[i]; }
    const double* values(std::size_t i) const { return &values_[i * width_]; }

    // The values of the state with this key, zero when it is new.
    double* Slot(Key key) {
        if (stale_ || 2 * (keys_.size() + 1) > table_.size()) Grow();
        std::size_t at = Hash(key);
        while (true) {
            const std::uint32_t entry = table_[at];
            if (entry == 0) break;
            if (keys_[entry - 1] == key) return &values_[std::size_t{entry - 1} * width_];
            at = (at + 1) & (table_.size() - 1);
        }
        if (!Room()) return Scratch();
        table_[at] = static_cast<std::uint32_t>(keys_.size() + 1);
        keys_.push_back(key);
        values_.resize(values_.size() + width_, 0.0);
        return &values_[(keys_.size() - 1) * width_];
    }

    // Appends a state known to be new; the table is rebuilt by the next Slot.
    double* Append(Key key) {
        if (!Room()) return Scratch();
        keys_.push_back(key);
        values_.resize(values_.size() + width_, 0.0);
        stale_ = true;
        return &values_[(keys_.size() - 1) * width_];
    }

    // What the generation holds allocated, kept capacity included.
    std::size_t bytes() const {
        return keys_.capacity() * sizeof(Key) + values_.capacity() * sizeof(double) +
               table_.capacity() * sizeof(std::uint32_t);
    }

    void Clear() {
        keys_.clear();
        values_.clear();
        std::fill(table_.begin(), table_.end(), 0);
        stale_ = false;
        full_ = false;
    }

private:
    // Makes room for one more state, doubling the storage when it is used up, unless the doubled
    // storage and the hash table it will need, with the old storage still held while it is copied,
    // would pass the limit.
    bool Room() {
        if (full_) return false;
        if (keys_.size() < keys_.capacity()) return true;
        const std::size_t states = std::max<std::size_t>(64, 2 * keys_.capacity());
        const std::size_t grown =
            states * (sizeof(Key) + width_ * sizeof(double) + 4 * sizeof(std::uint32_t));
        if (grown + bytes() > limit_) {
            full_ = true;
            return false;
        }
        keys_.reserve(states);
        values_.reserve(states * width_);
        return true;
    }

    double* Scratch() {
        std::fill(scratch_.begin(), scratch_.end(), 0.0);
        return scratch_.data();
    }

    std::size_t Hash(Key key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & (table_.size() - 1);
    }

    void Grow() {
        std::size_t size = std::max<std::size_t>(table_.size(), 64);
        while (2 * (keys_.size() + 1) > size)
            size *= 2;
        if (size == table_.size() && !stale_) return;
        table_.assign(size, 0);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            std::size_t at = Hash(keys_[i]);
            while (table_[at] != 0)
                at = (at + 1) & (size - 1);
            table_[at] = static_cast<std::uint32_t>(i + 1);
        }
        stale_ = false;
    }

    std::size_t width_;
    std::vector<Key> keys_;
    std::vector<double> values_;
    std::vector<std::uint32_t> table_;  // open addressing: state index + 1, 0 when empty
    bool stale_ = false;
    std::vector<double> scratch_;
    std::size_t limit_ = static_cast<std::size_t>(-1);
    bool full_ = false;
};

class FrontierProgram {
public:
    FrontierProgram(Event event, std::span<const double> ps, std::size_t degree)
        : event_(event),
          ps_(ps.begin(), ps.end()),
          degree_(degree),
          width_(ps.size() + degree + 1),
          result_(width_, 0.0),
          old_(width_),
          new_(width_) {}

    // Runs over the graph in the given order; false when the states outgrow the budget.
    bool Run(const FailureGraph& graph, const std::vector<std::size_t>& order, std::size_t budget) {
        const std::size_t n = graph.vertices;
        std::vector<std::size_t> position(n);
        for (std::size_t i = 0; i < n; ++i)
            position[order[i]] = i;
        std::vector<std::vector<const FailureEdge*>> arriving(n);  // edges taken at each step
        std::vector<std::size_t> last(n);                          // step of a vertex's last edge
        for (std::size_t i = 0; i < n; ++i)
            last[order[i]] = i;
        for (const FailureEdge& e : graph.edges) {
            if (e.u == e.v) continue;  // a loop never closes a cut, and fails alone as no cycle
            const std::size_t later = std::max(position[e.u], position[e.v]);
            arriving[later].push_back(&e);
            last[e.u] = std::max(last[e.u], later);
            last[e.v] = std::max(last[e.v], later);
        }
        std::vector<std::size_t> open;  // vertices in slot order
        double* start = old_.Slot(0);
        std::fill(start, start + ps_.size(), 1.0);
        start[ps_.size()] = 1.0;
        budget_ = budget;
        LimitNew();
        for (std::size_t step = 0; step < n; ++step) {
            open.push_back(order[step]);
            AddVertex(open.size());
            if (full_) return false;
            for (const FailureEdge* e : arriving[step]) {
                const auto slot = [&open](std::size_t u) {
                    return static_cast<Slot>(std::find(open.begin(), open.end(), u) - open.begin());
                };
                TakeEdge(slot(e->u), slot(e->v), open.size(), e->weight);
                states_ = std::max(states_, old_.size());
                if (full_ || old_.bytes() + new_.bytes() > budget) return false;
            }
            for (Slot s = open.size(); s-- > 0;) {
                if (last[open[s]] > step) continue;
                const bool others_remain = open.size() > 1 || step + 1 < n;
                CloseVertex(s, open.size(), others_remain);
                if (full_) return false;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(s));
            }
        }
        return true;
    }

    const std::vector<double>& result() const { return result_; }
    std::size_t states() const { return states_; }

private:
    // The new vertex is a block of its own.
    void AddVertex(Slot slots) {
        for (std::size_t i = 0; i < old_.size(); ++i) {
            Key key = old_.key(i);
            unsigned labels = 0;
            for (Slot s = 0; s + 1 < slots; ++s)
                labels = std::max(labels, Label(key, s) + 1);
            key |= static_cast<Key>(labels) << (4 * (slots - 1));
            Accumulate(new_.Append(key), old_.values(i), Factor::One, 0);
        }
        Swap();
    }

    void TakeEdge(Slot a, Slot b, Slot slots, double weight) {
        // On the dual a failed edge joins blocks; on the network a working one does.
        const Factor joins = event_ == Event::FailedCycle ? Factor::Fails : Factor::Works;
        const Factor stays = event_ == Event::FailedCycle ? Factor::Works : Factor::Fails;
        for (std::size_t i = 0; i < old_.size(); ++i) {
            const Key key = old_.key(i);
            const double* x = old_.values(i);
            const unsigned la = Label(key, a);
            const unsigned lb = Label(key, b);
            if (la == lb) {
                if (event_ == Event::NetworkSplit) {
                    Accumulate(new_.Slot(key), x, Factor::One, weight);
                } else {
                    Accumulate(result_.data(), x, joins, weight);
                    Accumulate(new_.Slot(key), x, stays, weight);
                }
                continue;
            }
            Key merged = 0;
            for (Slot s = 0; s < slots; ++s) {
                const unsigned l = Label(key, s);
                merged |= static_cast<Key>(l == lb ? la : l) << (4 * s);
            }
            Accumulate(new_.Slot(Canonical(merged, slots)), x, joins, weight);
            Accumulate(new_.Slot(key), x, stays, weight);
        }
        Swap();
    }

    void CloseVertex(Slot slot, Slot slots, bool others_remain) {
        for (std::size_t i = 0; i < old_.size(); ++i) {
            const Key key = old_.key(i);
            const unsigned label = Label(key, slot);
            bool alone = true;
            for (Slot s = 0; s < slots; ++s)
                if (s != slot && Label(key, s) == label) alone = false;
            if (alone && event_ == Event::NetworkSplit) {
                // Its component is complete: the network is split unless it is everything.
                if (others_remain) Accumulate(result_.data(), old_.values(i), Factor::One, 0);
                continue;
            }
            const Key low = key & ((Key{1} << (4 * slot)) - 1);
            const Key high = slot + 1 < 16 ? (key >> (4 * (slot + 1))) << (4 * slot) : 0;
            Accumulate(new_.Slot(Canonical(low | high, slots - 1)), old_.values(i), Factor::One, 0);
        }
        Swap();
    }

    enum class Factor { One, Fails, Works };

    // target += x · factor, where an edge of this weight fails with probability weight·p.
    void Accumulate(double* target, const double* x, Factor factor, double weight) {
        const std::size_t np = ps_.size();
        switch (factor) {
            case Factor::One:
                for (std::size_t k = 0; k < width_; ++k)
                    target[k] += x[k];
                return;
            case Factor::Fails:
                for (std::size_t k = 0; k < np; ++k)
                    target[k] += x[k] * (weight * ps_[k]);
                for (std::size_t d = degree_; d >= 1; --d)
                    target[np + d] += weight * x[np + d - 1];
                return;
            case Factor::Works:
                for (std::size_t k = 0; k < np; ++k)
                    target[k] += x[k] * (1 - weight * ps_[k]);
                target[np] += x[np];
                for (std::size_t d = degree_; d >= 1; --d)
                    target[np + d] += x[np + d] - weight * x[np + d - 1];
                return;
        }
    }

    void Swap() {
        full_ = full_ || new_.full();
        std::swap(old_, new_);
        new_.Clear();
        LimitNew();
    }

    // The states being built share the budget with the ones they are built from.
    void LimitNew() { new_.set_limit(budget_ > old_.bytes() ? budget_ - old_.bytes() : 0); }

    Event event_;
    std::vector<double> ps_;
    std::size_t degree_;
    std::size_t width_;
    std::vector<double> result_;
    Generation old_;
    Generation new_;
    std::size_t states_ = 1;
    std::size_t budget_ = 0;
    bool full_ = false;
};

// Where the program runs and in which vertex order.
struct ExactPlan {
    std::optional<FailureGraph> network;
    FrontierOrder order;
    bool on_network = false;
    bool possible = true;  // false when side asks for the network of a dual that is not planar
};

ExactPlan PlanExact(const FailureGraph& dual, ExactSide side) {
    ExactPlan plan;
    if (side != ExactSide::Dual) {
        plan.network = PlanarDual(dual);
        if (!plan.network && side == ExactSide::Network) {
            plan.possible = false;
            return plan;
        }
    }
    FrontierOrder dual_order =
        side == ExactSide::Network ? FrontierOrder{} : PlanFrontierOrder(dual);
    FrontierOrder network_order = plan.network ? PlanFrontierOrder(*plan.network) : FrontierOrder{};
    plan.on_network = side == ExactSide::Network || (side == ExactSide::Cheaper && plan.network &&
                                                     network_order.cost < dual_order.cost);
    plan.order = plan.on_network ? std::move(network_order) : std::move(dual_order);
    return plan;
}

}  // namespace

int ExactOpenVertices(const FailureGraph& dual, ExactSide side) {
    if (ShortestCycle(dual) == 0) return 0;
    const ExactPlan plan = PlanExact(dual, side);
    return plan.possible ? plan.order.width : 0;
}

std::optional<ExactDisconnection> ExactDisconnectionProbability(const FailureGraph& dual,
                                                                std::span<const double> ps,
                                                                std::size_t memory_budget,
                                                                ExactSide side) {
    ExactDisconnection out;
    out.q.assign(ps.size(), 0.0);
    out.order = ShortestCycle(dual);
    if (out.order == 0) return out;

    const ExactPlan plan = PlanExact(dual, side);
    if (!plan.possible) return std::nullopt;
    out.on_network = plan.on_network;
    out.frontier = plan.order.width;
    if (plan.order.width > kMaxExactOpenVertices) return std::nullopt;

    // Every state carries a value for each p: a sweep that does not fit is run in halves,
    // down to one p at a time, before giving up.
    const auto degree = static_cast<std::size_t>(out.order) + 1;
    const FailureGraph& graph = plan.on_network ? *plan.network : dual;
    const auto run = [&](auto& self, std::size_t first, std::size_t count) -> bool {
        {
            // Gone before the halves start, so that they have the whole budget.
            FrontierProgram program(out.on_network ? Event::NetworkSplit : Event::FailedCycle,
                                    ps.subspan(first, count), degree);
            if (program.Run(graph, plan.order.vertices, memory_budget)) {
                const std::vector<double>& result = program.result();
                std::copy_n(result.begin(), count,
                            out.q.begin() + static_cast<std::ptrdiff_t>(first));
                out.leading = result[count + degree - 1];
                out.next = result[count + degree];
                out.states = std::max(out.states, program.states());
                return true;
            }
        }
        if (count <= 1) return false;
        const std::size_t half = count / 2;
        return self(self, first, half) && self(self, first + half, count - half);
    };
    if (!run(run, 0, ps.size())) return std::nullopt;
    return out;
}

}  // namespace dualcut
