// SPDX-License-Identifier: GPL-3.0-or-later

#include "offscreen_application.h"

#include <QApplication>

namespace dualcut {
namespace {

QtMessageHandler previous_handler = nullptr;

// A machine without a desktop session has no runtime directory; Qt makes one of its own and
// says so, which is noise for a command that only draws a picture.
void QuietAboutRuntimeDirectory(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
    if (previous_handler) previous_handler(type, context, message);
}

}  // namespace

std::unique_ptr<QGuiApplication> OffscreenApplication(bool widgets) {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // The application keeps argc and argv: they live as long as the program.
    static char name[] = "dualcut-plot";
    static char platform_option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platform_option, platform, nullptr};
    static int argc = 3;
    previous_handler = qInstallMessageHandler(QuietAboutRuntimeDirectory);
    std::unique_ptr<QGuiApplication> application;
    if (widgets)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous_handler);
    return application;
}

}  // namespace dualcut
