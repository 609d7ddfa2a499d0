#include "app/program.h"
#include "app/singleinstance.h"
#include "app/termination.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tf5cs.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <memory>

namespace {

// The guard could not be had: said on the terminal (for a start from one) and in a box,
// which an ending signal closes.
int Refused(const QString& why, QApplication& application, memoral::TerminationWatcher& termination)
{
    std::fprintf(stderr, "memoral: %s\n", why.toLocal8Bit().constData());
    memoral::InstallFontSubstitutes();
    memoral::InstallRussianTranslation(application);
    std::unique_ptr<memoral::ModalCloser> closer;
    QObject::connect(
        &termination, &memoral::TerminationWatcher::TerminationRequested, &application, [&closer] {
            if (!closer)
                closer = std::make_unique<memoral::ModalCloser>();
        });
    memoral::ShowError(why);
    return 1;
}

} // namespace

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
    if (!guard.Acquire()) {
        if (!guard.Refusal().isEmpty())
            return Refused(guard.Refusal(), application, termination);
        return 0;
    }

    memoral::InstallFontSubstitutes();
    memoral::InstallRussianTranslation(application);

    // A request to end that comes while the windows are still being created (a start-up
    // message box runs its own event loop) closes that box and ends the program, with the
    // usual saves, as soon as the start-up is complete.
    std::unique_ptr<memoral::Program> program;
    std::unique_ptr<memoral::ModalCloser> closer;
    bool endRequested = false;
    QObject::connect(
        &termination, &memoral::TerminationWatcher::TerminationRequested, &application, [&] {
            if (program) {
                program->Shutdown();
                return;
            }
            endRequested = true;
            if (!closer)
                closer = std::make_unique<memoral::ModalCloser>();
        });

    program = std::make_unique<memoral::Program>(QApplication::arguments());
    closer.reset();
    // The main window is closed already, so the event loop would never end by itself.
    if (endRequested && program->Shutdown())
        return 0;
    // The run ends with the invisible main window.
    QObject::connect(
        program->F5CS, &memoral::TF5CS::RunEnded, &application, [] { QCoreApplication::exit(0); });

    program->ListenToLaterCopies(guard);
    // The desktop session is ending: save as a close by the user would. The session
    // manager ends the program itself afterwards (a program must not quit here).
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, &application,
        [&](QSessionManager&) { program->SaveAtExit(); }, Qt::DirectConnection);

    return QApplication::exec();
}
