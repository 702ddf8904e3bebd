// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as GML, read twice: as ReadGml reads it (plain files by a pass of our own) and by
// igraph's reader alone. The two must give the same network, down to names, order, attribute
// texts and positions, or the same refusal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "structured_readers.h"

namespace {

using namespace dualcut::planar;

template <typename Reader>
std::string Outcome(Reader read, const std::string& text) {
    std::ostringstream out;
    out.precision(17);
    try {
        const Network network = read(text, "net.gml");
        for (std::size_t v = 0; v < network.vertices.size(); ++v)
            out << network.vertices[v] << ' ' << network.x[v] << ' ' << network.y[v] << '\n';
        for (const NetworkEdge& e : network.edges)
            out << e.from << '-' << e.to << ' ' << e.weightText << ' ' << e.q.value_or(-1) << ' '
                << e.rate.value_or(-1) << ' ' << e.line << '\n';
        for (const std::string& note : network.notes)
            out << note << '\n';
    } catch (const NetworkError& e) {
        out << "refused: " << e.what();
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string ours = Outcome(ReadGml, text);
    const std::string igraph = Outcome(ReadGmlByIgraph, text);
    if (ours != igraph) {
        std::fprintf(stderr, "fuzz_gml_parity: the plain pass read\n%s\nigraph\n%s\n", ours.c_str(),
                     igraph.c_str());
        std::abort();
    }
    return 0;
}
