// SPDX-License-Identifier: GPL-3.0-or-later

#include "forward_disconnection.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

#include "exact_progress.h"
#include "forward_level.h"
#include "frontier_rule.h"
#include "frontier_states.h"
#include "resident_memory.h"
#include "usable_cores.h"

namespace dualcut {
namespace {

// The threads' shares of a level are whole blocks of kForwardBlock states, so every sum has the
// same terms in the same order however many threads there are.
constexpr std::size_t kBlock = kForwardBlock;
// Children are kept as their key and a reference to the state they come from: the low two bits
// say which factor its mass takes, the others the state's index.
constexpr unsigned kKindBits = 2;
constexpr std::uint32_t kJoined = 0;
constexpr std::uint32_t kApart = 1;
constexpr std::uint32_t kWhole = 2;
constexpr std::size_t kMostStates = std::size_t{1} << (32 - kKindBits);
// Chunks of children taken from the pool at once, so that threads seldom wait for its lock.
constexpr std::size_t kStash = 4;

// The terms mass[l]·factor[l] (mass[l] alone without factors) added into lane l of `into`, with
// their rounding errors into `errors`. Both corrections are formed and the one a branch would
// take is kept, so that the loop runs in vectors with the same bits as one lane alone.
template <bool kFactor, typename Real>
[[gnu::always_inline]] inline void AddLanes(Real* __restrict into, Real* __restrict errors,
                                            const Real* __restrict mass,
                                            const Real* __restrict factor, std::size_t lanes) {
    for (std::size_t l = 0; l < lanes; ++l) {
        Real term = mass[l];
        if constexpr (kFactor) term = mass[l] * factor[l];
        if constexpr (std::is_floating_point_v<Real>) {
            const Real sum = into[l];
            const Real t = sum + term;
            const Real high = (sum - t) + term;
            const Real low = (term - t) + sum;
            errors[l] += sum >= term ? high : low;
            into[l] = t;
        } else {
            // Residues are exact: no error to carry.
            into[l] += term;
        }
    }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void AddLanesDouble(
    double* into, double* errors, const double* mass, const double* factor, std::size_t lanes) {
    if (factor != nullptr)
        AddLanes<true>(into, errors, mass, factor, lanes);
    else
        AddLanes<false>(into, errors, mass, factor, lanes);
}

// One level pass after another, each level in three phases: threads expand contiguous runs of
// whole blocks of the states into children partitioned by their key's hash; each partition is
// then numbered by one thread with a small table, its children taken in the order of the
// states they come from, and after the partitions' places are known, its masses added up in
// that same order. A state's mass is therefore the sum of the same terms in the same order
// whatever the number of threads, and so is the numbering of the next level: its partitions one
// after another, each in the order its states first appear. How a level is partitioned depends
// on its size only.
template <typename Rule, typename Real>
class ForwardRun {
public:
    // lanes masses a state, lane l with edge e failing with probability failure[l][e] and
    // one[l] its certainty (1, or 1 modulo the lane's prime); none for a count of the states.
    ForwardRun(const Rule& rule, const ForwardPass& pass, const Schedule& schedule,
               std::vector<const double*> failure, std::vector<Real> one, std::size_t total_limit)
        : rule_(rule),
          pass_(pass),
          schedule_(schedule),
          failure_(std::move(failure)),
          one_(std::move(one)),
          lanes_(failure_.size()),
          total_limit_(total_limit),
          sums_(lanes_) {}

    // False when the pass would take more than its memory budget.
    bool Run() {
        Key start = Rule::Root();
        if (const std::optional<bool> decided = rule_.Exit(schedule_.before, start)) {
            for (std::size_t l = 0; l < lanes_; ++l)
                sums_[l].sum = *decided ? one_[l] : Real{};
            complete_ = true;
            return true;
        }
        if (schedule_.edges.empty()) {
            complete_ = true;
            return true;
        }
        threads_ = pass_.threads != 0 ? pass_.threads : UsableCores();
        keys_.resize(1);
        keys_[0].push_back(start);
        mass_.Reserve(std::max<std::size_t>(lanes_, 1));
        std::copy(one_.begin(), one_.end(), mass_.data());
        offsets_ = {0, 1};
        runs_.resize(threads_);
        stash_.resize(threads_);
        tables_.resize(threads_);
        errors_.resize(threads_);
        Prepare();
        // The step between phases must not throw (std::barrier's completion); memory running
        // out there ends the run like a failure in any phase.
        std::barrier sync(static_cast<std::ptrdiff_t>(threads_), [this]() noexcept {
            try {
                Serial();
            } catch (...) {
                Fail(std::current_exception());
                stop_ = true;
            }
        });
        const auto work = [this, &sync](unsigned thread) {
            while (!stop_) {
                try {
                    switch (phase_) {
                        case Phase::Expand:
                            Expand(thread);
                            break;
                        case Phase::Number:
                            // The keys of this level are all expanded: only their masses are
                            // still wanted.
                            for (std::size_t s = next_segment_.fetch_add(1); s < keys_.size();
                                 s = next_segment_.fetch_add(1))
                                std::vector<Key>().swap(keys_[s]);
                            ForEachPartition([this, thread](std::size_t p) { Number(p, thread); });
                            break;
                        case Phase::Add:
                            ForEachPartition([this, thread](std::size_t p) { Add(p, thread); });
                            break;
                    }
                } catch (...) {
                    Fail(std::current_exception());
                }
                sync.arrive_and_wait();
            }
        };
        // Each level is shared out to every thread: the helpers start only once all of them
        // exist, and none does its share when one could not be had (memory, or the process's
        // limit on threads), which then ends the run as memory running out would.
        std::atomic<bool> go{false};
        const auto held_back = [&go, &work](unsigned thread) {
            go.wait(false);
            work(thread);
        };
        std::vector<std::thread> helpers;
        try {
            helpers.reserve(threads_ - 1);
            for (unsigned thread = 1; thread < threads_; ++thread)
                helpers.emplace_back(held_back, thread);
        } catch (...) {
            stop_ = true;
            go = true;
            go.notify_all();
            for (std::thread& started : helpers)
                started.join();
            throw std::bad_alloc();
        }
        go = true;
        go.notify_all();
        work(0);
        for (std::thread& helper : helpers)
            helper.join();
        if (error_) std::rethrow_exception(error_);
        return !over_budget_;
    }

    std::vector<Real> Result() const {
        std::vector<Real> out;
        for (const CompensatedSum<Real>& sum : sums_)
            out.push_back(sum.Value());
        return out;
    }
    const std::vector<std::size_t>& states() const { return states_; }
    // The most bytes the pass held at once apart from its settings' masses, and the most its
    // masses took, for a caller that sizes the next block of settings.
    std::size_t peak_shared_bytes() const { return peak_shared_; }
    std::size_t peak_lane_bytes() const { return peak_lanes_; }
    std::size_t total() const { return total_; }
    // The most bytes the budget was held to: of a pass that fitted, what it took.
    std::size_t peak() const { return peak_; }
    bool complete() const { return complete_; }

private:
    using Key = typename Rule::Key;
    enum class Phase { Expand, Number, Add };

    struct Chunk {
        static constexpr std::size_t kEntries = 256;
        // The children's keys until they are numbered, then their indices in the partition.
        Key keys[kEntries];
        std::uint32_t refs[kEntries];
    };
    // The children of one thread in one partition, in order.
    struct Children {
        std::vector<Chunk*> chunks;
        std::size_t size = 0;
    };
    // Kept from level to level, the two of them, not to fault in fresh pages for each; the
    // states of a partition are set to 0 by the thread that adds them up.
    struct Masses {
        std::unique_ptr<Real[]> values;
        std::size_t capacity = 0;
        Real* data() const { return values.get(); }
        void Reserve(std::size_t size) {
            if (size <= capacity) return;
            values.reset();
            values = std::make_unique_for_overwrite<Real[]>(size);
            capacity = size;
        }
    };
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    static std::uint64_t Hash(Key key) { return ForwardHash(key); }

    // The slots of a numbering table for `entries` children, at most half full.
    static std::size_t TableSlots(std::size_t entries) {
        std::size_t slots = 64;
        while (slots < 2 * entries)
            slots *= 2;
        return slots;
    }

    std::size_t Count() const { return offsets_.back(); }
    std::size_t Partitions() const { return std::size_t{1} << partition_bits_; }

    template <typename Each>
    void ForEachPartition(Each each) {
        // Each partition has its own place in the next level, so which thread takes it makes
        // no difference.
        for (std::size_t p = next_partition_.fetch_add(1); p < Partitions();
             p = next_partition_.fetch_add(1))
            each(p);
    }

    // The level of edge level_ set up for its expansion.
    void Prepare() {
        const EdgeStep& step = schedule_.edges[level_];
        LevelFactors(failure_, one_, step.edge, fail_, work_);
        const std::size_t n = Count();
        states_.push_back(n);
        total_ += n;
        if (total_ > total_limit_) stop_ = true;
        if (n >= kMostStates) {
            over_budget_ = true;
            stop_ = true;
        }
        partition_bits_ = ForwardPartitionBits(n);
        for (std::vector<Children>& runs : runs_)
            runs.resize(std::max(runs.size(), Partitions()));
        blocks_ = (n + kBlock - 1) / kBlock;
        block_events_.assign(blocks_ * lanes_, Real{});
        next_partition_ = 0;
        phase_ = Phase::Expand;
        held_ = Held();
    }

    // A chunk for the thread's children: from its stash, filled from the pool a few at once,
    // or a new one while the budget has room.
    Chunk* Take(unsigned thread) {
        std::vector<Chunk*>& stash = stash_[thread];
        if (stash.empty()) {
            const std::lock_guard<std::mutex> lock(pool_mutex_);
            while (stash.size() < kStash && !free_.empty()) {
                stash.push_back(free_.back());
                free_.pop_back();
            }
            if (stash.empty()) {
                if (Over(held_ + (chunks_.size() + 1) * sizeof(Chunk))) {
                    over_ = true;
                    return nullptr;
                }
                chunks_.push_back(std::make_unique_for_overwrite<Chunk>());
                return chunks_.back().get();
            }
        }
        Chunk* chunk = stash.back();
        stash.pop_back();
        return chunk;
    }

    bool Emit(unsigned thread, Key key, std::uint32_t ref) {
        const std::uint64_t h = Hash(key);
        Children& run = runs_[thread][partition_bits_ == 0 ? 0 : h >> (64 - partition_bits_)];
        const std::size_t at = run.size % Chunk::kEntries;
        if (at == 0) {
            Chunk* chunk = Take(thread);
            if (chunk == nullptr) return false;
            run.chunks.push_back(chunk);
        }
        run.chunks.back()->keys[at] = key;
        run.chunks.back()->refs[at] = ref;
        ++run.size;
        return true;
    }

    void Expand(unsigned thread) {
        const EdgeStep& step = schedule_.edges[level_];
        const bool last = level_ + 1 == schedule_.edges.size();
        const Real* joins = rule_.JoinedWorks() ? work_.data() : fail_.data();
        const Real* parts = rule_.JoinedWorks() ? fail_.data() : work_.data();
        const std::size_t first_block = blocks_ * thread / threads_;
        const std::size_t end_block = blocks_ * (thread + 1) / threads_;
        const std::size_t n = Count();
        std::size_t segment = static_cast<std::size_t>(
            std::upper_bound(offsets_.begin(), offsets_.end(), first_block * kBlock) -
            offsets_.begin() - 1);
        std::vector<CompensatedSum<Real>> event(lanes_);
        bool room = true;
        // The child reached through `key`, of the state at g with its mass times `factor`:
        // kept, summed into the event or dropped.
        const auto child = [&](Key key, std::size_t g, std::uint32_t kind, const Real* factor) {
            if (const std::optional<bool> decided = rule_.Exit(step.after, key)) {
                if (*decided) {
                    const Real* mass = mass_.data() + g * lanes_;
                    for (std::size_t l = 0; l < lanes_; ++l)
                        event[l].Add(factor != nullptr ? mass[l] * factor[l] : mass[l]);
                }
                return;
            }
            // Past the last edge every vertex has left: the event did not happen.
            if (!last)
                room = Emit(thread, key, static_cast<std::uint32_t>(g) << kKindBits | kind) && room;
        };
        for (std::size_t block = first_block; block < end_block && room && !over_; ++block) {
            std::fill(event.begin(), event.end(), CompensatedSum<Real>{});
            const std::size_t end = std::min(n, (block + 1) * kBlock);
            for (std::size_t g = block * kBlock; g < end; ++g) {
                while (g >= offsets_[segment + 1])
                    ++segment;
                const Key key = keys_[segment][g - offsets_[segment]];
                Key joined = key;
                Key apart = key;
                switch (rule_.Take(step, key, joined, apart)) {
                    case Rule::Children::Two:
                        child(joined, g, kJoined, joins);
                        child(apart, g, kApart, parts);
                        break;
                    case Rule::Children::JoinedEvent: {
                        const Real* mass = mass_.data() + g * lanes_;
                        for (std::size_t l = 0; l < lanes_; ++l)
                            event[l].Add(mass[l] * joins[l]);
                        child(apart, g, kApart, parts);
                        break;
                    }
                    case Rule::Children::One:
                        child(key, g, kWhole, nullptr);  // either way the same state, all its mass
                        break;
                }
            }
            for (std::size_t l = 0; l < lanes_; ++l)
                block_events_[block * lanes_ + l] = event[l].Value();
        }
    }

    // The distinct keys of partition p into next_keys_[p] in the order they first appear, and
    // in place of each child's key its index there. The table holds indices only, a quarter of
    // the keys and indices it would hold otherwise, so that it stays in the core's cache.
    void Number(std::size_t p, unsigned thread) {
        std::vector<std::uint32_t>& table = tables_[thread];
        std::size_t entries = 0;
        for (const std::vector<Children>& runs : runs_)
            entries += runs[p].size;
        std::vector<Key>& keys = next_keys_[p];
        if (entries == 0 || over_) return;
        // Reserved whole, so that growing never holds two copies.
        keys.reserve(entries);
        const std::size_t slots = TableSlots(entries);
        const auto bits = static_cast<unsigned>(std::countr_zero(slots));
        const std::size_t mask = slots - 1;
        table.assign(slots, kEmpty);
        for (std::vector<Children>& runs : runs_) {
            const Children& run = runs[p];
            for (std::size_t i = 0; i < run.size; ++i) {
                Chunk& chunk = *run.chunks[i / Chunk::kEntries];
                Key& key = chunk.keys[i % Chunk::kEntries];
                std::size_t home =
                    static_cast<std::size_t>((Hash(key) << partition_bits_) >> (64 - bits));
                while (table[home] != kEmpty && keys[table[home]] != key)
                    home = (home + 1) & mask;
                if (table[home] == kEmpty) {
                    table[home] = static_cast<std::uint32_t>(keys.size());
                    keys.push_back(key);
                }
                key = Key{table[home]};
            }
        }
        keys.shrink_to_fit();
        // This thread's share of numbering_ held the keys until now; the other threads' are
        // still held, so the sum bounds the memory whenever a partition is done.
        if (numbering_ + (numbered_ += keys.capacity() * sizeof(Key)) > pass_.memory_budget)
            over_ = true;
    }

    // The masses of partition p's children added into their states, in order, and its chunks
    // given back.
    void Add(std::size_t p, unsigned thread) {
        Real* into = next_mass_.data() + next_offsets_[p] * lanes_;
        const std::size_t values = (next_offsets_[p + 1] - next_offsets_[p]) * lanes_;
        std::fill_n(into, values, Real{});
        // A state can have thousands of parents: their masses are summed with compensation,
        // as many roundings otherwise add up (1e-14 on a hub of 12 spokes).
        constexpr bool kRounds = std::is_floating_point_v<Real>;
        std::vector<Real>& errors = errors_[thread];
        if constexpr (kRounds) errors.assign(values, Real{});
        const auto add = [&errors, into](std::size_t at, Real term) {
            if constexpr (kRounds) {
                const Real sum = into[at];
                const Real t = sum + term;
                errors[at] += sum >= term ? (sum - t) + term : (term - t) + sum;
                into[at] = t;
            } else {
                (void)errors;
                into[at] += term;
            }
        };
        std::vector<Chunk*> done;
        for (std::vector<Children>& runs : runs_) {
            Children& run = runs[p];
            // The states a partition's children come from are spread over the whole level:
            // their masses are fetched ahead.
            constexpr std::size_t kAhead = 16;
            const auto parent = [this, &run](std::size_t i) {
                const std::uint32_t ref =
                    run.chunks[i / Chunk::kEntries]->refs[i % Chunk::kEntries];
                return mass_.data() + std::size_t{ref >> kKindBits} * lanes_;
            };
            for (std::size_t i = 0; i < std::min(kAhead, run.size) && lanes_ > 0; ++i)
                __builtin_prefetch(parent(i));
            for (std::size_t i = 0; i < run.size && lanes_ > 0; ++i) {
                if (i + kAhead < run.size) __builtin_prefetch(parent(i + kAhead));
                const Chunk& chunk = *run.chunks[i / Chunk::kEntries];
                const std::uint32_t ref = chunk.refs[i % Chunk::kEntries];
                const Real* mass = mass_.data() + std::size_t{ref >> kKindBits} * lanes_;
                const std::size_t at =
                    static_cast<std::size_t>(chunk.keys[i % Chunk::kEntries]) * lanes_;
                const std::uint32_t kind = ref & ((1U << kKindBits) - 1);
                const Real* factor = kind == kWhole                             ? nullptr
                                     : (kind == kJoined) == rule_.JoinedWorks() ? work_.data()
                                                                                : fail_.data();
                if (lanes_ == 1) {
                    add(at, factor != nullptr ? mass[0] * factor[0] : mass[0]);
                } else if constexpr (std::is_same_v<Real, double>) {
                    // Many settings: a call to the widest vector loop the processor has.
                    AddLanesDouble(into + at, errors.data() + at, mass, factor, lanes_);
                } else {
                    // Residues carry no errors, and have none to point into.
                    Real* error = kRounds ? errors.data() + at : nullptr;
                    if (factor != nullptr)
                        AddLanes<true>(into + at, error, mass, factor, lanes_);
                    else
                        AddLanes<false>(into + at, error, mass, factor, lanes_);
                }
            }
            done.insert(done.end(), run.chunks.begin(), run.chunks.end());
            run.chunks.clear();
            run.size = 0;
        }
        for (std::size_t at = 0; at < values && kRounds; ++at)
            into[at] += errors[at];
        const std::lock_guard<std::mutex> lock(pool_mutex_);
        free_.insert(free_.end(), done.begin(), done.end());
    }

    // Bytes of the masses, which grow with the settings.
    std::size_t LaneBytes() const {
        std::size_t bytes = (mass_.capacity + next_mass_.capacity) * sizeof(Real);
        for (const std::vector<Real>& errors : errors_)
            bytes += errors.capacity() * sizeof(Real);
        return bytes + block_events_.capacity() * sizeof(Real);
    }

    void NotePeak() {
        const std::size_t lanes = LaneBytes();
        const std::size_t all = held_ + chunks_.size() * sizeof(Chunk);
        peak_lanes_ = std::max(peak_lanes_, lanes);
        peak_shared_ = std::max(peak_shared_, all > lanes ? all - lanes : 0);
    }

    // Bytes of everything but the chunks.
    std::size_t Held() const {
        std::size_t bytes = (mass_.capacity + next_mass_.capacity) * sizeof(Real);
        for (const std::vector<std::vector<Key>>* levels : {&keys_, &next_keys_})
            for (const std::vector<Key>& keys : *levels)
                bytes += keys.capacity() * sizeof(Key);
        for (const std::vector<std::uint32_t>& table : tables_)
            bytes += table.capacity() * sizeof(std::uint32_t);
        for (const std::vector<Real>& errors : errors_)
            bytes += errors.capacity() * sizeof(Real);
        return bytes;
    }

    // Whether `bytes` are more than the budget, kept when they are the most yet.
    bool Over(std::size_t bytes) {
        peak_ = std::max(peak_, bytes);
        return bytes > pass_.memory_budget;
    }

    void Fail(std::exception_ptr error) {
        const std::lock_guard<std::mutex> lock(pool_mutex_);
        if (!error_) error_ = std::move(error);
    }

    // Between the phases, on one thread while the others wait.
    void Serial() {
        NotePeak();
        if (error_ || over_ || Over(held_ + chunks_.size() * sizeof(Chunk))) {
            over_budget_ = !error_;
            stop_ = true;
            return;
        }
        next_partition_ = 0;
        if (phase_ == Phase::Expand) {
            // Numbering holds a table on each thread and its partition's keys, and then each
            // partition's distinct keys, counted as they are found (Number): charging every
            // child's key up front put the 15 x 15 grid at a fifth more than it held. The keys
            // of the level before last go first.
            for (std::vector<Key>& keys : next_keys_)
                std::vector<Key>().swap(keys);
            next_keys_.resize(Partitions());
            next_segment_ = 0;
            phase_ = Phase::Number;
            held_ = Held();
            std::size_t largest = 0;
            for (std::size_t p = 0; p < Partitions(); ++p) {
                std::size_t entries = 0;
                for (const std::vector<Children>& runs : runs_)
                    entries += runs[p].size;
                largest = std::max(largest, entries);
            }
            // A thread's table, and its partition's keys twice while they shrink to fit.
            const std::size_t each =
                TableSlots(largest) * sizeof(std::uint32_t) + 2 * largest * sizeof(Key);
            numbering_ = held_ + chunks_.size() * sizeof(Chunk) + threads_ * each;
            numbered_ = 0;
            if (Over(numbering_)) {
                over_budget_ = true;
                stop_ = true;
            }
            return;
        }
        if (phase_ == Phase::Number) {
            Over(numbering_ + numbered_);  // the numbering's most, for the peak
            next_offsets_.assign(Partitions() + 1, 0);
            for (std::size_t p = 0; p < Partitions(); ++p)
                next_offsets_[p + 1] = next_offsets_[p] + next_keys_[p].size();
            next_mass_.Reserve(std::max<std::size_t>(next_offsets_.back() * lanes_, 1));
            phase_ = Phase::Add;
            held_ = Held();
            NotePeak();
            if (Over(held_ + chunks_.size() * sizeof(Chunk))) {
                over_budget_ = true;
                stop_ = true;
            }
            return;
        }
        // The level's event masses, block by block in order.
        for (std::size_t block = 0; block < blocks_; ++block)
            for (std::size_t l = 0; l < lanes_; ++l)
                sums_[l].Add(block_events_[block * lanes_ + l]);
        keys_.swap(next_keys_);
        keys_.resize(Partitions());
        offsets_.swap(next_offsets_);
        std::swap(mass_, next_mass_);
        ++level_;
        if (progress_) (*progress_)({level_, schedule_.edges.size(), Count(), held_});
        if (level_ == schedule_.edges.size() || Count() == 0) {
            complete_ = true;
            stop_ = true;
            return;
        }
        Prepare();
    }

    Rule rule_;
    const ForwardPass& pass_;
    const Schedule& schedule_;
    std::vector<const double*> failure_;
    std::vector<Real> one_;
    std::size_t lanes_;
    std::size_t total_limit_;
    unsigned threads_ = 1;

    // The level being expanded: its keys in segments, one a partition of the level before,
    // and its masses, lanes_ a state, in one.
    std::vector<std::vector<Key>> keys_;
    std::vector<std::size_t> offsets_;
    Masses mass_;
    std::vector<std::vector<Key>> next_keys_;
    std::vector<std::size_t> next_offsets_;
    Masses next_mass_;

    std::vector<std::vector<Children>> runs_;         // [thread][partition]
    std::vector<std::vector<Chunk*>> stash_;          // [thread]
    std::vector<std::vector<std::uint32_t>> tables_;  // [thread]
    std::vector<std::vector<Real>> errors_;           // [thread]
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<Chunk*> free_;
    std::mutex pool_mutex_;
    std::size_t held_ = 0;  // bytes of the levels and tables, as of the last phase
    std::size_t peak_ = 0;
    const ExactProgressHook* progress_ = CurrentExactProgress();  // of the starting thread

    std::size_t level_ = 0;
    unsigned partition_bits_ = 0;
    std::size_t blocks_ = 0;
    std::vector<Real> fail_;
    std::vector<Real> work_;
    std::vector<Real> block_events_;
    std::atomic<std::size_t> next_partition_{0};
    std::atomic<std::size_t> next_segment_{0};
    std::atomic<bool> over_{false};
    std::size_t numbering_ = 0;             // bytes numbering holds besides the keys found
    std::atomic<std::size_t> numbered_{0};  // bytes of the distinct keys found so far
    Phase phase_ = Phase::Expand;
    bool stop_ = false;
    bool over_budget_ = false;
    bool complete_ = false;
    std::exception_ptr error_;

    std::vector<CompensatedSum<Real>> sums_;
    std::vector<std::size_t> states_;
    std::size_t total_ = 0;
    std::size_t peak_shared_ = 0;
    std::size_t peak_lanes_ = 0;
};

// The run for the key the frontier's width needs; empty when it would take more than the
// memory budget. Only the states are counted when `failure` is empty.
template <typename Real, typename Use>
bool Dispatch(const ForwardPass& pass, std::vector<const double*> failure, std::vector<Real> one,
              std::size_t total_limit, Use use) {
    if (pass.order.vertices.size() != pass.graph.vertices) return false;
    const Schedule schedule =
        ScheduleOf(pass.graph, pass.order.vertices, pass.terminals, pass.failing);
    if (schedule.width > kMaxDiagramOpenVertices) return false;
    MapLargeBlocksApart();
    bool fits = false;
    WithFrontierRule(
        pass.event, !pass.terminals.empty(), schedule.width,
        [&](const auto& rule) {
            ForwardRun<std::decay_t<decltype(rule)>, Real> run(
                rule, pass, schedule, std::move(failure), std::move(one), total_limit);
            fits = run.Run();
            use(run);
        },
        !pass.failing.empty());
    ReleaseFreedMemory();
    return fits;
}

// Settings whose masses a first pass carries: as many as most sweeps ask for at once, and
// few enough that its masses seldom decide whether the pass fits.
constexpr std::size_t kFirstBlock = 64;
// What the next block aims to take of the budget the first pass found left over, as the widest
// level's partitions, and so its masses, vary a little with the settings.
constexpr double kBlockMargin = 0.8;

// Every setting's mass is summed in the same order whatever the others, so the settings can go
// in blocks: the first block tells the widest level's masses, and the blocks after it are as
// many settings as the budget then holds, a key expansion shared by each block's settings
// rather than one for each setting.
template <typename Real>
std::optional<std::vector<Real>> Probabilities(const ForwardPass& pass,
                                               std::span<const std::vector<double>> failures) {
    std::vector<Real> out;
    std::size_t shared = 0;  // bytes the passes take whatever their settings
    std::size_t per_lane = 0;
    const auto block = [&](std::size_t first, std::size_t count) {
        std::vector<const double*> failure;
        for (std::size_t k = first; k < first + count; ++k)
            failure.push_back(failures[k].data());
        return Dispatch<Real>(pass, std::move(failure), std::vector<Real>(count, Real(1)),
                              std::numeric_limits<std::size_t>::max(), [&](const auto& run) {
                                  if (!run.complete()) return;
                                  std::vector<Real> q = run.Result();
                                  out.insert(out.end(), q.begin(), q.end());
                                  shared = std::max(shared, run.peak_shared_bytes());
                                  per_lane = std::max(per_lane, run.peak_lane_bytes() / count);
                              });
    };
    std::size_t size = std::min(failures.size(), kFirstBlock);
    if (size == 0) return out;
    // Where the first block's masses do not fit, one setting alone tells what a setting takes.
    if (!block(0, size) && (size == 1 || !block(0, size = 1))) return std::nullopt;
    for (std::size_t first = size; first < failures.size(); first += size) {
        const double room =
            static_cast<double>(pass.memory_budget - std::min(shared, pass.memory_budget));
        size = static_cast<std::size_t>(kBlockMargin * room /
                                        static_cast<double>(std::max<std::size_t>(per_lane, 1)));
        size = std::clamp<std::size_t>(size, 1, failures.size() - first);
        // The estimate can fall short where a later block's partitions are fuller: halved then.
        while (!block(first, size))
            if (size == 1 || (size /= 2) == 0) return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::vector<double>> ForwardProbabilities(
    const ForwardPass& pass, std::span<const std::vector<double>> failures) {
    return Probabilities<double>(pass, failures);
}

std::optional<std::vector<long double>> ForwardProbabilitiesExtended(
    const ForwardPass& pass, std::span<const std::vector<double>> failures) {
    return Probabilities<long double>(pass, failures);
}

std::optional<ForwardResidues> ForwardProbabilityResidues(
    const ForwardPass& pass, std::span<const std::vector<double>> failures,
    std::span<const std::size_t> moduli) {
    std::vector<const double*> failure;
    std::vector<Residue> one;
    ResidueLanes(failures, moduli, failure, one);
    ForwardResidues out;
    if (failure.empty()) return out;
    if (!Dispatch<Residue>(pass, std::move(failure), std::move(one),
                           std::numeric_limits<std::size_t>::max(), [&out](const auto& run) {
                               out.q = run.Result();
                               out.bytes = run.peak();
                               const std::vector<std::size_t>& states = run.states();
                               if (!states.empty())
                                   out.widest = *std::max_element(states.begin(), states.end());
                           }))
        return std::nullopt;
    return out;
}

ForwardCount CountForwardStates(const ForwardPass& pass, std::size_t total_limit) {
    ForwardCount count;
    count.over_budget = !Dispatch<double>(pass, {}, {}, total_limit, [&count](const auto& run) {
        count.states = run.states();
        count.total = run.total();
        count.complete = run.complete();
    });
    return count;
}

}  // namespace dualcut
