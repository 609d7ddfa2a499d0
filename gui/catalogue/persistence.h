#pragma once

#include "core/bank/questionbank.h"

#include <QString>

namespace memoral {

class Program;
class TForm1;

// Reads "questions.qls" of the program folder into the catalogue at start-up and builds
// the tree. Nothing is written and the list is not filled.
void LoadWorkingFile(TForm1& form);

// Full name of the working question file.
QString WorkingFilePath();

} // namespace memoral
