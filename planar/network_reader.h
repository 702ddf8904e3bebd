// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "network.h"

namespace dualcut::planar {

// Reads an edge list: one edge "u v [weight]" per line, names any tokens without spaces, the
// weight a real with `separator` as its decimal separator (1 when left out); "#" starts a
// comment, blank lines are skipped. A self-loop is dropped with a note. Throws NetworkError
// naming `file` and the line of the first malformed line, or when there is no edge.
Network ReadNetwork(std::string_view text, std::string_view file, char32_t separator);

}  // namespace dualcut::planar
