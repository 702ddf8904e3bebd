// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dualcut {

// A network ready to be drawn: positions within [−1, 1]², y upward.
struct NetworkPicture {
    struct Vertex {
        double x = 0;
        double y = 0;
        std::string name;
    };
    struct Edge {
        std::size_t from = 0;
        std::size_t to = 0;
        bool marked = false;  // in a minimum cut
        double share = 0;     // its share of the risk, 0 … 1
    };
    struct Label {
        double x = 0;
        double y = 0;
        std::string text;
        double extent = 1;  // the size of the face, in the units of the positions
    };
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Label> faces;  // numbers of the inner faces, at their middles
    std::string title;
    std::string outer;  // what the legend says of the outer face
};

inline constexpr int kNetworkPictureWidth = 800;
inline constexpr int kNetworkPictureHeight = 900;

// Where a point of [−1, 1]² lands in the picture, in its logical pixels (a PNG has twice as
// many each way): inside the square frame under the title.
struct PicturePoint {
    double x = 0;
    double y = 0;
};
PicturePoint NetworkPicturePoint(double x, double y);

// The colour of a marked edge with this share, as 0xRRGGBB: from orange for the least to dark
// red for a share of 1.
unsigned MarkedEdgeColour(double share);

// Draws the network, the edges of the minimum cuts coloured and widened by their share, the
// face numbers, and a legend, to path as SVG or PNG by its extension. Needs no display. Throws
// std::runtime_error when the file cannot be written or its extension is neither.
void WriteNetworkPicture(const NetworkPicture& picture, const std::string& path);

}  // namespace dualcut
