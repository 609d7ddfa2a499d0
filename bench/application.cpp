/*
 * Builds the application in a static initialiser, so later calls return the same object, which is
 * never deleted here.
 */
#include "bench/application.h"

#include "gui/widgets/look.h"

#include <QApplication>

namespace memoral::bench {

QApplication& Application()
{
    // QApplication keeps referring to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "memoral_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* application = [] {
        // The constructor reads this variable, so it must be set first.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        InstallFontSubstitutes();
        return app;
    }();
    return *application;
}

} // namespace memoral::bench
