#include "app/startupload.h"

#include "core/settings/learningsettings.h"
#include "core/settings/quizsettings.h"
#include "core/settings/settingsfile.h"
#include "core/system/programfolder.h"
#include "gui/catalogue/tform1.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"

#include <QCoreApplication>

namespace memoral {

void StartupLoad(TForm1& catalogue, TForm4& settingsDialog, const QuizSettings& settings,
    const QStringList& arguments)
{
    // 1. The settings file: into the dialog's controls and the window sizes.
    if (const std::optional<SettingsFile> file
        = ReadSettingsFile(ProgramFile(QStringLiteral("settings.ini")))) {
        settingsDialog.ApplySettingsFile(*file);
        catalogue.ApplySizes(*file);
    }
    // The learning settings beside it; a missing or damaged file gives the defaults.
    settingsDialog.ApplyLearningSettings(ReadLearningSettings(ProgramFolder()));
    // Once, when the program moved its files to the data folder at this start.
    if (const QString note = TakeProgramFolderNote(); !note.isEmpty()) {
        Dialogs().MessageBox(note, QCoreApplication::applicationName(), QMessageBox::Information,
            QMessageBox::Ok, QMessageBox::Ok);
    }

    // 2. The working question file. A file that cannot be read is reported, and the start
    // goes on with the empty catalogue, so the user still gets a window to work in.
    Guarded([&catalogue] { catalogue.LoadWorkingFile(); });

    // 3-4. The word "start" among the arguments (exactly so spelled; the first is the
    // program's own name) starts a quiz; with a quiz running and tray-on-start checked, the
    // catalogue window stays hidden in the tray.
    if (arguments.mid(1).contains(QStringLiteral("start"))) {
        if (catalogue.StartQuiz() && settings.Record.TrayOnStart) {
            catalogue.MinimiseToTray();
            return;
        }
    }

    // 5. Otherwise the catalogue window appears.
    catalogue.show();
}

} // namespace memoral
