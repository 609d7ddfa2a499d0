#pragma once

#include <QString>

namespace memoral {

// The folder that holds "questions.qls", "questions.saq" and "settings.ini": the
// executable's folder, or the user's data folder for this program when the program is
// installed (its executable sits beside an installed desktop entry) or its folder cannot
// be written.
QString ProgramFolder();
// The choice itself, for an executable's folder and the user's data folder.
QString ProgramFolderFor(const QString& exeFolder, const QString& dataFolder);
bool IsInstalledExecutableFolder(const QString& exeFolder);
// Full name of a file in the program folder.
QString ProgramFile(const QString& name);
// Tests run in a temporary folder; an empty folder restores the normal choice.
void SetProgramFolder(const QString& folder);

} // namespace memoral
