// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// A network as read from its edge list: named vertices and weighted edges, parallel edges
// allowed, self-loops already dropped.
namespace dualcut::planar {

struct NetworkEdge {
    std::size_t from = 0;  // vertex indices
    std::size_t to = 0;
    double weight = 1;
    std::string weightText = "1";  // as written
    std::size_t line = 0;          // where the edge stands in its file
};

struct Network {
    std::string file;                   // how messages name the file
    std::vector<std::string> vertices;  // in order of first appearance
    std::vector<NetworkEdge> edges;
    std::vector<std::string> notes;  // what was dropped while reading, one line each
};

// A network that has no dual the estimate can use. what() is one line naming the file, and
// the line or the edges at fault.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The way messages show a vertex name: at most 40 bytes, control characters as "?".
std::string ShownName(const std::string& name);

// "a-b" with both names shown.
std::string ShownEdge(const Network& network, const NetworkEdge& edge);

}  // namespace dualcut::planar
