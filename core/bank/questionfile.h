#pragma once

#include "core/bank/questionbank.h"

#include <QString>

namespace memoral {

// Writes the sections as a question file (XML, windows-1251). Does nothing when there is
// no section. The file is replaced in one committed write; a failure (a folder that does
// not exist among them) throws Error and leaves the old file whole.
void SaveBank(const Sections& sections, const QString& path);

// The largest question file read by libxml2: any file the fast path declines. A catalogue of 100
// 000 questions takes 15 MiB, so this leaves room for catalogues far beyond any real one; such a
// file takes about 4.5 times its size in memory (its bytes, their UTF-8 form in libxml2, the
// catalogue): some 1.2 GB at this size. A larger file in any other form is no catalogue and is
// refused after its first block.
//
// A file the fast path reads (the format's own elements and attributes, as the program or
// another writer spells them) is read in blocks into the catalogue (about 1.4 times the
// file), so whatever catalogue the program held and wrote, it reads back: only a file larger
// than all the memory the program can have (MemoryForTheProgram) is refused, before a byte
// of it is read, since no catalogue of that size ever fitted.
constexpr qint64 MaxQuestionFileSize = qint64(256) * 1024 * 1024;

// Reads a question file into loadBuffer. Does nothing when no file exists at path.
// Throws Error with a readable message on any malformed file, a file too large (see
// MaxQuestionFileSize), and a path that is not a file (a folder, a loop of links); loadBuffer
// is then unspecified and must not be used.
void LoadBankFile(const QString& path, Sections& loadBuffer);

} // namespace memoral
