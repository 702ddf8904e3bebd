// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "network.h"

// Networks kept by other programs, read through the libraries made for their formats. Vertex
// names come from labels (ids where a label is missing or shared), edge attributes weight,
// q (or p) and rate, vertex attributes x and y. Direction is ignored. Each throws NetworkError
// naming `file`, and the element and attribute at fault.
namespace dualcut::planar {

// GraphML: the first <graph>, its <key> declarations and their defaults. Parsed by the XML
// parser Boost.Graph's read_graphml runs (through Boost.PropertyTree), which never expands
// entities beyond XML's five and character references, and never fetches anything.
Network ReadGraphml(std::string_view text, const std::string& file);

// DOT, by Boost.Graph's read_graphviz parser: subgraphs, edge chains and default attributes as
// Graphviz reads them; a vertex position also from "pos" ("x,y"). Plain files of node and edge
// statements are read in one pass of our own to the same result, several times faster.
Network ReadDot(std::string_view text, const std::string& file);

// The same by Boost's parser whatever the file, to hold the plain pass to it.
Network ReadDotByBoost(std::string_view text, const std::string& file);

// GML, by igraph's reader: node ids and labels, attributes at the top of node and edge. Plain
// files of node and edge lists, as networkx and igraph write them, are read in one pass of our
// own to the same result, several times faster.
Network ReadGml(std::string_view text, const std::string& file);

// The same by igraph's reader whatever the file, to hold the plain pass to it.
Network ReadGmlByIgraph(std::string_view text, const std::string& file);

}  // namespace dualcut::planar
