// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as GML, read twice: as ReadGml reads it (plain files by a pass of our own) and by
// igraph's reader alone. The two must give the same network, down to names, order, attribute
// texts and positions, or the same refusal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "network_outcome.h"
#include "structured_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string ours =
        dualcut::planar::NetworkOutcome(dualcut::planar::ReadGml, text, "net.gml");
    const std::string igraph =
        dualcut::planar::NetworkOutcome(dualcut::planar::ReadGmlByIgraph, text, "net.gml");
    if (ours != igraph) {
        std::fprintf(stderr, "fuzz_gml_parity: the plain pass read\n%s\nigraph\n%s\n", ours.c_str(),
                     igraph.c_str());
        std::abort();
    }
    return 0;
}
