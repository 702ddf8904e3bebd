// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "failure_diagram.h"
#include "frontier_states.h"

namespace dualcut {

// The question a frontier search asks, written once for the diagram builder and the forward
// pass: the layout of a state's key, its root, its children for an edge and what is decided as
// vertices leave. The builder keeps the states as a diagram, the forward pass carries their
// probabilities; both only ask the rule.
//
// kFlags is 0 for the all-terminal question (every vertex must stay connected): the key is the
// block labels of FrontierKeys and nothing else. Otherwise only the terminals must stay
// connected, the labels take the fields below slot kFlags and bit kBits·kFlags + l of the key
// says that block l holds a terminal: a block without one may split off, one with a terminal
// that completes while a terminal is elsewhere is the network split.
//
// With kDead, vertices that are no terminals fail too (Kawahara et al.'s imperfect vertices):
// each has a level as it arrives, and the kFlags bits above the terminal flags say which open
// slots hold a failed vertex. A failed vertex is a block of its own without a terminal, which
// its edges, taken later, leave as it is: it takes them with it.
template <typename Word, unsigned kBits, unsigned kFlags, bool kDead = false>
class FrontierRule {
public:
    using Key = Word;
    using Keys = FrontierKeys<Key, kBits>;
    static_assert(kFlags == 0 || kBits * kFlags + (kDead ? 2 : 1) * kFlags <= 8 * sizeof(Key));
    static_assert(!kDead || kFlags > 0);
    // Most vertices open at once the key has room for.
    static constexpr unsigned kWidth = kFlags == 0 ? Keys::kSlots : kFlags;

    // How an edge between two open vertices leads on: to two states, to one (its ends are in one
    // block already, so the edge changes nothing), or, for the edge that joins, to the event.
    enum class Children { Two, One, JoinedEvent };

    explicit FrontierRule(FailureEvent event) : event_(event) {}

    FailureEvent event() const { return event_; }
    // Whether the child through the joining edge is the one in which it works.
    bool JoinedWorks() const { return event_ == FailureEvent::NetworkSplit; }

    static Key Root() { return Key{0}; }

    // The children of `key` for the edge of `step`: `joined`, when there are two, is the state
    // with its ends in one block; the other, `apart`, is `key` itself. For a vertex's level
    // `joined` is the state in which it works, `key`, and `apart` the one in which it failed.
    Children Take(const EdgeStep& step, Key key, Key& joined, Key& apart) const {
        if constexpr (kDead) {
            if (step.vertex) {
                apart = key | (Key{1} << (kDeadShift + step.a));
                return Children::Two;
            }
            const unsigned dead = Dead(key);
            if ((((dead >> step.a) | (dead >> step.b)) & 1U) != 0) return Children::One;
        }
        const unsigned la = Keys::Label(key, step.a);
        const unsigned lb = Keys::Label(key, step.b);
        if (la == lb)
            return event_ == FailureEvent::FailedCycle ? Children::JoinedEvent : Children::One;
        if constexpr (kFlags == 0) {
            joined = Keys::Join(key, la, lb, step.slots);
        } else {
            unsigned flags = Flags(key);
            const unsigned low = std::min(la, lb);
            const unsigned high = std::max(la, lb);
            flags |= ((flags >> high) & 1U) << low;
            joined =
                With(Keys::Join(Labels(key), la, lb, step.slots), Drop(flags, high), Dead(key));
        }
        return Children::Two;
    }

    // The frontier steps applied to key; whether the event happened when it is decided on the
    // way.
    std::optional<bool> Exit(const std::vector<FrontierStep>& steps, Key& key) const {
        if constexpr (kFlags == 0) {
            return Keys::Apply(steps, key, event_);
        } else {
            Key labels = Labels(key);
            unsigned flags = Flags(key);
            unsigned dead = Dead(key);
            for (const FrontierStep& step : steps) {
                if (step.settles) {
                    // Alone in a block without a terminal, a vertex with one edge left can no
                    // longer join two blocks: it is as good as failed, and shares its states.
                    if constexpr (kDead) {
                        const unsigned label = Keys::Label(labels, step.slot);
                        const Key same = Keys::Equal(labels, label, step.slots);
                        if ((same & (same - 1)) == 0 && ((flags >> label) & 1U) == 0)
                            dead |= 1U << step.slot;
                    }
                    continue;
                }
                if (step.arrives) {
                    const unsigned label = step.slots == 0 ? 0 : Keys::Largest(labels) + 1;
                    labels |= Key{label} << (kBits * step.slot);
                    if (step.terminal) flags |= 1U << label;
                    continue;
                }
                const unsigned label = Keys::Label(labels, step.slot);
                const Key same = Keys::Equal(labels, label, step.slots);
                const bool alone = (same & (same - 1)) == 0;
                if (alone && ((flags >> label) & 1U) != 0) {
                    // A component holding a terminal is complete: the terminals are apart
                    // exactly when one is elsewhere, open or still to come.
                    return Drop(flags, label) != 0 || step.terminals_remain;
                }
                const Key low = labels & Keys::Below(step.slot);
                const Key high = (labels >> (kBits * (step.slot + 1))) << (kBits * step.slot);
                labels = low | high;
                if constexpr (kDead) {
                    dead = Drop(dead, step.slot);
                    // The block's one other vertex, left alone with one edge, settles too.
                    const Key others = same & ~(Key{1} << (kBits * step.slot));
                    if (step.settled != 0 && !alone && (others & (others - 1)) == 0 &&
                        ((flags >> label) & 1U) == 0) {
                        unsigned other = 0;
                        while (((others >> (kBits * other)) & 1U) == 0)
                            ++other;
                        if (other > step.slot) --other;
                        if (((step.settled >> other) & 1U) != 0) dead |= 1U << other;
                    }
                }
                if (alone) {
                    labels -= Keys::Above(labels, label);
                    flags = Drop(flags, label);
                } else if ((same & Keys::Below(step.slot)) == 0) {
                    unsigned largest = label;
                    labels = Keys::Later(labels, label, step.slot, step.slots - 1, largest);
                    flags = Rotate(flags, label, largest);
                }
            }
            key = With(labels, flags, dead);
            return std::nullopt;
        }
    }

private:
    static constexpr unsigned kShift = kBits * kFlags;
    static constexpr unsigned kDeadShift = kShift + kFlags;
    static constexpr unsigned kFlagMask = kFlags >= 32 ? ~0U : (1U << kFlags) - 1;

    static Key Labels(Key key) { return key & Keys::Below(kFlags); }
    static unsigned Flags(Key key) {
        if constexpr (kDead)
            return static_cast<unsigned>(key >> kShift) & kFlagMask;
        else
            return static_cast<unsigned>(key >> kShift);
    }
    static unsigned Dead(Key key) {
        if constexpr (kDead)
            return static_cast<unsigned>(key >> kDeadShift);
        else
            return 0;
    }
    static Key With(Key labels, unsigned flags, unsigned dead) {
        if constexpr (kDead)
            return labels | (Key{flags} << kShift) | (Key{dead} << kDeadShift);
        else
            return labels | (Key{flags} << kShift);
    }

    // Bit `bit` taken out, the ones above it moved down.
    static unsigned Drop(unsigned flags, unsigned bit) {
        const unsigned below = flags & ((1U << bit) - 1);
        return below | ((flags >> (bit + 1)) << bit);
    }

    // Block `from` relabelled `to` ≥ from, the blocks between moving down by one.
    static unsigned Rotate(unsigned flags, unsigned from, unsigned to) {
        if (to == from) return flags;
        const unsigned moved = (flags >> from) & 1U;
        const unsigned span = ((2U << to) - 1) & ~((1U << from) - 1);
        const unsigned between = ((flags & span) >> 1) & span;
        return (flags & ~span) | between | (moved << to);
    }

    FailureEvent event_;
};

// use(rule) with the rule whose key fits a frontier of `width` open vertices, for the
// all-terminal question when `terminals` is false, with failing vertices when `vertices`;
// false, without a call, when no key has room. The all-terminal question keeps its narrow keys,
// which the terminal flags would widen, and perfect vertices theirs.
template <typename Use>
bool WithFrontierRule(FailureEvent event, bool terminals, int width, Use&& use,
                      bool vertices = false) {
    __extension__ using Wide = unsigned __int128;
    if (vertices) {
        if (!terminals || event != FailureEvent::NetworkSplit) return false;
        if (width <= 10)
            use(FrontierRule<std::uint64_t, 4, 10, true>(event));
        else if (width <= 16)
            use(FrontierRule<Wide, 4, 16, true>(event));
        else if (width <= kMaxVertexFailureOpenVertices)
            use(FrontierRule<Wide, 5, kMaxVertexFailureOpenVertices, true>(event));
        else
            return false;
        return true;
    }
    if (!terminals) {
        if (width <= 16)
            use(FrontierRule<std::uint64_t, 4, 0>(event));
        else if (width <= static_cast<int>(FrontierRule<Wide, 5, 0>::kWidth))
            use(FrontierRule<Wide, 5, 0>(event));
        else
            return false;
        return true;
    }
    if (event != FailureEvent::NetworkSplit) return false;
    if (width <= 12)
        use(FrontierRule<std::uint64_t, 4, 12>(event));
    else if (width <= 16)
        use(FrontierRule<Wide, 4, 16>(event));
    else if (width <= 21)
        use(FrontierRule<Wide, 5, 21>(event));
    else
        return false;
    return true;
}

}  // namespace dualcut
