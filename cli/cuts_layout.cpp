// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dualcut::cli {
namespace {

// The vertices met walking a face, each once, in walking order.
std::vector<std::size_t> FaceVertices(const NetworkWithDual& net, std::size_t face) {
    const auto& walk = net.faces.edges[face];
    const auto& edges = net.network.edges;
    std::vector<std::size_t> order;
    const auto add = [&order](std::size_t v) {
        if (std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
    };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const planar::NetworkEdge& edge = edges[walk[i]];
        // The shared end with the next edge comes second.
        const planar::NetworkEdge& next = edges[walk[(i + 1) % walk.size()]];
        const bool toShared = edge.to == next.from || edge.to == next.to;
        add(toShared ? edge.from : edge.to);
        add(toShared ? edge.to : edge.from);
    }
    return order;
}

// The file's positions, centred and scaled into [−1, 1]² with their proportions kept; empty
// unless every vertex has one and they are not all at one point.
std::vector<LayoutPoint> FilePositions(const planar::Network& network) {
    const std::size_t n = network.vertices.size();
    if (n == 0 || network.x.size() != n || network.y.size() != n) return {};
    for (std::size_t v = 0; v < n; ++v)
        if (!std::isfinite(network.x[v]) || !std::isfinite(network.y[v])) return {};
    const auto [left, right] = std::minmax_element(network.x.begin(), network.x.end());
    const auto [bottom, top] = std::minmax_element(network.y.begin(), network.y.end());
    const double span = std::max(*right - *left, *top - *bottom);
    if (!(span > 0) || !std::isfinite(span)) return {};
    const double cx = *left / 2 + *right / 2;
    const double cy = *bottom / 2 + *top / 2;
    std::vector<LayoutPoint> points(n);
    for (std::size_t v = 0; v < n; ++v)
        points[v] = {2 * (network.x[v] - cx) / span, 2 * (network.y[v] - cy) / span};
    return points;
}

void PlaceFaceLabels(const NetworkWithDual& net, NetworkLayout& layout) {
    layout.faces.resize(net.faces.edges.size());
    layout.extents.resize(net.faces.edges.size());
    for (std::size_t f = 0; f < net.faces.edges.size(); ++f) {
        const std::vector<std::size_t> around = FaceVertices(net, f);
        LayoutPoint centre;
        double area = 0;
        for (std::size_t i = 0; i < around.size(); ++i) {
            const LayoutPoint& a = layout.vertices[around[i]];
            const LayoutPoint& b = layout.vertices[around[(i + 1) % around.size()]];
            centre.x += a.x / static_cast<double>(around.size());
            centre.y += a.y / static_cast<double>(around.size());
            area += a.x * b.y - b.x * a.y;
        }
        layout.faces[f] = centre;
        layout.extents[f] = std::sqrt(std::fabs(area) / 2);
    }
}

}  // namespace

NetworkLayout LayOut(const NetworkWithDual& net) {
    const std::size_t n = net.network.vertices.size();
    NetworkLayout layout;
    layout.vertices = FilePositions(net.network);
    if (!layout.vertices.empty()) {
        // Drawn where the file puts them, the outside is the face enclosing the largest area.
        PlaceFaceLabels(net, layout);
        layout.outer = static_cast<std::size_t>(
            std::max_element(layout.extents.begin(), layout.extents.end()) -
            layout.extents.begin());
        return layout;
    }
    layout.vertices.resize(n);
    for (std::size_t f = 1; f < net.faces.edges.size(); ++f)
        if (net.faces.edges[f].size() > net.faces.edges[layout.outer].size()) layout.outer = f;
    std::vector<std::vector<std::size_t>> neighbours(n);
    for (const planar::NetworkEdge& edge : net.network.edges) {
        neighbours[edge.from].push_back(edge.to);
        neighbours[edge.to].push_back(edge.from);
    }

    // Trees hanging off the network would fold onto their roots in the barycentric drawing:
    // they are peeled off first and drawn outward from where they hang.
    std::vector<std::size_t> degree(n);
    std::vector<std::size_t> peeled;
    std::vector<bool> inTree(n, false);
    for (std::size_t v = 0; v < n; ++v) {
        degree[v] = neighbours[v].size();
        if (degree[v] <= 1) {
            inTree[v] = true;
            peeled.push_back(v);
        }
    }
    for (std::size_t head = 0; head < peeled.size(); ++head) {
        for (const std::size_t u : neighbours[peeled[head]]) {
            if (inTree[u] || --degree[u] > 1) continue;
            inTree[u] = true;
            peeled.push_back(u);
        }
    }

    std::vector<bool> placed(n, false);
    std::vector<std::size_t> rim;
    for (const std::size_t v : FaceVertices(net, layout.outer))
        if (!inTree[v]) rim.push_back(v);
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(i) /
                                                        static_cast<double>(rim.size());
        layout.vertices[rim[i]] = {std::cos(angle), std::sin(angle)};
        placed[rim[i]] = true;
    }
    // Over-relaxed Gauss–Seidel: plenty for the few hundred edges a picture can show.
    constexpr double kRelaxation = 1.9;
    constexpr int kMostSweeps = 5000;
    for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
        double moved = 0;
        for (std::size_t v = 0; v < n; ++v) {
            if (placed[v] || inTree[v]) continue;
            LayoutPoint sum;
            double count = 0;
            for (const std::size_t u : neighbours[v]) {
                if (inTree[u]) continue;
                sum.x += layout.vertices[u].x;
                sum.y += layout.vertices[u].y;
                ++count;
            }
            LayoutPoint& at = layout.vertices[v];
            const double dx = kRelaxation * (sum.x / count - at.x);
            const double dy = kRelaxation * (sum.y / count - at.y);
            at.x += dx;
            at.y += dy;
            moved = std::max({moved, std::fabs(dx), std::fabs(dy)});
        }
        if (moved < 1e-9) break;
    }
    for (std::size_t v = 0; v < n; ++v)
        placed[v] = placed[v] || !inTree[v];

    // The trees, from their roots outward: each child a step away from where its parent's
    // placed neighbours lie, siblings fanned out.
    std::vector<std::size_t> queue;
    for (std::size_t v = 0; v < n; ++v)
        if (placed[v]) queue.push_back(v);
    if (queue.empty() && n > 0) {
        placed[peeled.back()] = true;  // a tree: its last vertex peeled is the centre
        queue.push_back(peeled.back());
    }
    constexpr double kStep = 0.15;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t u = queue[head];
        LayoutPoint away;
        std::vector<std::size_t> children;
        for (const std::size_t w : neighbours[u]) {
            if (placed[w]) {
                away.x += layout.vertices[u].x - layout.vertices[w].x;
                away.y += layout.vertices[u].y - layout.vertices[w].y;
            } else if (std::find(children.begin(), children.end(), w) == children.end()) {
                children.push_back(w);
            }
        }
        if (children.empty()) continue;
        const double base = away.x == 0 && away.y == 0 ? 0 : std::atan2(away.y, away.x);
        // Around the whole circle from a lone centre, within a right angle otherwise.
        const double spread =
            away.x == 0 && away.y == 0 ? 2 * std::numbers::pi : std::numbers::pi / 2;
        const auto count = static_cast<double>(children.size());
        for (std::size_t k = 0; k < children.size(); ++k) {
            const double angle = base + spread * ((static_cast<double>(k) + 0.5) / count - 0.5);
            layout.vertices[children[k]] = {layout.vertices[u].x + kStep * std::cos(angle),
                                            layout.vertices[u].y + kStep * std::sin(angle)};
            placed[children[k]] = true;
            queue.push_back(children[k]);
        }
    }

    PlaceFaceLabels(net, layout);
    return layout;
}

}  // namespace dualcut::cli
