// SPDX-License-Identifier: GPL-3.0-or-later

#include "distributed_forward.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "forward_level.h"
#include "frontier_rule.h"
#include "frontier_states.h"
#include "residue.h"

namespace dualcut {
namespace {

// Messages of at most this many bytes, as MPI counts in int.
constexpr std::size_t kMessageBytes = std::size_t{1} << 30;
constexpr int kCarryTag = 1;
constexpr int kChildTag = 2;  // and up, one a message of a long exchange
constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

bool AnyRank(bool flag, MPI_Comm comm) {
    int mine = flag ? 1 : 0;
    int any = 0;
    MPI_Allreduce(&mine, &any, 1, MPI_INT, MPI_MAX, comm);
    return any != 0;
}

std::size_t MostOfRanks(std::size_t value, MPI_Comm comm) {
    auto mine = static_cast<std::uint64_t>(value);
    std::uint64_t most = 0;
    MPI_Allreduce(&mine, &most, 1, MPI_UINT64_T, MPI_MAX, comm);
    return static_cast<std::size_t>(most);
}

template <typename T>
std::size_t BytesOf(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

template <typename T>
void Free(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// The slots of a numbering table for `entries` children, at most half full.
std::size_t TableSlots(std::size_t entries) {
    std::size_t slots = 64;
    while (slots < 2 * entries)
        slots *= 2;
    return slots;
}

// One rank's share of the pass. The states of a level are numbered as the one-process pass
// numbers them: partition after partition, each in the order its children come, which is the
// order of the states they come from. A rank owns a run of partitions, so its states are one
// run of that numbering, and its children, sent in order, arrive at their owners in the order
// of the states they come from once the ranks' streams are read in rank order. A child carries
// its mass times its factor rather than a reference to a state held elsewhere.
//
// Event masses are summed in blocks of kForwardBlock states, as one process sums them; a block
// that straddles two ranks is finished by the later one, which takes over the earlier one's sum
// as it stood, and so is the running total, handed from rank to rank once a level.
template <typename Rule, typename Real>
class DistributedRun {
public:
    DistributedRun(const Rule& rule, const Schedule& schedule, std::vector<const double*> failure,
                   std::vector<Real> one, std::size_t budget, MPI_Comm comm)
        : rule_(rule),
          schedule_(schedule),
          failure_(std::move(failure)),
          one_(std::move(one)),
          lanes_(failure_.size()),
          budget_(budget),
          comm_(comm),
          record_(sizeof(Key) + lanes_ * sizeof(Real)),
          sums_(lanes_) {
        MPI_Comm_rank(comm_, &rank_);
        MPI_Comm_size(comm_, &ranks_);
    }

    // False, on every rank, when a rank would take more than its budget.
    bool Run() {
        Key start = Rule::Root();
        if (const std::optional<bool> decided = rule_.Exit(schedule_.before, start)) {
            for (std::size_t l = 0; l < lanes_; ++l)
                sums_[l].sum = *decided ? one_[l] : Real{};
            return true;
        }
        if (schedule_.edges.empty()) return true;
        if (rank_ == 0) {
            keys_.push_back(start);
            mass_ = one_;
        }
        first_ = 0;
        count_ = 1;
        for (level_ = 0; level_ < schedule_.edges.size() && count_ > 0; ++level_) {
            widest_ = std::max(widest_, keys_.size());
            states_.push_back(count_);
            Prepare();
            bool over = !Expand();
            Free(keys_);
            Free(mass_);
            if (AnyRank(over, comm_)) return false;
            Carry();
            std::vector<std::vector<std::vector<std::byte>>> in;
            if (AnyRank(!ExchangeFits(), comm_)) return false;
            Exchange(in);
            over = !Number(in);
            if (AnyRank(over, comm_)) return false;
            auto mine = static_cast<std::uint64_t>(keys_.size());
            std::uint64_t before = 0;
            std::uint64_t all = 0;
            MPI_Exscan(&mine, &before, 1, MPI_UINT64_T, MPI_SUM, comm_);
            MPI_Allreduce(&mine, &all, 1, MPI_UINT64_T, MPI_SUM, comm_);
            first_ = rank_ == 0 ? 0 : static_cast<std::size_t>(before);
            count_ = static_cast<std::size_t>(all);
        }
        // The running total ends each level on rank 0.
        MPI_Bcast(sums_.data(), static_cast<int>(sums_.size() * sizeof(CompensatedSum<Real>)),
                  MPI_BYTE, 0, comm_);
        return true;
    }

    std::vector<Real> Result() const {
        std::vector<Real> out;
        for (const CompensatedSum<Real>& sum : sums_)
            out.push_back(sum.Value());
        return out;
    }
    // Collective, as every rank's share goes into it.
    DistributedStats Stats() const {
        return {states_, MostOfRanks(widest_, comm_), MostOfRanks(peak_, comm_)};
    }

private:
    using Key = typename Rule::Key;

    std::size_t Held() const {
        std::size_t bytes = BytesOf(keys_) + BytesOf(mass_) + BytesOf(head_) + BytesOf(values_);
        for (const std::vector<std::byte>& out : out_)
            bytes += BytesOf(out);
        return bytes;
    }

    // Whether `extra` bytes more than Held() fit the budget, kept when they are the most yet.
    bool Fits(std::size_t extra) {
        const std::size_t bytes = Held() + extra;
        peak_ = std::max(peak_, bytes);
        return bytes <= budget_;
    }

    template <typename T>
    bool Grow(std::vector<T>& v, std::size_t size) {
        if (size <= v.capacity()) return true;
        const std::size_t want =
            std::max({size, v.capacity() + v.capacity() / 2, std::size_t{512}});
        if (!Fits(want * sizeof(T))) return false;
        v.reserve(want);
        return true;
    }

    void Prepare() {
        const EdgeStep& step = schedule_.edges[level_];
        LevelFactors(failure_, one_, step.edge, fail_, work_);
        bits_ = ForwardPartitionBits(count_);
        out_.assign(Partitions(), {});
        head_.clear();
        values_.clear();
        tail_.reset();
    }

    // This rank's states expanded: children into out_ by partition, event masses into head_ (the
    // terms of a block begun on an earlier rank), values_ (the blocks begun and ended here) and
    // tail_ (a block begun here that a later rank ends). False when the budget ran out.
    bool Expand() {
        const EdgeStep& step = schedule_.edges[level_];
        const bool last = level_ + 1 == schedule_.edges.size();
        const Real* joins = rule_.JoinedWorks() ? work_.data() : fail_.data();
        const Real* parts = rule_.JoinedWorks() ? fail_.data() : work_.data();
        const std::size_t begin = first_;
        const std::size_t end = first_ + keys_.size();
        const std::size_t head_end =
            std::min(end, (begin + kForwardBlock - 1) / kForwardBlock * kForwardBlock);
        std::vector<CompensatedSum<Real>> event(lanes_);
        std::vector<std::byte> record(record_);
        std::size_t g = begin;
        const Real* mass = nullptr;
        bool room = true;
        const auto decided = [&](const Real* factor) {
            for (std::size_t l = 0; l < lanes_; ++l) {
                const Real term = factor != nullptr ? mass[l] * factor[l] : mass[l];
                if (g < head_end) {
                    room = room && Grow(head_, head_.size() + 1);
                    if (room) head_.push_back(term);
                } else {
                    event[l].Add(term);
                }
            }
        };
        const auto child = [&](Key key, const Real* factor) {
            if (const std::optional<bool> outcome = rule_.Exit(step.after, key)) {
                if (*outcome) decided(factor);
                return;
            }
            if (last) return;
            std::vector<std::byte>& out = out_[ForwardPartition(key, bits_)];
            if (!Grow(out, out.size() + record_)) {
                room = false;
                return;
            }
            std::memcpy(record.data(), &key, sizeof(Key));
            for (std::size_t l = 0; l < lanes_; ++l) {
                const Real term = factor != nullptr ? mass[l] * factor[l] : mass[l];
                std::memcpy(record.data() + sizeof(Key) + l * sizeof(Real), &term, sizeof(Real));
            }
            out.insert(out.end(), record.begin(), record.end());
        };
        for (; g < end && room; ++g) {
            if (g >= head_end && g % kForwardBlock == 0)
                std::fill(event.begin(), event.end(), CompensatedSum<Real>{});
            const Key key = keys_[g - begin];
            mass = mass_.data() + (g - begin) * lanes_;
            Key joined = key;
            Key apart = key;
            switch (rule_.Take(step, key, joined, apart)) {
                case Rule::Children::Two:
                    child(joined, joins);
                    child(apart, parts);
                    break;
                case Rule::Children::JoinedEvent:
                    decided(joins);
                    child(apart, parts);
                    break;
                case Rule::Children::One:
                    child(key, nullptr);
                    break;
            }
            if (g >= head_end && ((g + 1) % kForwardBlock == 0 || g + 1 == count_)) {
                if (!Grow(values_, values_.size() + lanes_)) room = false;
                for (std::size_t l = 0; l < lanes_ && room; ++l)
                    values_.push_back(event[l].Value());
            }
        }
        head_closes_ = begin < head_end && (head_end % kForwardBlock == 0 || head_end == count_);
        if (end > head_end && end % kForwardBlock != 0 && end != count_) tail_ = event;
        return room;
    }

    // The level's event masses into the running total, in the order of the states: the total
    // and any unfinished block come from the rank before, and go to the rank after (from the
    // last rank back to rank 0, which starts the next level).
    void Carry() {
        const std::size_t lanes = lanes_;
        const int count = static_cast<int>(2 * lanes * sizeof(CompensatedSum<Real>) + 1);
        std::vector<std::byte> message(static_cast<std::size_t>(count));
        std::vector<CompensatedSum<Real>> open(lanes);
        bool pending = false;
        const auto unpack = [&]() {
            std::memcpy(sums_.data(), message.data(), lanes * sizeof(CompensatedSum<Real>));
            std::memcpy(open.data(), message.data() + lanes * sizeof(CompensatedSum<Real>),
                        lanes * sizeof(CompensatedSum<Real>));
            pending = message.back() != std::byte{0};
        };
        const auto pack = [&]() {
            std::memcpy(message.data(), sums_.data(), lanes * sizeof(CompensatedSum<Real>));
            std::memcpy(message.data() + lanes * sizeof(CompensatedSum<Real>), open.data(),
                        lanes * sizeof(CompensatedSum<Real>));
            message.back() = pending ? std::byte{1} : std::byte{0};
        };
        if (rank_ > 0) {
            MPI_Recv(message.data(), count, MPI_BYTE, rank_ - 1, kCarryTag, comm_,
                     MPI_STATUS_IGNORE);
            unpack();
        }
        // head_ is empty when this rank's first state begins a block.
        for (std::size_t at = 0; at < head_.size(); at += lanes)
            for (std::size_t l = 0; l < lanes; ++l)
                open[l].Add(head_[at + l]);
        if (head_closes_) {
            for (std::size_t l = 0; l < lanes; ++l)
                sums_[l].Add(open[l].Value());
            pending = false;
        }
        for (std::size_t at = 0; at < values_.size(); at += lanes)
            for (std::size_t l = 0; l < lanes; ++l)
                sums_[l].Add(values_[at + l]);
        if (tail_) {
            open = *tail_;
            pending = true;
        }
        Free(head_);
        Free(values_);
        if (ranks_ == 1) return;
        pack();
        const int next = rank_ + 1 == ranks_ ? 0 : rank_ + 1;
        MPI_Send(message.data(), count, MPI_BYTE, next, kCarryTag, comm_);
        if (rank_ == 0) {
            MPI_Recv(message.data(), count, MPI_BYTE, ranks_ - 1, kCarryTag, comm_,
                     MPI_STATUS_IGNORE);
            unpack();
        }
    }

    std::size_t Partitions() const { return std::size_t{1} << bits_; }
    // Rank r owns partitions [P·r/R, P·(r+1)/R), so that its states are one run of the next
    // level's numbering.
    std::size_t FirstOf(int rank) const {
        return Partitions() * static_cast<std::size_t>(rank) / static_cast<std::size_t>(ranks_);
    }

    // Whether the children's exchange fits: rank by rank, the streams of one rank received
    // while those sent to another are let go.
    bool ExchangeFits() {
        const std::size_t partitions = Partitions();
        std::vector<std::uint64_t> mine(partitions);
        for (std::size_t p = 0; p < partitions; ++p)
            mine[p] = out_[p].size();
        sizes_.resize(partitions * static_cast<std::size_t>(ranks_));
        MPI_Allgather(mine.data(), static_cast<int>(partitions), MPI_UINT64_T, sizes_.data(),
                      static_cast<int>(partitions), MPI_UINT64_T, comm_);
        std::size_t held = Held();
        bool fits = true;
        for (int k = 1; k < ranks_; ++k) {
            const int from = (rank_ - k + ranks_) % ranks_;
            const int to = (rank_ + k) % ranks_;
            for (std::size_t p = FirstOf(rank_); p < FirstOf(rank_ + 1); ++p)
                held += sizes_[static_cast<std::size_t>(from) * partitions + p];
            peak_ = std::max(peak_, held);
            fits = fits && held <= budget_;
            for (std::size_t p = FirstOf(to); p < FirstOf(to + 1); ++p)
                held -= BytesOf(out_[p]);
        }
        return fits;
    }

    // in[rank][p]: the children of this rank's p-th partition that rank sent, in order. One
    // message a partition, or more of one tag, which MPI keeps in order, past kMessageBytes.
    void Exchange(std::vector<std::vector<std::vector<std::byte>>>& in) {
        const std::size_t partitions = Partitions();
        const std::size_t low = FirstOf(rank_);
        const std::size_t owned = FirstOf(rank_ + 1) - low;
        in.assign(static_cast<std::size_t>(ranks_), std::vector<std::vector<std::byte>>(owned));
        for (std::size_t p = 0; p < owned; ++p)
            in[static_cast<std::size_t>(rank_)][p] = std::move(out_[low + p]);
        std::vector<MPI_Request> requests;
        const auto post = [&](std::byte* data, std::size_t bytes, int peer, std::size_t p,
                              bool send) {
            for (std::size_t at = 0; at < bytes; at += kMessageBytes) {
                requests.emplace_back();
                const int count = static_cast<int>(std::min(kMessageBytes, bytes - at));
                const int tag = kChildTag + static_cast<int>(p);
                if (send)
                    MPI_Isend(data + at, count, MPI_BYTE, peer, tag, comm_, &requests.back());
                else
                    MPI_Irecv(data + at, count, MPI_BYTE, peer, tag, comm_, &requests.back());
            }
        };
        for (int k = 1; k < ranks_; ++k) {
            const int from = (rank_ - k + ranks_) % ranks_;
            const int to = (rank_ + k) % ranks_;
            requests.clear();
            for (std::size_t p = 0; p < owned; ++p) {
                std::vector<std::byte>& got = in[static_cast<std::size_t>(from)][p];
                got.resize(sizes_[static_cast<std::size_t>(from) * partitions + low + p]);
                post(got.data(), got.size(), from, p, false);
            }
            for (std::size_t p = FirstOf(to); p < FirstOf(to + 1); ++p)
                post(out_[p].data(), out_[p].size(), to, p - FirstOf(to), true);
            MPI_Waitall(static_cast<int>(requests.size()), requests.data(), MPI_STATUSES_IGNORE);
            for (std::size_t p = FirstOf(to); p < FirstOf(to + 1); ++p)
                Free(out_[p]);
        }
        out_.clear();
    }

    Key KeyAt(const std::byte* record) const {
        Key key;
        std::memcpy(&key, record, sizeof(Key));
        return key;
    }

    // The received children numbered into this rank's next level, partition by partition as
    // the one-process pass numbers them, each child's key replaced by its state's index; then
    // their masses summed, each state's in the order of the states they come from. False when
    // the budget ran out.
    bool Number(std::vector<std::vector<std::vector<std::byte>>>& in) {
        std::size_t received = 0;
        std::size_t largest = 0;
        const std::size_t owned = in.empty() ? 0 : in.front().size();
        for (std::size_t p = 0; p < owned; ++p) {
            std::size_t records = 0;
            for (const std::vector<std::vector<std::byte>>& from : in) {
                records += from[p].size() / record_;
                received += BytesOf(from[p]);
            }
            largest = std::max(largest, records);
        }
        // The table's indices are 32 bits.
        if (largest >= kEmpty) return false;
        // A table for the largest partition, its keys, and those again as they join the level's.
        const std::size_t slots = TableSlots(largest);
        if (!Fits(received + slots * sizeof(std::uint32_t) + 2 * largest * sizeof(Key)))
            return false;
        std::vector<std::uint32_t> table;
        std::vector<std::size_t> offsets = {0};
        std::vector<Key> found;
        for (std::size_t p = 0; p < owned; ++p) {
            std::size_t records = 0;
            for (const std::vector<std::vector<std::byte>>& from : in)
                records += from[p].size() / record_;
            const std::size_t size = TableSlots(records);
            const auto bits = static_cast<unsigned>(std::countr_zero(size));
            const std::size_t mask = size - 1;
            table.assign(size, kEmpty);
            std::vector<Key> keys;
            keys.reserve(records);
            for (std::vector<std::vector<std::byte>>& from : in)
                for (std::size_t at = 0; at < from[p].size(); at += record_) {
                    std::byte* record = from[p].data() + at;
                    const Key key = KeyAt(record);
                    std::size_t h =
                        static_cast<std::size_t>((ForwardHash(key) << bits_) >> (64 - bits));
                    while (table[h] != kEmpty && keys[table[h]] != key)
                        h = (h + 1) & mask;
                    if (table[h] == kEmpty) {
                        table[h] = static_cast<std::uint32_t>(keys.size());
                        keys.push_back(key);
                    }
                    const Key index{table[h]};
                    std::memcpy(record, &index, sizeof(Key));
                }
            if (found.size() + keys.size() > found.capacity()) {
                // Grown by half at a time, the old keys and the new held at once.
                const std::size_t want =
                    std::max(found.size() + keys.size(), found.capacity() + found.capacity() / 2);
                if (!Fits(received + slots * sizeof(std::uint32_t) +
                          (found.capacity() + want + keys.capacity()) * sizeof(Key)))
                    return false;
                found.reserve(want);
            }
            found.insert(found.end(), keys.begin(), keys.end());
            offsets.push_back(found.size());
        }
        Free(table);
        constexpr bool kRounds = std::is_floating_point_v<Real>;
        const std::size_t states = found.size();
        if (!Fits(received + BytesOf(found) + states * lanes_ * sizeof(Real) +
                  (kRounds ? (largest * lanes_ * sizeof(Real)) : 0)))
            return false;
        keys_ = std::move(found);
        mass_.assign(states * lanes_, Real{});
        std::vector<Real> errors;
        std::vector<Real> term(lanes_);
        for (std::size_t p = 0; p < owned; ++p) {
            Real* into = mass_.data() + offsets[p] * lanes_;
            const std::size_t values = (offsets[p + 1] - offsets[p]) * lanes_;
            if constexpr (kRounds) errors.assign(values, Real{});
            for (std::vector<std::vector<std::byte>>& from : in) {
                for (std::size_t at = 0; at < from[p].size(); at += record_) {
                    const std::byte* record = from[p].data() + at;
                    const auto index = static_cast<std::size_t>(KeyAt(record));
                    std::memcpy(term.data(), record + sizeof(Key), lanes_ * sizeof(Real));
                    Real* sum = into + index * lanes_;
                    for (std::size_t l = 0; l < lanes_; ++l) {
                        if constexpr (kRounds) {
                            // As the one-process pass adds a child's mass into its state.
                            Real* error = errors.data() + index * lanes_;
                            const Real old = sum[l];
                            const Real t = old + term[l];
                            error[l] += old >= term[l] ? (old - t) + term[l] : (term[l] - t) + old;
                            sum[l] = t;
                        } else {
                            sum[l] += term[l];
                        }
                    }
                }
                Free(from[p]);
            }
            for (std::size_t at = 0; at < errors.size() && kRounds; ++at)
                into[at] += errors[at];
        }
        return true;
    }

    Rule rule_;
    const Schedule& schedule_;
    std::vector<const double*> failure_;
    std::vector<Real> one_;
    std::size_t lanes_;
    std::size_t budget_;
    MPI_Comm comm_;
    int rank_ = 0;
    int ranks_ = 1;
    std::size_t record_;  // bytes of a child sent: its key and its masses

    std::size_t level_ = 0;
    std::size_t first_ = 0;  // the index of this rank's first state in the level
    std::size_t count_ = 0;  // states of the level, on every rank
    unsigned bits_ = 0;
    std::vector<Key> keys_;
    std::vector<Real> mass_;
    std::vector<Real> fail_;
    std::vector<Real> work_;
    std::vector<std::vector<std::byte>> out_;  // [partition]
    std::vector<std::uint64_t> sizes_;         // [rank][partition]: bytes of its children
    std::vector<Real> head_;
    std::vector<Real> values_;
    std::optional<std::vector<CompensatedSum<Real>>> tail_;
    bool head_closes_ = false;  // whether the block head_ belongs to ends on this rank

    std::vector<CompensatedSum<Real>> sums_;
    std::vector<std::size_t> states_;
    std::size_t widest_ = 0;
    std::size_t peak_ = 0;
};

template <typename Real, typename Use>
bool Dispatch(const ForwardPass& pass, std::vector<const double*> failure, std::vector<Real> one,
              MPI_Comm comm, Use use) {
    if (pass.order.vertices.size() != pass.graph.vertices) return false;
    const Schedule schedule =
        ScheduleOf(pass.graph, pass.order.vertices, pass.terminals, pass.failing);
    if (schedule.width > kMaxDiagramOpenVertices) return false;
    bool fits = false;
    WithFrontierRule(
        pass.event, !pass.terminals.empty(), schedule.width,
        [&](const auto& rule) {
            DistributedRun<std::decay_t<decltype(rule)>, Real> run(
                rule, schedule, std::move(failure), std::move(one), pass.memory_budget, comm);
            fits = run.Run();
            use(run, fits);
        },
        !pass.failing.empty());
    return fits;
}

// Settings in blocks as the one-process pass takes them; each setting's mass is summed in the
// same order whatever the others.
constexpr std::size_t kBlockSettings = 64;

template <typename Real>
std::optional<std::vector<Real>> Probabilities(const ForwardPass& pass,
                                               std::span<const std::vector<double>> failures,
                                               MPI_Comm comm, DistributedStats* stats) {
    std::vector<Real> out;
    std::size_t size = std::min(failures.size(), kBlockSettings);
    for (std::size_t first = 0; first < failures.size();) {
        size = std::min(size, failures.size() - first);
        std::vector<const double*> failure;
        for (std::size_t k = first; k < first + size; ++k)
            failure.push_back(failures[k].data());
        const bool fits = Dispatch<Real>(pass, std::move(failure), std::vector<Real>(size, Real(1)),
                                         comm, [&](const auto& run, bool done) {
                                             if (stats != nullptr) *stats = run.Stats();
                                             if (!done) return;
                                             const std::vector<Real> q = run.Result();
                                             out.insert(out.end(), q.begin(), q.end());
                                         });
        if (fits) {
            first += size;
        } else if (size == 1) {
            return std::nullopt;
        } else {
            size /= 2;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<double>> DistributedForwardProbabilities(
    const ForwardPass& pass, std::span<const std::vector<double>> failures, MPI_Comm comm,
    DistributedStats* stats) {
    return Probabilities<double>(pass, failures, comm, stats);
}

std::optional<std::vector<long double>> DistributedForwardProbabilitiesExtended(
    const ForwardPass& pass, std::span<const std::vector<double>> failures, MPI_Comm comm,
    DistributedStats* stats) {
    return Probabilities<long double>(pass, failures, comm, stats);
}

std::optional<ForwardResidues> DistributedForwardProbabilityResidues(
    const ForwardPass& pass, std::span<const std::vector<double>> failures,
    std::span<const std::size_t> moduli, MPI_Comm comm) {
    std::vector<const double*> failure;
    std::vector<Residue> one;
    ResidueLanes(failures, moduli, failure, one);
    ForwardResidues out;
    if (failure.empty()) return out;
    if (!Dispatch<Residue>(pass, std::move(failure), std::move(one), comm,
                           [&out](const auto& run, bool done) {
                               const DistributedStats stats = run.Stats();
                               if (!done) return;
                               out.q = run.Result();
                               out.widest = stats.most_states;
                               out.bytes = stats.most_bytes;
                           }))
        return std::nullopt;
    return out;
}

}  // namespace dualcut
