#pragma once

#include "core/bank/questionbank.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <iosfwd>

namespace memoral::test {

// Small catalogues written in tests; names and texts are given in UTF-8.
TTest Question(const char* que, const char* ans, int32_t score = 0, bool checked = true);
TTheme Section(const char* name, int32_t root, std::initializer_list<TTest> questions = {});
// The section names of a catalogue, as Unicode.
QStringList Names(const Sections& sections);

} // namespace memoral::test

namespace memoral {
// Readable failure messages of GoogleTest.
void PrintTo(const TTest& question, std::ostream* out);
void PrintTo(const TTheme& section, std::ostream* out);
} // namespace memoral
