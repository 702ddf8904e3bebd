// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <string>

#include "cell_block.h"
#include "estimate_run.h"
#include "network_load.h"

// A network file and the dual derived from it, in the forms the commands use.
namespace dualcut::cli {

using NetworkDual = planar::NetworkDual;

// Reads the network at `path` ("-": standard input), writes its notes to `notes` and derives
// its dual. Throws Refusal with the reader's or the checks' message.
NetworkDual LoadNetworkDual(const std::string& path, char32_t separator, std::ostream& notes);

// The dual's matrices as the grids take them: multiplicities, and reals with `separator`.
DualMatrices MatricesOf(const planar::DualGraph& dual, char32_t separator);

// One row per edge of each face, faces in dual-vertex order: the dual vertex (from 1), the
// network edge's line and its two vertices; a header row first.
CellBlock FaceTable(const NetworkDual& networkDual);

}  // namespace dualcut::cli
