#pragma once

#include "core/bank/questionbank.h"
#include "core/history/historystore.h"
#include "core/quiz/activehours.h"

#include <QDateTime>
#include <cstdint>

namespace memoral::test {

// A catalogue to learn: sections of made-up questions, all checked.
Sections LearningCatalogue(int sections, int questionsPerSection);

struct SimulatedUse
{
    int64_t Showings = 0;
    int64_t Outcomes[OutcomeCount + 1] = {};
};

// Use of "по интервалам" from start until end on a fake clock: within the active hours a
// question pops up when the spread period says so, chosen by its memory, and a simulated
// user recalls it with the model's probability (some questions harder than others),
// sometimes with a typo, sometimes skipping or closing it. Every outcome is recorded.
SimulatedUse SimulateUse(HistoryStore& store, const Sections& catalogue, const QDateTime& start,
    const QDateTime& end, const ActiveHours& hours, uint32_t seed);

} // namespace memoral::test
