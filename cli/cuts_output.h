// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>

#include "cuts.h"

namespace dualcut::cli {

enum class CutsFormat { Text, Json, Csv };

// The summary (D, the number of minimum cuts, C, P and c1 when known, the window's agreement),
// the cuts and the edges weakest first. Text: key TAB value lines, then two aligned tables;
// JSON: one object, written as it is made; CSV: the cut table alone, one row per edge of each
// cut. JSON and CSV give reals in full precision with ".". Edges with failure probabilities of
// their own are ranked by their share of the cuts' probability (risk), others by their share of C.
void WriteCuts(std::ostream& out, const CutsReport& report, CutsFormat format, char32_t separator);

// The edge table as CSV, every edge weakest first, for a file of its own.
void WriteCutEdgesCsv(std::ostream& out, const CutsReport& report);

// The table of the vertices in minimum cuts as CSV, weakest first (vertex, q, cuts, weighted,
// share, and risk and importance when computed), for a report whose vertices fail.
void WriteCutVerticesCsv(std::ostream& out, const CutsReport& report);

}  // namespace dualcut::cli
