// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "failure_diagram.h"
#include "failure_graph.h"

namespace dualcut {

// A change of the frontier between two edges: a vertex arrives, or one whose edges are all
// taken leaves, or, with `settles`, one that is no terminal has a single edge left.
struct FrontierStep {
    bool arrives = false;
    unsigned slot = 0;
    unsigned slots = 0;             // open vertices before the step
    bool others_remain = false;     // when leaving: vertices other than this one are still to come
    bool terminal = false;          // when arriving: the vertex is a terminal
    bool terminals_remain = false;  // when leaving: terminals are still to arrive
    bool settles = false;
    // When leaving, with failing vertices: the slots left open whose vertex, no terminal, has a
    // single edge left.
    std::uint32_t settled = 0;
};

// A level of the search: an edge between the open vertices at slots a and b, or, with
// `vertex`, the vertex just arrived at slot a, whose failure is decided before its edges are.
// `edge` is the level's variable: the edge's index, or for a vertex the number of edges plus
// its place among the vertices that fail.
struct EdgeStep {
    std::size_t edge = 0;
    unsigned a = 0;
    unsigned b = 0;
    unsigned slots = 0;
    std::vector<FrontierStep> after;  // up to the next level, or to the end
    bool vertex = false;
};

struct Schedule {
    std::vector<FrontierStep> before;  // up to the first edge
    std::vector<EdgeStep> edges;
    int width = 0;
};

// Each edge is taken when the later of its ends arrives; a vertex leaves once its last edge is
// taken. `terminals` are the vertices whose steps are marked as terminals'. Each of `failing`
// (vertices that are no terminals) has a level of its own as it arrives, variable
// graph.edges.size() + its index in `failing`. With `failing`, each vertex that is no terminal
// also settles once it has a single edge left.
Schedule ScheduleOf(const FailureGraph& graph, const std::vector<std::size_t>& order,
                    std::span<const std::size_t> terminals = {},
                    std::span<const std::size_t> failing = {});

// The connectivity of the open vertices as a key: one block label of kBits bits per open vertex,
// numbered in order of first appearance so that equal partitions have equal keys.
template <typename Key, unsigned kBits>
struct FrontierKeys {
    static constexpr Key kMask = (Key{1} << kBits) - 1;
    static constexpr unsigned kSlots = 8 * sizeof(Key) / kBits;
    // A 1 at the lowest bit of every slot's field.
    static constexpr Key kOnes = [] {
        Key ones = 0;
        for (unsigned s = 0; s < kSlots; ++s)
            ones |= Key{1} << (kBits * s);
        return ones;
    }();

    static unsigned Label(Key key, unsigned slot) {
        return static_cast<unsigned>((key >> (kBits * slot)) & kMask);
    }

    static Key Below(unsigned slots) {
        return std::size_t{kBits} * slots >= 8 * sizeof(Key) ? ~Key{0}
                                                             : (Key{1} << (kBits * slots)) - 1;
    }

    // The lowest bit of the field of every slot below `slots` labelled `label`: a field is
    // zero after the XOR exactly when the OR of its bits is.
    static Key Equal(Key key, unsigned label, unsigned slots) {
        const Key x = key ^ (Key{label} * kOnes);
        Key any = x;
        for (unsigned b = 1; b < kBits; ++b)
            any |= x >> b;
        return ~any & kOnes & Below(slots);
    }

    // The lowest bit of the field of every slot whose label is above `label`.
    static Key Above(Key key, unsigned label) {
        if constexpr (kBits == 4 && sizeof(Key) == 8) {
            // Even and odd fields apart, each in a byte whose top bit borrows nothing below.
            constexpr Key kEven = 0x0F0F0F0F0F0F0F0FULL;
            constexpr Key kTop = 0x8080808080808080ULL;
            const Key bound = Key{label + 1} * 0x0101010101010101ULL;
            const Key even = (((key & kEven) | kTop) - bound) & kTop;
            const Key odd = ((((key >> 4) & kEven) | kTop) - bound) & kTop;
            return (even >> 7) | (odd >> 3);
        } else if constexpr (kBits == 4 && sizeof(Key) == 16) {
            // The wide keys of 4-bit labels, which terminals need from 13 open vertices: the
            // same in each half.
            using Half = FrontierKeys<std::uint64_t, 4>;
            const auto low = static_cast<std::uint64_t>(key);
            const auto high = static_cast<std::uint64_t>(key >> 64);
            return Key{Half::Above(low, label)} | (Key{Half::Above(high, label)} << 64);
        } else {
            Key above = 0;
            for (unsigned s = 0; s < kSlots; ++s)
                if (Label(key, s) > label) above |= Key{1} << (kBits * s);
            return above;
        }
    }

    // The largest label of the key's fields.
    static unsigned Largest(Key key) {
        if constexpr (kBits == 4 && (sizeof(Key) == 8 || sizeof(Key) == 16)) {
            unsigned largest = 0;
            for (unsigned bit = 8; bit > 0; bit /= 2)
                if (Above(key, largest + bit - 1) != 0) largest += bit;
            return largest;
        } else {
            unsigned largest = 0;
            for (unsigned s = 0; s < kSlots; ++s)
                largest = std::max(largest, Label(key, s));
            return largest;
        }
    }

    // The blocks labelled la and lb made one, still canonical: the joined block keeps the
    // earlier first appearance, the smaller label, so the blocks first seen after the later
    // one move down by one and no other moves.
    static Key Join(Key key, unsigned la, unsigned lb, unsigned slots) {
        const unsigned low = std::min(la, lb);
        const unsigned high = std::max(la, lb);
        const Key moved = Equal(key, high, slots) * kMask;
        key ^= moved & (Key{low ^ high} * kOnes);
        return key - Above(key, high);
    }

    // Canonical again after the first field labelled `label`, at `slot`, left while others stay:
    // its block is now first seen at its next field, after the blocks first seen in between,
    // which move down by one while it takes the largest of their labels.
    static Key Later(Key key, unsigned label, unsigned slot, unsigned slots) {
        unsigned largest = 0;
        return Later(key, label, slot, slots, largest);
    }

    // The same, with the label the block takes in `largest` (`label` when it keeps its own).
    static Key Later(Key key, unsigned label, unsigned slot, unsigned slots, unsigned& largest) {
        const Key same = Equal(key, label, slots);
        const auto low = static_cast<std::uint64_t>(same);
        const unsigned zeros = low != 0 ? static_cast<unsigned>(std::countr_zero(low))
                                        : 64 + static_cast<unsigned>(std::countr_zero(
                                                   static_cast<std::uint64_t>(same >> 32 >> 32)));
        const unsigned next = zeros / kBits;
        // Fields before `slot` have labels below `label`, as have those seen before.
        largest = Largest(key & Below(next) & ~Below(slot));
        if (largest <= label) {
            largest = label;
            return key;
        }
        const Key moved = same * kMask;
        key -= Above(key, label) & ~Above(key, largest);
        return key ^ (moved & (Key{label ^ largest} * kOnes));
    }

    // The frontier steps applied to key; whether the event happened when it is decided on the
    // way.
    static std::optional<bool> Apply(const std::vector<FrontierStep>& steps, Key& key,
                                     FailureEvent event) {
        for (const FrontierStep& step : steps) {
            if (step.settles) continue;
            if (step.arrives) {
                // Fields past the open slots are 0, so the largest label is theirs.
                const unsigned labels = step.slots == 0 ? 0 : Largest(key) + 1;
                key |= Key{labels} << (kBits * step.slot);
                continue;
            }
            const unsigned label = Label(key, step.slot);
            const Key same = Equal(key, label, step.slots);
            const bool alone = (same & (same - 1)) == 0;
            // A component of working edges is complete: the network is split unless it is all.
            if (alone && event == FailureEvent::NetworkSplit) return step.others_remain;
            const Key low = key & Below(step.slot);
            const unsigned above = kBits * (step.slot + 1);
            const Key high = above < 8 * sizeof(Key) ? (key >> above) << (kBits * step.slot) : 0;
            key = low | high;
            if (alone)
                key -= Above(key, label);  // its block is gone: the later ones move down
            else if ((same & Below(step.slot)) == 0)
                key = Later(key, label, step.slot, step.slots - 1);
        }
        return std::nullopt;
    }
};

}  // namespace dualcut
