// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual.h"

#include <utility>

#include "error.h"

namespace dualcut {

DualResult Dual(const planar::Network& network, std::size_t maxFaces) {
    planar::DualGraph dual;
    try {
        dual = planar::DualOf(network, maxFaces);
    } catch (const planar::NetworkError& e) {
        throw Refusal(e.what());
    }
    DualResult result;
    const std::size_t n = result.order = dual.order;
    result.adjacency.assign(n * n, 0);
    result.weights.assign(n * n, 0.0);
    for (const planar::DualGraph::Bundle& bundle : dual.bundles) {
        result.adjacency[bundle.a * n + bundle.b] = result.adjacency[bundle.b * n + bundle.a] =
            bundle.multiplicity;
        result.weights[bundle.a * n + bundle.b] = result.weights[bundle.b * n + bundle.a] =
            bundle.weight;
    }
    result.faces = std::move(dual.faces);
    return result;
}

}  // namespace dualcut
