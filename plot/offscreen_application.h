// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGuiApplication>
#include <memory>

namespace dualcut {

// The application a picture is drawn under when the caller has none: on the offscreen
// platform whatever QT_QPA_PLATFORM says, since a picture never goes to a screen and another
// platform aborts without a display. A QApplication when widgets are drawn (Qt Charts), a
// QGuiApplication otherwise; null when an application exists already. Keep it while drawing.
std::unique_ptr<QGuiApplication> OffscreenApplication(bool widgets);

}  // namespace dualcut
