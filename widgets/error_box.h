// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace dualcut {

// The message with a closing "." unless it already ends in punctuation (a character coded
// at or below "."); an empty message stays empty.
QString ErrorBoxText(const QString& message);

// The executable's file name without its folder, cut at its first ".", with every character
// after the first in lower case: "/x/MyProg.Tool.exe" gives "Myprog".
QString ApplicationTitle(const QString& executablePath);

// Blocks in an application-modal box with the stop icon and a single OK button, titled with
// the running executable's ApplicationTitle().
void ShowErrorBox(const QString& message);

// Runs the command and reports whatever it throws in the error box, so that no exception
// ever unwinds through Qt's event loop.
void RunGuarded(const std::function<void()>& command);

}  // namespace dualcut
