// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Texts the machine-readable outputs are made of.
namespace dualcut::cli {

// The shortest text that reads back as the same double.
std::string ExactText(double value);

// A CSV cell: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string CsvCell(const std::string& text);

}  // namespace dualcut::cli
