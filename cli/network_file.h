// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "cell_block.h"
#include "estimate_run.h"
#include "network_load.h"

// A network file and the dual derived from it, in the forms the commands use.
namespace dualcut::cli {

using NetworkDual = planar::NetworkDual;

// Reads the network at `path` ("-": standard input) in `format` (kAuto: by its extension),
// writes its notes to `notes` and derives its dual of at most `maxFaces` vertices. Throws
// Refusal with the reader's or the checks' message.
NetworkDual LoadNetworkDual(const std::string& path, char32_t separator, std::ostream& notes,
                            std::size_t maxFaces = planar::kMaxFaces,
                            planar::NetworkFormat format = planar::NetworkFormat::kAuto);

// --input-format FORMAT: how a network file is read when its extension does not say.
void AddInputFormatOption(CLI::App& app, planar::NetworkFormat& format);

// The dual's matrices as the grids take them: multiplicities, and reals with `separator`.
DualMatrices MatricesOf(const planar::DualGraph& dual, char32_t separator);

// One row per edge of each face, faces in dual-vertex order: the dual vertex (from 1), the
// network edge's line and its two vertices; a header row first.
CellBlock FaceTable(const NetworkDual& networkDual);

}  // namespace dualcut::cli
