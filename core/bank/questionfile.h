#pragma once

#include "core/bank/questionbank.h"

#include <QString>

namespace memoral {

// Writes the sections as a question file (XML, windows-1251). Does nothing when the
// folder of path does not exist or there is no section. The file is replaced in one
// committed write; a failure throws Error and leaves the old file whole.
void SaveBank(const Sections& sections, const QString& path);

// Reads a question file into loadBuffer. Does nothing when no file exists at path.
// Throws Error with a readable message on any malformed file; loadBuffer is then
// unspecified and must not be used.
void LoadBankFile(const QString& path, Sections& loadBuffer);

} // namespace memoral
