// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_diagram.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

#include "exact_progress.h"
#include "frontier_rule.h"
#include "frontier_states.h"
#include "resident_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dualcut {

// Where a level's rows of counts are kept, over k from `from` to `from + width`: the failures
// among its edge and the ones after. Below `mid_from` every node's count is 0 and from `mid_to`
// on it is the event terminal's binomial, as no node needs fewer failures than its level's
// fewest or works with fewer working edges than its level's fewest; only the middle is summed.
struct CountWindow {
    int from = 0;
    int mid_from = 0;
    int mid_to = 0;
    int width = 0;
};

namespace {

// Open addressing from keys to indices, each key held in its slot so that a probe costs one
// cache miss, not two; callers hash and prefetch a batch of keys before they look them up.
// A slot is taken only when stamped with the table's current stamp, so emptying it for the
// next level is one increment, not a pass over the memory.
template <typename Key>
class KeyTable {
public:
    KeyTable() = default;
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;
    ~KeyTable() { std::free(slots_); }

    // Sized for `expected` keys at most half full; it grows only when more come.
    void Reset(std::size_t expected) {
        std::size_t size = 64;
        while (size < 2 * expected)
            size *= 2;
        keys_.clear();
        Allocate(size);
    }

    // Fibonacci hashing: the high bits of the product depend on every bit of the key.
    std::size_t Home(Key key) const {
        std::uint64_t h = static_cast<std::uint64_t>(key);
        if constexpr (sizeof(Key) > 8)
            h ^= static_cast<std::uint64_t>(key >> 64) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ULL) >> shift_);
    }

    void Prefetch(std::size_t home) const { __builtin_prefetch(slots_ + home, 1); }

    // Room for `more` keys before the next Home: Find itself never grows the table, which
    // would move the homes already taken.
    void Reserve(std::size_t more) {
        if (5 * (keys_.size() + more) > 3 * size_) Grow(keys_.size() + more);
    }

    // The index of the key whose Home is `home`, new keys numbered in the order they come.
    std::uint32_t Find(Key key, std::size_t home) {
        const std::size_t mask = size_ - 1;
        while (true) {
            Slot& slot = slots_[home];
            if (slot.stamp != stamp_) {
                slot.key = key;
                slot.stamp = stamp_;
                slot.index = static_cast<std::uint32_t>(keys_.size());
                keys_.push_back(key);
                return slot.index;
            }
            if (slot.key == key) return slot.index;
            home = (home + 1) & mask;
        }
    }

    std::vector<Key>& keys() { return keys_; }
    std::size_t bytes() const { return capacity_ * sizeof(Slot) + keys_.capacity() * sizeof(Key); }
    // What the table holds once Reset(expected) and given `expected` keys, at most: its slots
    // are kept from level to level, and its keys' growth holds the old and the new array at once.
    std::size_t BytesFor(std::size_t expected) const {
        std::size_t size = 64;
        while (size < 2 * expected)
            size *= 2;
        const std::size_t keys = keys_.capacity() >= expected ? keys_.capacity() : 3 * expected;
        return std::max(SlotBytes(size), capacity_ * sizeof(Slot)) + keys * sizeof(Key);
    }

private:
    struct Slot {
        Key key;
        std::uint32_t index;
        std::uint32_t stamp;
    };

    // Small tables, which most networks need, stay small; large ones take whole huge pages.
    static constexpr std::size_t kHuge = std::size_t{2} << 20;
    static std::size_t SlotBytes(std::size_t size) {
        const std::size_t unit = size * sizeof(Slot) >= kHuge ? kHuge : 64;
        return (size * sizeof(Slot) + unit - 1) / unit * unit;
    }

    void Grow(std::size_t keys) {
        std::size_t size = std::max<std::size_t>(64, 2 * size_);
        while (size < 2 * keys)
            size *= 2;
        Allocate(size);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            std::size_t at = Home(keys_[i]);
            while (slots_[at].stamp == stamp_)
                at = (at + 1) & (size_ - 1);
            slots_[at] = Slot{keys_[i], static_cast<std::uint32_t>(i), stamp_};
        }
    }

    // `size` empty slots, in memory kept from level to level. Probes land anywhere in it: on
    // huge pages they miss the cache but seldom the TLB.
    void Allocate(std::size_t size) {
        if (++stamp_ == 0) {
            std::fill_n(slots_, capacity_, Slot{Key{0}, 0, 0});
            stamp_ = 1;
        }
        if (size > capacity_) {
            const std::size_t bytes = SlotBytes(size);
            const std::size_t unit = bytes >= kHuge ? kHuge : 64;
            std::free(slots_);
            slots_ = static_cast<Slot*>(std::aligned_alloc(unit, bytes));
            if (slots_ == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
            if (unit == kHuge) madvise(slots_, bytes, MADV_HUGEPAGE);
#endif
            capacity_ = bytes / sizeof(Slot);
            std::fill_n(slots_, capacity_, Slot{Key{0}, 0, 0});
        }
        size_ = size;
        shift_ = static_cast<unsigned>(64 - std::countr_zero(size));
    }

    Slot* slots_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Key> keys_;
    std::uint32_t stamp_ = 0;
    unsigned shift_ = 58;
};

}  // namespace

// A node's state is a key of Rule (a FrontierRule), which says what the children of a state are.
template <typename Rule>
class DiagramBuilder {
public:
    DiagramBuilder(const Rule& rule, std::size_t budget, bool merge)
        : rule_(rule), budget_(budget), merge_(merge) {}

    std::optional<FailureDiagram> Run(const FailureGraph& graph, const Schedule& schedule,
                                      std::size_t failing) {
        FailureDiagram diagram;
        diagram.graph_edges_ = graph.edges.size() + failing;
        diagram.open_ = schedule.width;
        Key start = Rule::Root();
        const std::optional<FailureDiagram::Ref> root = Apply(schedule.before, start);
        if (root || schedule.edges.empty()) {
            diagram.root_ = root.value_or(FailureDiagram::kNoEvent);
            for (const EdgeStep& step : schedule.edges)
                diagram.edge_of_level_.push_back(step.edge);
            return diagram;
        }
        diagram.root_ = FailureDiagram::kFirstNode;
        std::vector<Key> current{start};
        KeyTable<Key> next;
        std::size_t held = 0;  // bytes of the finished levels
        for (std::size_t i = 0; i < schedule.edges.size(); ++i) {
            const EdgeStep& step = schedule.edges[i];
            FailureDiagram::Level level;
            level.edge = step.edge;
            level.works.reserve(current.size());
            level.fails.reserve(current.size());
            // A level has at most two children a node: sized for them, the table never grows
            // mid-level, and emptying it costs nothing.
            next.Reset(2 * current.size());
            if (!Expand(step, i + 1 == schedule.edges.size(), current, next, level, held))
                return std::nullopt;
            const std::size_t level_bytes = current.size() * 2 * sizeof(FailureDiagram::Ref);
            if (held + level_bytes + next.bytes() + current.capacity() * sizeof(Key) +
                        MergeBytes(level.works.size()) >
                    budget_ ||
                next.keys().size() >= std::numeric_limits<std::uint32_t>::max() - 2)
                return std::nullopt;
            if (i > 0 && merge_) Merge(diagram.levels_.back(), level);
            held += level.works.size() * 2 * sizeof(FailureDiagram::Ref);
            diagram.nodes_ += level.works.size();
            diagram.widest_ = std::max(diagram.widest_, level.works.size());
            diagram.edge_of_level_.push_back(step.edge);
            diagram.levels_.push_back(std::move(level));
            current.swap(next.keys());
            if (progress_) (*progress_)({i + 1, schedule.edges.size(), current.size(), held});
        }
        return diagram;
    }

private:
    using Key = typename Rule::Key;
    // A child still to be looked up, or one of these.
    static constexpr FailureDiagram::Ref kLookUp = std::numeric_limits<FailureDiagram::Ref>::max();
    static constexpr FailureDiagram::Ref kSameAsJoined = kLookUp - 1;

    // The frontier steps applied to key; the terminal when the event is decided on the way.
    std::optional<FailureDiagram::Ref> Apply(const std::vector<FrontierStep>& steps,
                                             Key& key) const {
        const std::optional<bool> event = rule_.Exit(steps, key);
        if (!event) return std::nullopt;
        return *event ? FailureDiagram::kEvent : FailureDiagram::kNoEvent;
    }

    // The child reached through `key`: a terminal, or kLookUp with the key to look up and its
    // home prefetched.
    FailureDiagram::Ref Child(const EdgeStep& step, Key& key, std::size_t& home,
                              const KeyTable<Key>& next, bool last) const {
        if (const auto terminal = Apply(step.after, key)) return *terminal;
        // Past the last edge every vertex has left: the event did not happen.
        if (last) return FailureDiagram::kNoEvent;
        home = next.Home(key);
        next.Prefetch(home);
        return kLookUp;
    }

    // The children of every node of `current` into `level`, their states into `next`. The
    // keys of a batch of nodes are formed and their slots prefetched before any is looked up,
    // so that the misses overlap; the look-ups keep the order of the nodes, and with it the
    // numbering of the next level.
    bool Expand(const EdgeStep& step, bool last, const std::vector<Key>& current,
                KeyTable<Key>& next, FailureDiagram::Level& level, std::size_t held) const {
        constexpr std::size_t kBatch = 32;
        std::vector<FailureDiagram::Ref>& joins = rule_.JoinedWorks() ? level.works : level.fails;
        std::vector<FailureDiagram::Ref>& parts = rule_.JoinedWorks() ? level.fails : level.works;
        Key keys[2 * kBatch];
        std::size_t homes[2 * kBatch];
        FailureDiagram::Ref refs[2 * kBatch];
        for (std::size_t first = 0; first < current.size(); first += kBatch) {
            const std::size_t count = std::min(kBatch, current.size() - first);
            next.Reserve(2 * count);
            for (std::size_t t = 0; t < count; ++t) {
                const Key key = current[first + t];
                Key& joined = keys[2 * t];
                Key& apart = keys[2 * t + 1];
                joined = key;
                apart = key;
                switch (rule_.Take(step, key, joined, apart)) {
                    case Rule::Children::Two:
                        refs[2 * t] = Child(step, joined, homes[2 * t], next, last);
                        refs[2 * t + 1] = Child(step, apart, homes[2 * t + 1], next, last);
                        break;
                    case Rule::Children::JoinedEvent:
                        refs[2 * t] = FailureDiagram::kEvent;
                        refs[2 * t + 1] = Child(step, apart, homes[2 * t + 1], next, last);
                        break;
                    case Rule::Children::One:
                        refs[2 * t] = Child(step, joined, homes[2 * t], next, last);
                        refs[2 * t + 1] = kSameAsJoined;
                        break;
                }
            }
            for (std::size_t t = 0; t < count; ++t) {
                FailureDiagram::Ref joined = refs[2 * t];
                if (joined == kLookUp)
                    joined = FailureDiagram::kFirstNode + next.Find(keys[2 * t], homes[2 * t]);
                FailureDiagram::Ref apart = refs[2 * t + 1];
                if (apart == kSameAsJoined)
                    apart = joined;
                else if (apart == kLookUp)
                    apart =
                        FailureDiagram::kFirstNode + next.Find(keys[2 * t + 1], homes[2 * t + 1]);
                joins.push_back(joined);
                parts.push_back(apart);
            }
            if ((first & 0xFFF) == 0 &&
                held + current.capacity() * (sizeof(Key) + 8) + next.bytes() + Kept() > budget_)
                return false;
        }
        return true;
    }

    // Bytes of the merge's table and renumbering, kept from level to level.
    std::size_t Kept() const {
        return pairs_.bytes() + renumber_.capacity() * sizeof(FailureDiagram::Ref);
    }

    // Bytes the merge of a level of `nodes` holds beyond the level: its table, its renumbering
    // and the copies of the level's two arrays when it shrinks them.
    std::size_t MergeBytes(std::size_t nodes) const {
        return pairs_.BytesFor(nodes) +
               std::max(renumber_.capacity(), nodes) * sizeof(FailureDiagram::Ref) +
               nodes * 2 * sizeof(FailureDiagram::Ref);
    }

    // Nodes of `level` with the same two children are one: the ones after the first go, and
    // the references to them from `parent` follow.
    void Merge(FailureDiagram::Level& parent, FailureDiagram::Level& level) {
        constexpr std::size_t kBatch = 32;
        KeyTable<std::uint64_t>& pairs = pairs_;
        pairs.Reset(level.works.size());
        std::vector<FailureDiagram::Ref>& renumber = renumber_;
        renumber.resize(level.works.size());
        std::size_t kept = 0;
        std::uint64_t keys[kBatch];
        std::size_t homes[kBatch];
        for (std::size_t first = 0; first < level.works.size(); first += kBatch) {
            const std::size_t count = std::min(kBatch, level.works.size() - first);
            for (std::size_t t = 0; t < count; ++t) {
                keys[t] = std::uint64_t{level.works[first + t]} << 32 | level.fails[first + t];
                homes[t] = pairs.Home(keys[t]);
                pairs.Prefetch(homes[t]);
            }
            for (std::size_t t = 0; t < count; ++t) {
                const std::uint32_t k = pairs.Find(keys[t], homes[t]);
                renumber[first + t] = k;
                if (k == kept) {
                    level.works[kept] = level.works[first + t];
                    level.fails[kept] = level.fails[first + t];
                    ++kept;
                }
            }
        }
        if (kept == level.works.size()) return;
        level.works.resize(kept);
        level.fails.resize(kept);
        level.works.shrink_to_fit();
        level.fails.shrink_to_fit();
        for (std::vector<FailureDiagram::Ref>* refs : {&parent.works, &parent.fails})
            for (FailureDiagram::Ref& ref : *refs)
                if (ref >= FailureDiagram::kFirstNode)
                    ref = FailureDiagram::kFirstNode + renumber[ref - FailureDiagram::kFirstNode];
    }

    Rule rule_;
    std::size_t budget_;
    bool merge_;
    const ExactProgressHook* progress_ = CurrentExactProgress();
    // Kept from level to level, not to fault in fresh pages for each.
    KeyTable<std::uint64_t> pairs_;
    std::vector<FailureDiagram::Ref> renumber_;
};

}  // namespace dualcut

namespace dualcut {
namespace {

// Settings evaluated together in one pass: a node's children are then rows of one cache line,
// and the values of a wide level still fit in the core's own cache (wider blocks measured
// slower on the 10 x 10 grid).
constexpr std::size_t kLanes = 8;
constexpr std::size_t kRowAlignment = 64;

// One level of a pass: row j of `here` from the rows its children refer to in `below`, whose
// first two rows are the terminals (all 0, all 1) so that a child's index is its row. The two
// products are separate statements so that no compiler fuses them into one rounding.
template <typename Real, std::size_t kWidth>
void LevelPass(const std::uint32_t* works, const std::uint32_t* fails, std::size_t count,
               const Real* fail_in, const Real* work_in, const Real* below, Real* here) {
    // Local copies, which stores to `here` cannot change, stay in registers.
    Real fail[kWidth];
    Real work[kWidth];
    std::copy_n(fail_in, kWidth, fail);
    std::copy_n(work_in, kWidth, work);
    for (std::size_t j = 0; j < count; ++j) {
        const Real* w = below + std::size_t{works[j]} * kWidth;
        const Real* f = below + std::size_t{fails[j]} * kWidth;
        // Formed apart from `here`, which the compiler cannot tell from `below`.
        Real h[kWidth];
        for (std::size_t l = 0; l < kWidth; ++l) {
            const Real failed = fail[l] * f[l];
            const Real worked = work[l] * w[l];
            h[l] = failed + worked;
        }
        std::copy_n(h, kWidth, here + j * kWidth);
    }
}

// The sweep's own loop, in vectors of kLanes doubles for the vector units the processor has:
// the same operations in the same order, so every result is the same bit for bit on any of them.
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

__attribute__((target_clones("avx512f", "avx2", "default"))) void LevelPassDouble(
    const std::uint32_t* works, const std::uint32_t* fails, std::size_t count,
    const double* fail_in, const double* work_in, const double* below, double* here) {
    Lanes fail;
    Lanes work;
    std::memcpy(&fail, fail_in, sizeof fail);
    std::memcpy(&work, work_in, sizeof work);
    for (std::size_t j = 0; j < count; ++j) {
        Lanes w;
        Lanes f;
        std::memcpy(&w, below + std::size_t{works[j]} * kLanes, sizeof w);
        std::memcpy(&f, below + std::size_t{fails[j]} * kLanes, sizeof f);
        const Lanes failed = fail * f;
        const Lanes worked = work * w;
        const Lanes h = failed + worked;
        std::memcpy(here + j * kLanes, &h, sizeof h);
    }
}

// Counts in doubles stop where C(M, M/2) nears the largest double, and where a level's rows
// and the next one's would take more than this.
constexpr std::size_t kMostCountedEdges = 1000;
constexpr std::size_t kMostCountBytes = std::size_t{64} << 20;

// Row 2 + j of `here` from its children's rows in `below` (rows 0 and 1 the terminals, so that
// a child's index is its row), whose window starts one before this level's middle: the count of
// k failures is the working child's at k plus the failing child's at k − 1. The same trip counts
// for every node, and the widest vectors the processor has, which give the same sums.
__attribute__((target_clones("avx512f", "avx2", "default"))) void FillCounts(
    const std::uint32_t* works, const std::uint32_t* fails, std::size_t count, const double* below,
    const CountWindow& window, const double* tail, double* here) {
    const std::size_t width = static_cast<std::size_t>(window.width);
    const std::size_t zeros = static_cast<std::size_t>(window.mid_from - window.from);
    const std::size_t middle = static_cast<std::size_t>(window.mid_to - window.mid_from);
    const std::size_t binomials = width - zeros - middle;
    const std::size_t stride = middle + 1;
    for (std::size_t j = 0; j < count; ++j) {
        double* out = here + (2 + j) * width;
        std::fill_n(out, zeros, 0.0);
        const double* w = below + std::size_t{works[j]} * stride + 1;
        const double* f = below + std::size_t{fails[j]} * stride;
        double* sum = out + zeros;
        for (std::size_t x = 0; x < middle; ++x)
            sum[x] = w[x] + f[x];
        std::copy_n(tail, binomials, sum + middle);
    }
}

// Sized once for the widest levels, uninitialised, as every row is written before it is read:
// zeroing and faulting in fresh pages level by level cost more than the sums. The children
// are read anywhere in a level of megabytes: on huge pages they seldom miss the TLB.
template <typename T>
class CountBuffer {
public:
    explicit CountBuffer(std::size_t size) {
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        const std::size_t unit = size * sizeof(T) >= kHuge ? kHuge : 64;
        const std::size_t bytes =
            (std::max<std::size_t>(size, 1) * sizeof(T) + unit - 1) / unit * unit;
        values_ = static_cast<T*>(std::aligned_alloc(unit, bytes));
        if (values_ == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        if (unit == kHuge) madvise(values_, bytes, MADV_HUGEPAGE);
#endif
    }
    CountBuffer(const CountBuffer&) = delete;
    CountBuffer& operator=(const CountBuffer&) = delete;
    ~CountBuffer() {
        std::free(values_);
    }

    T* data() {
        return values_;
    }

private:
    T* values_ = nullptr;
};

// Where each level's rows sit in one buffer: level i's and the next one's at opposite ends, so
// the buffer is no larger than the largest two levels side by side and fewer fresh pages are
// faulted in. Rows 0 and 1 of a level are the terminals', so that a child's index is its row.
struct RowLayout {
    std::vector<std::size_t> size;  // per level, in units of `unit(i)` each count
    std::size_t pair = 0;

    template <typename Unit>
    RowLayout(std::span<const CountWindow> windows, std::span<const std::size_t> nodes, Unit unit) {
        for (std::size_t i = 0; i < windows.size(); ++i)
            size.push_back((nodes[i] + 2) * static_cast<std::size_t>(windows[i].width) * unit(i));
        pair = size.back();
        for (std::size_t i = 0; i + 1 < size.size(); ++i)
            pair = std::max(pair, size[i] + size[i + 1]);
    }

    std::size_t Offset(std::size_t i) const {
        return (size.size() - 1 - i) % 2 == 0 ? 0 : pair - size[i];
    }
};

// Exact counts as unsigned integers of 64-bit words, least significant first, added with
// plain carries. A count of n edges' failure sets is below 2ⁿ, so a level with n edges left
// needs ⌈n / 64⌉ words, one more at most than the level below it: the widest levels, in the
// middle, take about half the words of the root's.
constexpr std::size_t kMostLimbs = 16;

std::size_t LimbsFor(std::size_t edges) {
    return std::max<std::size_t>((edges + 63) / 64, 1);
}

// As FillCounts, in exact integers of kHere words, from a level below of kBelow words.
template <std::size_t kHere, std::size_t kBelow>
void AddCounts(const std::uint32_t* works, const std::uint32_t* fails, std::size_t count,
               const std::uint64_t* below, const CountWindow& window, const std::uint64_t* tail,
               std::uint64_t* here) {
    static_assert(kBelow == kHere || kBelow + 1 == kHere);
    const std::size_t width = static_cast<std::size_t>(window.width);
    const std::size_t zeros = static_cast<std::size_t>(window.mid_from - window.from);
    const std::size_t middle = static_cast<std::size_t>(window.mid_to - window.mid_from);
    const std::size_t binomials = width - zeros - middle;
    const std::size_t stride = (middle + 1) * kBelow;
    for (std::size_t j = 0; j < count; ++j) {
        std::uint64_t* out = here + (2 + j) * width * kHere;
        std::fill_n(out, zeros * kHere, std::uint64_t{0});
        const std::uint64_t* w = below + std::size_t{works[j]} * stride + kBelow;
        const std::uint64_t* f = below + std::size_t{fails[j]} * stride;
        std::uint64_t* sum = out + zeros * kHere;
        for (std::size_t x = 0; x < middle; ++x) {
            bool carry = false;
            for (std::size_t l = 0; l < kBelow; ++l) {
                std::uint64_t word = 0;
                const bool first =
                    __builtin_add_overflow(w[x * kBelow + l], f[x * kBelow + l], &word);
                const bool second =
                    __builtin_add_overflow(word, std::uint64_t{carry}, &sum[x * kHere + l]);
                carry = first || second;
            }
            if constexpr (kHere > kBelow) sum[x * kHere + kBelow] = carry;
        }
        std::copy_n(tail, binomials * kHere, sum + middle * kHere);
    }
}

template <std::size_t kHere>
void AddLevel(bool narrower, const std::uint32_t* works, const std::uint32_t* fails,
              std::size_t count, const std::uint64_t* below, const CountWindow& window,
              const std::uint64_t* tail, std::uint64_t* here) {
    if constexpr (kHere > 1)
        if (narrower)
            return AddCounts<kHere, kHere - 1>(works, fails, count, below, window, tail, here);
    AddCounts<kHere, kHere>(works, fails, count, below, window, tail, here);
}

// Σ counts[k]·qᵏ(1−q)ᴹ⁻ᵏ in extended precision: the terms are non-negative and each power is
// a product of a few hundred factors at most, so the sum is as close as the counts are, and it
// reaches far below the smallest double.
long double SumOfCounts(std::span<const double> counts, double q,
                        std::vector<long double>& powers) {
    const std::size_t m = counts.size() - 1;
    std::size_t first = 0;
    while (first < m && counts[first] == 0)
        ++first;
    std::size_t last = m;
    while (last > first && counts[last] == 0)
        --last;
    const long double x = q;
    const long double y = 1 - x;
    powers.resize(last - first + 1);
    long double power = 1;
    for (std::size_t k = last; k < m; ++k)
        power *= y;
    for (std::size_t k = last + 1; k-- > first;) {
        powers[k - first] = power;
        power *= y;
    }
    power = 1;
    for (std::size_t k = 0; k < first; ++k)
        power *= x;
    long double sum = 0;
    for (std::size_t k = first; k <= last; ++k) {
        sum += counts[k] * power * powers[k - first];
        power *= x;
    }
    return sum;
}

}  // namespace

std::optional<FailureDiagram> FailureDiagram::Build(const FailureGraph& graph, FailureEvent event,
                                                    const FrontierOrder& order,
                                                    std::size_t memory_budget,
                                                    std::span<const std::size_t> terminals,
                                                    std::span<const std::size_t> failing,
                                                    bool merge) {
    if (order.vertices.size() != graph.vertices) return std::nullopt;
    const Schedule schedule = ScheduleOf(graph, order.vertices, terminals, failing);
    if (schedule.width > kMaxDiagramOpenVertices) return std::nullopt;
    MapLargeBlocksApart();
    std::optional<FailureDiagram> diagram;
    WithFrontierRule(
        event, !terminals.empty(), schedule.width,
        [&](const auto& rule) {
            diagram = DiagramBuilder<std::decay_t<decltype(rule)>>(rule, memory_budget, merge)
                          .Run(graph, schedule, failing.size());
        },
        !failing.empty());
    if (!diagram) ReleaseFreedMemory();
    return diagram;
}

std::size_t FailureDiagram::bytes() const {
    return nodes_ * 2 * sizeof(Ref);
}

// Each node's value is the probability of the event from it on: q·(value if the edge fails) +
// (1 − q)·(value if it works), two non-negative terms, so the relative error stays near one
// rounding per level however small the result. kWidth settings go through together; a short
// block repeats its last setting, so every result comes from the same operations however many
// settings were asked for.
template <typename Real, std::size_t kWidth>
void FailureDiagram::Backward(std::span<const double* const> slopes, std::span<const double> p,
                              std::span<Real> out, std::vector<Real>& below,
                              std::vector<Real>& here) const {
    static_assert(kNoEvent == 0 && kEvent == 1 && kFirstNode == 2);
    if (root_ < kFirstNode) {
        std::fill(out.begin(), out.end(), root_ == kEvent ? Real(1) : Real(0));
        return;
    }
    double ps[kWidth];
    const double* slope[kWidth];
    for (std::size_t l = 0; l < kWidth; ++l) {
        ps[l] = p[std::min(l, p.size() - 1)];
        slope[l] = slopes[std::min(l, p.size() - 1)];
    }
    // Sized once for the whole sweep: freeing and faulting in fresh pages for every block
    // cost more than the pass itself. Rows 0 and 1 are the terminals, the nodes from row 2.
    // Rows start on a cache line, so that a row of kLanes doubles is one line, not two.
    const std::size_t size = (widest_ + kFirstNode) * kWidth + kRowAlignment / sizeof(Real);
    below.resize(std::max(below.size(), size));
    here.resize(std::max(here.size(), size));
    const auto aligned = [](std::vector<Real>& rows) {
        const auto at = reinterpret_cast<std::uintptr_t>(rows.data());
        return rows.data() + ((kRowAlignment - at % kRowAlignment) % kRowAlignment) / sizeof(Real);
    };
    Real* low = aligned(below);
    Real* high = aligned(here);
    for (Real* rows : {low, high}) {
        std::fill_n(rows, kWidth, Real(0));
        std::fill_n(rows + kWidth, kWidth, Real(1));
    }
    Real fail[kWidth];
    Real work[kWidth];
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        for (std::size_t l = 0; l < kWidth; ++l) {
            const double q = slope[l][level.edge] * ps[l];
            fail[l] = q;
            work[l] = 1 - q;
        }
        Real* into = high + kFirstNode * kWidth;
        if constexpr (std::is_same_v<Real, double> && kWidth == kLanes)
            LevelPassDouble(level.works.data(), level.fails.data(), level.works.size(), fail, work,
                            low, into);
        else
            LevelPass<Real, kWidth>(level.works.data(), level.fails.data(), level.works.size(),
                                    fail, work, low, into);
        std::swap(low, high);
    }
    std::copy_n(low + kFirstNode * kWidth, out.size(), out.begin());
}

// Blocks of kLanes settings are independent passes: with many of them, threads share them out,
// each with its own two rows of values, so every result is the one its block gives alone.
template <typename Real>
std::vector<Real> FailureDiagram::Passes(std::span<const double* const> slopes,
                                         std::span<const double> p) const {
    std::vector<Real> q(p.size());
    const std::size_t blocks = (p.size() + kLanes - 1) / kLanes;
    // Below some millions of node visits a thread costs more than it saves.
    constexpr std::size_t kVisitsPerThread = std::size_t{1} << 22;
    const std::size_t threads =
        std::min<std::size_t>({std::max(1U, std::thread::hardware_concurrency()), blocks,
                               std::max<std::size_t>(1, nodes_ * blocks / kVisitsPerThread)});
    std::vector<std::vector<Real>> rows(2 * threads);
    if (threads > 1)  // no thread allocates
        for (std::vector<Real>& row : rows)
            row.resize((widest_ + kFirstNode) * kLanes + kRowAlignment / sizeof(Real));
    const auto run = [&](std::size_t thread) {
        for (std::size_t block = thread; block < blocks; block += threads) {
            const std::size_t first = block * kLanes;
            const std::size_t count = std::min(kLanes, p.size() - first);
            const std::span<const double> settings = p.subspan(first, count);
            const std::span<const double* const> slope = slopes.subspan(first, count);
            const std::span<Real> into = std::span<Real>(q).subspan(first, count);
            if (count == 1)
                Backward<Real, 1>(slope, settings, into, rows[2 * thread], rows[2 * thread + 1]);
            else
                Backward<Real, kLanes>(slope, settings, into, rows[2 * thread],
                                       rows[2 * thread + 1]);
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t thread = 1; thread < threads; ++thread)
            helpers.emplace_back(run, thread);
    } catch (...) {
        // A thread that could not be had leaves its blocks undone: the run ends as memory
        // running out would, once the others are back.
        for (std::thread& started : helpers)
            started.join();
        throw std::bad_alloc();
    }
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
    return q;
}

// A setting in which every edge fails with the same probability comes from the counts, any
// other from passes over the nodes: which way it goes depends on that setting alone, so it gives
// the same result however many are asked with it.
template <typename Real>
std::vector<Real> FailureDiagram::Evaluate(std::span<const double* const> slopes,
                                           std::span<const double> p) const {
    std::vector<std::size_t> passed;
    std::vector<Real> q(p.size());
    std::vector<long double> powers;
    for (std::size_t k = 0; k < p.size(); ++k) {
        bool same = root_ >= kFirstNode;
        const double first = same ? slopes[k][levels_.front().edge] * p[k] : 0;
        for (std::size_t i = 1; same && i < levels_.size(); ++i)
            same = slopes[k][levels_[i].edge] * p[k] == first;
        if (same && counts_for_probabilities_ && !Counts().empty())
            q[k] = static_cast<Real>(SumOfCounts(Counts(), first, powers));
        else
            passed.push_back(k);
    }
    if (passed.size() == p.size()) return Passes<Real>(slopes, p);
    if (passed.empty()) return q;
    std::vector<const double*> slope;
    std::vector<double> setting;
    for (const std::size_t k : passed) {
        slope.push_back(slopes[k]);
        setting.push_back(p[k]);
    }
    const std::vector<Real> rest = Passes<Real>(slope, setting);
    for (std::size_t t = 0; t < passed.size(); ++t)
        q[passed[t]] = rest[t];
    return q;
}

const std::vector<double>& FailureDiagram::Counts() const {
    std::call_once(count_cache_->once, [this] { count_cache_->counts = CountsInDoubles(); });
    return count_cache_->counts;
}

// Level i's nodes count failures among its m − i edges: the fewest any of them needs for the
// event, and the most with which one still works, from the level below. From the root's every
// k down, each level is kept where its parent's middle reads it.
std::vector<CountWindow> FailureDiagram::CountWindows() const {
    const std::size_t m = edge_of_level_.size();
    std::vector<int> fewest(levels_.size());
    std::vector<int> most(levels_.size());
    {
        // Entries 0 and 1 the terminals, so that a child's index is its entry.
        std::vector<int> lo_below(kFirstNode + widest_);
        std::vector<int> hi_below(kFirstNode + widest_);
        std::vector<int> lo_here(kFirstNode + widest_);
        std::vector<int> hi_here(kFirstNode + widest_);
        for (std::size_t i = levels_.size(); i-- > 0;) {
            const Level& level = levels_[i];
            const int rest = static_cast<int>(m - i - 1);
            lo_below[kNoEvent] = rest + 1;
            hi_below[kNoEvent] = rest;
            lo_below[kEvent] = 0;
            hi_below[kEvent] = -1;
            int lo_level = rest + 2;
            int hi_level = -1;
            for (std::size_t j = 0; j < level.works.size(); ++j) {
                const int lo = std::min(lo_below[level.works[j]], lo_below[level.fails[j]] + 1);
                const int hi = std::max(hi_below[level.works[j]], hi_below[level.fails[j]] + 1);
                lo_here[kFirstNode + j] = lo;
                hi_here[kFirstNode + j] = hi;
                lo_level = std::min(lo_level, lo);
                hi_level = std::max(hi_level, hi);
            }
            fewest[i] = lo_level;
            most[i] = hi_level;
            lo_below.swap(lo_here);
            hi_below.swap(hi_here);
        }
    }
    std::vector<CountWindow> windows(levels_.size() + 1);
    int from = 0;
    int to = static_cast<int>(m) + 1;
    for (std::size_t i = 0; i <= levels_.size(); ++i) {
        CountWindow& window = windows[i];
        window.from = from;
        window.width = to - from;
        const bool nodes = i < levels_.size();
        window.mid_from = nodes ? std::clamp(fewest[i], from, to) : to;
        window.mid_to = nodes ? std::clamp(most[i] + 1, window.mid_from, to) : to;
        from = window.mid_from - 1;
        to = window.mid_to;
    }
    return windows;
}

// FailureSetCounts in doubles, each level's rows cut to the part that is neither all 0 below
// nor all binomial above; a sum of non-negative terms, each count is within about one rounding
// per level of the exact one.
std::vector<double> FailureDiagram::CountsInDoubles() const {
    const std::size_t m = edge_of_level_.size();
    if (root_ < kFirstNode || m > kMostCountedEdges) return {};
    // C(n, k), 0 outside 0 ≤ k ≤ n: Pascal's rule in extended precision, then one rounding.
    std::vector<std::vector<double>> table(m + 1);
    std::vector<long double> pascal{1};
    for (std::size_t n = 0; n <= m; ++n) {
        table[n].assign(pascal.begin(), pascal.end());
        pascal.push_back(0);
        for (std::size_t k = n + 1; k > 0; --k)
            pascal[k] += pascal[k - 1];
    }
    const auto binomial = [&table](std::size_t n, int k) {
        return k < 0 || static_cast<std::size_t>(k) > n ? 0.0
                                                        : table[n][static_cast<std::size_t>(k)];
    };
    const std::vector<CountWindow> windows = CountWindows();
    std::vector<std::size_t> nodes(levels_.size() + 1, 0);
    for (std::size_t i = 0; i < levels_.size(); ++i)
        nodes[i] = levels_[i].works.size();
    const RowLayout layout(windows, nodes, [](std::size_t) { return std::size_t{1}; });
    if (layout.pair * sizeof(double) > kMostCountBytes) return {};
    CountBuffer<double> rows(layout.pair);
    const auto at = [&](std::size_t i) { return rows.data() + layout.Offset(i); };
    // The terminals' rows over a level's window; the last level's children are nothing else.
    const auto terminals = [&](std::size_t i, double* here) {
        const CountWindow& window = windows[i];
        const std::size_t width = static_cast<std::size_t>(window.width);
        std::fill_n(here, width, 0.0);
        for (std::size_t x = 0; x < width; ++x)
            here[width + x] = binomial(m - i, window.from + static_cast<int>(x));
    };
    terminals(levels_.size(), at(levels_.size()));
    std::vector<double> tail;
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const CountWindow& window = windows[i];
        double* here = at(i);
        terminals(i, here);
        tail.clear();
        for (int k = window.mid_to; k < window.from + window.width; ++k)
            tail.push_back(binomial(m - i, k));
        FillCounts(level.works.data(), level.fails.data(), level.works.size(), at(i + 1), window,
                   tail.data(), here);
    }
    const double* root = at(0) + root_ * (m + 1);
    return std::vector<double>(root, root + m + 1);
}

double FailureDiagram::Probability(std::span<const double> failure) const {
    const double one = 1;
    const double* slope = failure.data();
    return Evaluate<double>(std::span<const double* const>(&slope, 1),
                            std::span<const double>(&one, 1))
        .front();
}

std::vector<double> FailureDiagram::Probabilities(
    std::span<const std::vector<double>> failures) const {
    std::vector<const double*> slopes;
    for (const std::vector<double>& failure : failures)
        slopes.push_back(failure.data());
    const std::vector<double> ones(failures.size(), 1.0);
    return Evaluate<double>(slopes, ones);
}

std::vector<double> FailureDiagram::Sweep(std::span<const double> slope,
                                          std::span<const double> p) const {
    const std::vector<const double*> slopes(p.size(), slope.data());
    return Evaluate<double>(slopes, p);
}

std::vector<long double> FailureDiagram::SweepExtended(std::span<const double> slope,
                                                       std::span<const double> p) const {
    const std::vector<const double*> slopes(p.size(), slope.data());
    return Evaluate<long double>(slopes, p);
}

std::vector<double> FailureDiagram::Expansion(std::span<const double> slope,
                                              std::size_t degree) const {
    const std::size_t width = degree + 1;
    std::vector<double> result(width, 0.0);
    if (root_ < kFirstNode) {
        if (root_ == kEvent) result[0] = 1;
        return result;
    }
    const std::vector<double> zeros(width, 0.0);
    std::vector<double> ones(width, 0.0);
    ones[0] = 1;
    std::vector<double> below(widest_ * width);
    std::vector<double> here(widest_ * width);
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const double s = slope[level.edge];
        const auto row = [&](Ref ref) {
            return ref == kNoEvent ? zeros.data()
                   : ref == kEvent ? ones.data()
                                   : below.data() + std::size_t{ref - kFirstNode} * width;
        };
        for (std::size_t j = 0; j < level.works.size(); ++j) {
            const double* w = row(level.works[j]);
            const double* f = row(level.fails[j]);
            double* h = here.data() + j * width;
            // s·p·f + (1 − s·p)·w, truncated.
            h[0] = w[0];
            for (std::size_t d = 1; d < width; ++d)
                h[d] = w[d] + s * (f[d - 1] - w[d - 1]);
        }
        below.swap(here);
    }
    std::copy_n(below.begin(), width, result.begin());
    return result;
}

FailureDiagram::LeadingTerms FailureDiagram::Leading(std::span<const double> slope) const {
    LeadingTerms terms;
    const std::size_t m = edge_of_level_.size();
    const bool same = root_ >= kFirstNode && slope[levels_.front().edge] > 0 &&
                      std::all_of(levels_.begin(), levels_.end(), [&](const Level& level) {
                          return slope[level.edge] == slope[levels_.front().edge];
                      });
    if (same && counts_for_probabilities_ && !Counts().empty()) {
        const std::vector<double>& counts = Counts();
        const auto first =
            std::find_if(counts.begin(), counts.end(), [](double n) { return n > 0; });
        const std::size_t d = static_cast<std::size_t>(first - counts.begin());
        // No failure set, or the empty one: D is 0 either way.
        if (d == 0 || d > m) return terms;
        const double s = slope[levels_.front().edge];
        double power = 1;  // sᴰ
        for (std::size_t k = 0; k < d; ++k)
            power *= s;
        const double after = d < m ? counts[d + 1] : 0;
        terms.fewest = static_cast<int>(d);
        terms.leading = counts[d] * power;
        terms.next = (after - static_cast<double>(m - d) * counts[d]) * (power * s);
        return terms;
    }
    terms.fewest = FewestFailures(slope);
    if (terms.fewest > 0) {
        const std::size_t d = static_cast<std::size_t>(terms.fewest);
        const std::vector<double> expansion = Expansion(slope, d + 1);
        terms.leading = expansion[d];
        terms.next = expansion[d + 1];
    }
    return terms;
}

int FailureDiagram::FewestFailures(std::span<const double> slope) const {
    constexpr int kNever = std::numeric_limits<int>::max() / 2;
    if (root_ < kFirstNode) return 0;
    std::vector<int> below;
    std::vector<int> here;
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const int cost = slope[level.edge] > 0 ? 1 : kNever;
        const auto of = [&below](Ref ref) {
            return ref == kNoEvent ? kNever : ref == kEvent ? 0 : below[ref - kFirstNode];
        };
        here.resize(level.works.size());
        for (std::size_t j = 0; j < level.works.size(); ++j)
            here[j] = std::min(kNever, std::min(of(level.works[j]), of(level.fails[j]) + cost));
        below.swap(here);
    }
    return below.front() >= kNever ? 0 : below.front();
}

std::vector<boost::multiprecision::cpp_int> FailureDiagram::FailureSetCounts() const {
    const std::size_t m = edge_of_level_.size();
    if (root_ < kFirstNode || LimbsFor(m) > kMostLimbs) return CountsInBigIntegers();
    return CountsInWords();
}

std::size_t FailureDiagram::CountBytes() const {
    const std::size_t m = edge_of_level_.size();
    const std::size_t limbs = LimbsFor(m);
    const std::size_t big = sizeof(boost::multiprecision::cpp_int) + limbs * 8;
    if (root_ < kFirstNode) return (m + 1) * big;
    if (limbs > kMostLimbs) return 2 * (widest_ + 2) * (m + 2) * big;
    std::vector<std::size_t> nodes(levels_.size() + 1, 0);
    for (std::size_t i = 0; i < levels_.size(); ++i)
        nodes[i] = levels_[i].works.size();
    const RowLayout layout(CountWindows(), nodes, [m](std::size_t i) { return LimbsFor(m - i); });
    // The rows, Pascal's row and a level's tail, and the result.
    return (layout.pair + 2 * (m + 2) * limbs) * sizeof(std::uint64_t) + (m + 1) * big;
}

std::vector<boost::multiprecision::cpp_int> FailureDiagram::CountsInWords() const {
    const std::size_t m = edge_of_level_.size();
    const std::vector<CountWindow> windows = CountWindows();
    std::vector<std::size_t> nodes(levels_.size() + 1, 0);
    for (std::size_t i = 0; i < levels_.size(); ++i)
        nodes[i] = levels_[i].works.size();
    const auto limbs = [m](std::size_t i) { return LimbsFor(m - i); };
    const RowLayout layout(windows, nodes, limbs);
    CountBuffer<std::uint64_t> rows(layout.pair);
    const auto at = [&](std::size_t i) { return rows.data() + layout.Offset(i); };
    // C(n, ·) for the level being summed, n = m − i edges free: one more each level up.
    const std::size_t most = limbs(0);
    std::vector<std::uint64_t> pascal((m + 2) * most, 0);
    pascal[0] = 1;
    std::size_t n = 0;
    const auto to_row = [&](std::size_t row) {
        for (; n < row; ++n)
            for (std::size_t k = n + 1; k > 0; --k) {
                bool carry = false;
                for (std::size_t l = 0; l < most; ++l) {
                    std::uint64_t& word = pascal[k * most + l];
                    const bool first =
                        __builtin_add_overflow(word, pascal[(k - 1) * most + l], &word);
                    const bool second = __builtin_add_overflow(word, std::uint64_t{carry}, &word);
                    carry = first || second;
                }
            }
    };
    // C(n, k) in `words` words, 0 outside 0 ≤ k ≤ n; the words above are 0.
    const auto binomial = [&](int k, std::size_t words, std::uint64_t* out) {
        if (k < 0 || static_cast<std::size_t>(k) > n)
            std::fill_n(out, words, std::uint64_t{0});
        else
            std::copy_n(pascal.data() + static_cast<std::size_t>(k) * most, words, out);
    };
    const auto terminals = [&](std::size_t i, std::uint64_t* here) {
        const CountWindow& window = windows[i];
        const std::size_t width = static_cast<std::size_t>(window.width);
        const std::size_t words = limbs(i);
        std::fill_n(here, width * words, std::uint64_t{0});
        for (std::size_t x = 0; x < width; ++x)
            binomial(window.from + static_cast<int>(x), words, here + (width + x) * words);
    };
    to_row(m - levels_.size());
    terminals(levels_.size(), at(levels_.size()));
    std::vector<std::uint64_t> tail;
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const CountWindow& window = windows[i];
        const std::size_t words = limbs(i);
        std::uint64_t* here = at(i);
        to_row(m - i);
        terminals(i, here);
        tail.assign(static_cast<std::size_t>(window.from + window.width - window.mid_to) * words,
                    0);
        for (int k = window.mid_to; k < window.from + window.width; ++k)
            binomial(k, words, tail.data() + static_cast<std::size_t>(k - window.mid_to) * words);
        const bool narrower = limbs(i + 1) < words;
        [&]<std::size_t... kLess>(std::index_sequence<kLess...>) {
            ((words == kLess + 1
                  ? AddLevel<kLess + 1>(narrower, level.works.data(), level.fails.data(),
                                        level.works.size(), at(i + 1), window, tail.data(), here)
                  : void()),
             ...);
        }
        (std::make_index_sequence<kMostLimbs>{});
    }
    const std::uint64_t* root = at(0) + root_ * (m + 1) * most;
    std::vector<boost::multiprecision::cpp_int> counts(m + 1);
    for (std::size_t k = 0; k <= m; ++k)
        import_bits(counts[k], root + k * most, root + (k + 1) * most, 64, false);
    return counts;
}

// The widths past kMostLimbs, and the diagrams that are a terminal: a row per node over every k.
std::vector<boost::multiprecision::cpp_int> FailureDiagram::CountsInBigIntegers() const {
    using boost::multiprecision::cpp_int;
    const std::size_t m = edge_of_level_.size();
    // Binomial(r, ·): the event already happened with r edges still free.
    const auto binomials = [](std::size_t r) {
        std::vector<cpp_int> row(r + 1);
        row[0] = 1;
        for (std::size_t k = 1; k <= r; ++k)
            row[k] = row[k - 1] * (r - k + 1) / k;
        return row;
    };
    if (root_ < kFirstNode) {
        return root_ == kEvent ? binomials(m) : std::vector<cpp_int>(m + 1);
    }
    std::vector<std::vector<cpp_int>> below;
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const std::size_t rest = m - i - 1;  // edges after this one
        const std::vector<cpp_int> event = binomials(rest);
        const std::vector<cpp_int> none(rest + 1);
        const auto row = [&](Ref ref) -> const std::vector<cpp_int>& {
            return ref == kNoEvent ? none : ref == kEvent ? event : below[ref - kFirstNode];
        };
        std::vector<std::vector<cpp_int>> here(level.works.size(), std::vector<cpp_int>(rest + 2));
        for (std::size_t j = 0; j < level.works.size(); ++j) {
            const std::vector<cpp_int>& w = row(level.works[j]);
            const std::vector<cpp_int>& f = row(level.fails[j]);
            for (std::size_t k = 0; k <= rest; ++k) {
                here[j][k] += w[k];
                here[j][k + 1] += f[k];
            }
        }
        below.swap(here);
    }
    return below.front();
}

std::vector<double> FailureDiagram::Importance(std::span<const double> failure) const {
    std::vector<double> importance(graph_edges_, 0.0);
    if (root_ < kFirstNode) return importance;
    // The value of every node, level by level, then the probability of reaching each.
    std::vector<std::vector<double>> value(levels_.size() + 1);
    const auto of = [&value](std::size_t i, Ref ref) {
        return ref == kNoEvent ? 0.0 : ref == kEvent ? 1.0 : value[i][ref - kFirstNode];
    };
    for (std::size_t i = levels_.size(); i-- > 0;) {
        const Level& level = levels_[i];
        const double q = failure[level.edge];
        value[i].resize(level.works.size());
        for (std::size_t j = 0; j < level.works.size(); ++j)
            value[i][j] = q * of(i + 1, level.fails[j]) + (1 - q) * of(i + 1, level.works[j]);
    }
    std::vector<double> reach{1.0};
    std::vector<double> next;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const Level& level = levels_[i];
        const double q = failure[level.edge];
        next.assign(i + 1 < levels_.size() ? levels_[i + 1].works.size() : 0, 0.0);
        double sum = 0;
        for (std::size_t j = 0; j < level.works.size(); ++j) {
            sum += reach[j] * (of(i + 1, level.fails[j]) - of(i + 1, level.works[j]));
            if (level.fails[j] >= kFirstNode) next[level.fails[j] - kFirstNode] += reach[j] * q;
            if (level.works[j] >= kFirstNode)
                next[level.works[j] - kFirstNode] += reach[j] * (1 - q);
        }
        importance[level.edge] = sum;
        reach.swap(next);
    }
    return importance;
}

}  // namespace dualcut
