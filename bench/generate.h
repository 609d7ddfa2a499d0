#pragma once

#include "core/bank/questionbank.h"

namespace memoral::bench {

// A realistic catalogue: Cyrillic questions of 30-120 characters, answers of 5-60, some
// with line breaks, spread over the given number of sections (a tree of random depth).
Sections MakeCatalogue(int questions, int sections);
// A few hundred sections at most, one for about every 30 questions.
Sections MakeCatalogue(int questions);
// One section holding the given number of questions.
TTheme MakeSection(int questions);

} // namespace memoral::bench
