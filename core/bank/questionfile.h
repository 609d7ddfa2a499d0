#pragma once

#include "core/bank/questionbank.h"

#include <QString>

namespace memoral {

// Writes the sections as a question file (XML, windows-1251). Does nothing when there is
// no section. The file is replaced in one committed write; a failure (a folder that does
// not exist among them) throws Error and leaves the old file whole.
void SaveBank(const Sections& sections, const QString& path);

// The largest question file read. A catalogue of 100 000 questions takes 15 MiB, so this
// leaves room for catalogues far beyond any real one. The program's own files are read in
// blocks into the catalogue (about 1.4 times the file); any other file takes about 4.5 times
// the file in memory (its bytes, their UTF-8 form in libxml2, the catalogue): some 1.2 GB at
// this size. Anything larger is no catalogue and is refused before it is read.
constexpr qint64 MaxQuestionFileSize = qint64(256) * 1024 * 1024;

// Reads a question file into loadBuffer. Does nothing when no file exists at path.
// Throws Error with a readable message on any malformed file, a file larger than
// MaxQuestionFileSize, and a path that is not a file (a folder, a loop of links); loadBuffer is
// then unspecified and must not be used.
void LoadBankFile(const QString& path, Sections& loadBuffer);

} // namespace memoral
