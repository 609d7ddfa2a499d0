#pragma once

#include <QString>

namespace memoral {

// The folder that holds "questions.qls", "questions.saq" and "settings.ini": the
// executable's folder, or the user's data folder for this program when the executable's
// folder cannot be written (an installation for the whole system).
QString ProgramFolder();
// Full name of a file in the program folder.
QString ProgramFile(const QString& name);
// Tests run in a temporary folder; an empty folder restores the normal choice.
void SetProgramFolder(const QString& folder);

} // namespace memoral
