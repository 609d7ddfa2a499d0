#pragma once

#include <QString>
#include <QStringList>

namespace memoral {

// The folder that holds "questions.qls", "questions.saq" and "settings.ini": the
// executable's folder, or the user's data folder for this program when the program is
// installed (its executable sits beside an installed desktop entry), or its folder cannot
// be written, or other users can write it too (they could put a catalogue of theirs there,
// or a link where a file is not made yet; a sticky bit keeps them from neither). Chosen
// once, on the first call; see UseProgramFolderFor.
QString ProgramFolder();
// The choice itself, for an executable's folder and the user's data folder.
QString ProgramFolderFor(const QString& exeFolder, const QString& dataFolder);
bool IsInstalledExecutableFolder(const QString& exeFolder);
// Whether users other than this one can add or replace files in the folder.
bool IsFolderOpenToOthers(const QString& folder);
// Full name of a file in the program folder.
QString ProgramFile(const QString& name);
// Tests run in a temporary folder; an empty folder restores the normal choice.
void SetProgramFolder(const QString& folder);

// Makes the choice for these folders and keeps it, as the first ProgramFolder() does for
// the executable's and the data folder. When the data folder is chosen, the files are
// carried over from the executable's folder (CarryFilesOver) and what was done waits in
// TakeProgramFolderNote. Returns the folder chosen.
QString UseProgramFolderFor(const QString& exeFolder, const QString& dataFolder);

// What CarryFilesOver did.
struct CarriedFiles
{
    QStringList copied; // names, in the order tried
    QStringList failures; // one readable Russian sentence each
    bool Any() const { return !copied.isEmpty() || !failures.isEmpty(); }
};

// The program moved to dataFolder while the user's files may still be beside the
// executable: when dataFolder holds no "questions.qls" yet and exeFolder does, copies
// "questions.qls", "questions.saq" and "settings.ini" from exeFolder, each only where
// dataFolder lacks it. The files in exeFolder are never changed.
CarriedFiles CarryFilesOver(const QString& exeFolder, const QString& dataFolder);

// The message that says where the program now keeps its files and what was copied (and,
// where other users can write the executable's folder, why); empty when nothing was carried
// over.
QString CarriedFilesMessage(const QString& exeFolder, const QString& dataFolder,
    const CarriedFiles& carried, bool exeFolderOpenToOthers = false);

// The message of the folder choice that the user must read once at start-up, or empty;
// taking it clears it.
QString TakeProgramFolderNote();

} // namespace memoral
