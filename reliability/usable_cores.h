// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dualcut {

// The cores this process may run on (its affinity, as taskset or a container's limit sets it),
// at least 1: threads beyond them only take turns.
unsigned UsableCores();

}  // namespace dualcut
