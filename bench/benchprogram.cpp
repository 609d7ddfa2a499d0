/*
 * Creates one Qt application on first use and runs a program on top of it, with a temporary folder
 * as the program folder while that program lives.
 */
#include "bench/benchprogram.h"

#include "core/system/programfolder.h"
#include "gui/widgets/look.h"

#include <QApplication>

namespace memoral::bench {

QApplication& Application()
{
    // Static because QApplication keeps references to argc and argv.
    static int argc = 1;
    static char name[] = "memoral_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        InstallFontSubstitutes();
        return app;
    }();
    return *application;
}

EmptyProgram::EmptyProgram()
{
    Application();
    SetProgramFolder(folder.path());
    program = std::make_unique<Program>(QStringList { QStringLiteral("memoral") });
}

EmptyProgram::~EmptyProgram()
{
    // The program goes while its folder is still set and on disk.
    program.reset();
    SetProgramFolder(QString());
}

} // namespace memoral::bench
