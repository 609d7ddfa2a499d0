#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/questionfile.h"

#include <QString>
#include <functional>

namespace memoral {

// Full name of the working question file, "questions.qls" in the program folder.
QString WorkingFilePath();
// Full name of the spare copy, "questions.saq" in the program folder.
QString SpareCopyPath();

// Reads the working file into the catalogue at start-up. Returns false when there is no
// file (the catalogue is left as it is). A file that cannot be read, whatever the reason,
// is first moved aside so that no later save can write over it, and the error that stops
// the read then names the kept file; the catalogue is left as it is.
// The reader is LoadBankFile; tests hand in one that fails in other ways.
using BankFileReader = std::function<void(const QString& path, Sections& loadBuffer)>;
bool LoadWorkingFile(Catalogue& catalogue, const BankFileReader& read = LoadBankFile);

// Moves an unreadable file out of the way ("x.bad", then "x.bad2" …); returns the name it
// now has, or an empty string when it could not be moved.
QString KeepUnreadableFile(const QString& path);

} // namespace memoral
