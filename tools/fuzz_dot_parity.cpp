// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as DOT, read twice: as ReadDot reads it (plain files by a pass of our own) and by
// Boost's parser alone. The two must give the same network, down to names, order, attribute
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
        dualcut::planar::NetworkOutcome(dualcut::planar::ReadDot, text, "net.dot");
    const std::string boost =
        dualcut::planar::NetworkOutcome(dualcut::planar::ReadDotByBoost, text, "net.dot");
    if (ours != boost) {
        std::fprintf(stderr, "fuzz_dot_parity: the plain pass read\n%s\nBoost's parser\n%s\n",
                     ours.c_str(), boost.c_str());
        std::abort();
    }
    return 0;
}
