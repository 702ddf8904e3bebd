// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Everything the front ends call: networks in, the dual, the window's calculation, Q beside
// it, the cuts. Failures are dualcut::Refusal (the input) or dualcut::Stopped (the
// calculation), both dualcut::Error.
#include "check.h"
#include "cuts.h"
#include "dual.h"
#include "error.h"
#include "estimate.h"
#include "network_input.h"
