// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "errors.h"

// The two ways a call into the library fails. Both are dualcut::Error, whose what() is one line
// naming the file, cell or edge at fault, as the command line prints it.
namespace dualcut {

// Input the library will not run on: unreadable or ill-shaped, or values out of range.
class Refusal : public Error {
public:
    using Error::Error;
};

// A calculation that started on sound input and could not finish: interrupted, or two
// independent results that disagree.
class Stopped : public Error {
public:
    using Error::Error;
};

}  // namespace dualcut
