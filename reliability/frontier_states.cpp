// SPDX-License-Identifier: GPL-3.0-or-later

#include "frontier_states.h"

#include <algorithm>

namespace dualcut {

Schedule ScheduleOf(const FailureGraph& graph, const std::vector<std::size_t>& order,
                    std::span<const std::size_t> terminals, std::span<const std::size_t> failing) {
    const std::size_t n = graph.vertices;
    constexpr std::size_t kPerfect = static_cast<std::size_t>(-1);
    std::vector<std::size_t> variable(n, kPerfect);
    for (std::size_t k = 0; k < failing.size(); ++k)
        variable[failing[k]] = graph.edges.size() + k;
    std::vector<bool> terminal(n, false);
    for (std::size_t t : terminals)
        terminal[t] = true;
    // to_come[i]: terminals among the vertices arriving after step i.
    std::vector<std::size_t> to_come(n + 1, 0);
    for (std::size_t i = n; i-- > 0;)
        to_come[i] = to_come[i + 1] + (i + 1 < n && terminal[order[i + 1]] ? 1 : 0);
    std::vector<std::size_t> position(n);
    for (std::size_t i = 0; i < n; ++i)
        position[order[i]] = i;
    std::vector<std::vector<std::size_t>> arriving(n);
    std::vector<std::size_t> last(n);
    for (std::size_t i = 0; i < n; ++i)
        last[order[i]] = i;
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        const FailureEdge& edge = graph.edges[e];
        const std::size_t later = std::max(position[edge.u], position[edge.v]);
        arriving[later].push_back(e);
        last[edge.u] = std::max(last[edge.u], later);
        last[edge.v] = std::max(last[edge.v], later);
    }
    // Edges of each vertex still to be taken, for the vertices that settle.
    std::vector<std::size_t> left(failing.empty() ? 0 : n, 0);
    std::vector<bool> settled(left.size(), false);
    if (!failing.empty()) {
        for (const FailureEdge& edge : graph.edges) {
            ++left[edge.u];
            ++left[edge.v];
        }
    }
    Schedule schedule;
    std::vector<std::size_t> open;
    const auto steps = [&schedule]() -> std::vector<FrontierStep>& {
        return schedule.edges.empty() ? schedule.before : schedule.edges.back().after;
    };
    const auto slot = [&open](std::size_t v) {
        return static_cast<unsigned>(std::find(open.begin(), open.end(), v) - open.begin());
    };
    for (std::size_t step = 0; step < n; ++step) {
        steps().push_back({true, static_cast<unsigned>(open.size()),
                           static_cast<unsigned>(open.size()), false, terminal[order[step]],
                           false});
        open.push_back(order[step]);
        schedule.width = std::max(schedule.width, static_cast<int>(open.size()));
        if (variable[order[step]] != kPerfect) {
            const auto at = static_cast<unsigned>(open.size() - 1);
            EdgeStep level{variable[order[step]], at, at, static_cast<unsigned>(open.size()), {}};
            level.vertex = true;
            schedule.edges.push_back(std::move(level));
        }
        for (std::size_t e : arriving[step])
            schedule.edges.push_back({e,
                                      slot(graph.edges[e].u),
                                      slot(graph.edges[e].v),
                                      static_cast<unsigned>(open.size()),
                                      {}});
        if (!failing.empty()) {
            for (std::size_t e : arriving[step]) {
                --left[graph.edges[e].u];
                --left[graph.edges[e].v];
            }
            for (std::size_t s = 0; s < open.size(); ++s) {
                const std::size_t v = open[s];
                if (terminal[v] || settled[v] || left[v] != 1) continue;
                settled[v] = true;
                FrontierStep settles{false,
                                     static_cast<unsigned>(s),
                                     static_cast<unsigned>(open.size()),
                                     false,
                                     false,
                                     false};
                settles.settles = true;
                steps().push_back(settles);
            }
        }
        for (std::size_t s = open.size(); s-- > 0;) {
            if (last[open[s]] > step) continue;
            steps().push_back({false, static_cast<unsigned>(s), static_cast<unsigned>(open.size()),
                               open.size() > 1 || step + 1 < n, false, to_come[step] > 0});
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(s));
            // Only keys of up to 32 open vertices hold failing ones.
            for (std::size_t k = 0; k < left.size() && k < open.size() && k < 32; ++k)
                if (!terminal[open[k]] && left[open[k]] == 1)
                    steps().back().settled |= std::uint32_t{1} << k;
        }
    }
    return schedule;
}

}  // namespace dualcut
