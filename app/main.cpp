#include "app/program.h"
#include "app/singleinstance.h"
#include "app/termination.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program ends when its invisible main window closes, not when the catalogue
    // window is hidden to the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // Watched from the first moment: a signal during start-up is handled once the event
    // loop runs, instead of killing the program before it could save.
    memoral::TerminationWatcher termination;
    memoral::SingleInstance guard;
    if (!guard.Acquire())
        return 0;

    memoral::InstallFontSubstitutes();
    memoral::InstallRussianTranslation(application);

    memoral::Program program(QApplication::arguments());

    QObject::connect(&guard, &memoral::SingleInstance::ActivationRequested, &application, [&] {
        memoral::TForm1* catalogue = program.Form1;
        if (!catalogue->isVisible())
            return;
        catalogue->raise();
        catalogue->activateWindow();
    });
    QObject::connect(&termination, &memoral::TerminationWatcher::TerminationRequested, &application,
        [&] { program.Shutdown(); });
    // The desktop session is ending: save as a close by the user would. The session
    // manager ends the program itself afterwards (a program must not quit here).
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, &application,
        [&](QSessionManager&) { program.Form1->SaveAtExit(); }, Qt::DirectConnection);

    return QApplication::exec();
}
