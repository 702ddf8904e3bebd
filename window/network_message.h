// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "network.h"

namespace dualcut {

// Why a network file cannot be opened, in Russian, naming the same file, lines, edges and
// values as the error's English line; a problem without its own wording gives that line.
QString NetworkMessage(const planar::NetworkError& error);

}  // namespace dualcut
