#pragma once

#include <QStringList>

namespace memoral {

struct QuizSettings;
class TForm1;
class TForm4;

// Runs once at start, right after the settings dialog is created: reads the settings file
// into the dialog (and so into the settings in force) and the window sizes, loads the working
// question file, and either starts a quiz (the word "start") or shows the catalogue window.
// Only the windows created so far (up to the settings dialog) are touched.
void StartupLoad(TForm1& catalogue, TForm4& settingsDialog, const QuizSettings& settings,
    const QStringList& arguments);

} // namespace memoral
