// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include "cuts_network.h"

namespace dualcut::cli {

struct LayoutPoint {
    double x = 0;
    double y = 0;
};

// Where to draw a network: its vertices, and a point inside each face for its label.
struct NetworkLayout {
    std::vector<LayoutPoint> vertices;  // within [−1, 1]²
    std::vector<LayoutPoint> faces;
    std::vector<double> extents;  // for each face, the square root of its drawn area
    std::size_t outer = 0;        // the face drawn around the others
};

// The file's vertex positions when every vertex has one, scaled into the square. Otherwise a
// drawing from the planar embedding: the longest face on a circle as the outside, every other
// vertex at the average of its neighbours (Tutte's barycentric drawing), which has no crossings
// where the network is 3-connected. A vertex left on top of another (a dangling tree) is moved
// off its neighbour.
NetworkLayout LayOut(const NetworkWithDual& net);

}  // namespace dualcut::cli
