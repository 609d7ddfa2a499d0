/*
 * Edits the questions of a bank in place and keeps a list of search hits in step with deletions.
 * The commands validate a position through IsQuestion before touching anything, so a bad one
 * leaves the bank as it was. Each section carries a counter of its checked questions, which has to
 * change together with the question list or the check. Deleting through a hit changes the bank
 * first and then renumbers the remaining hits.
 */
#include "core/editing/questioncommands.h"

#include <utility>

namespace memoral {

namespace {

TTheme* SectionOf(QuestionBank& bank, int32_t section)
{
    if (section < 0 || section >= bank.SectionCount()) {
        return nullptr;
    }
    return &bank.Themes[static_cast<size_t>(section)];
}

// The pointer leads into the section's vector, so an erase or a push_back there can invalidate it.
// Callers finish with it before they change the list.
TTest* QuestionAt(QuestionBank& bank, Position at)
{
    if (!IsQuestion(bank, at)) {
        return nullptr;
    }
    return &bank.Themes[static_cast<size_t>(at.Section)].Tests[static_cast<size_t>(at.Question)];
}

} // namespace

bool IsQuestion(const QuestionBank& bank, Position at)
{
    // The section is checked before it is used as an index; the short circuit keeps a bad section
    // from reaching Themes.
    return at.Section >= 0 && at.Section < bank.SectionCount() && at.Question >= 0
        && at.Question < bank.Themes[static_cast<size_t>(at.Section)].Size();
}

void DeleteQuestion(QuestionBank& bank, int32_t section, int32_t index)
{
    const TTest* question = QuestionAt(bank, { section, index });
    if (question == nullptr) {
        return;
    }
    // SectionOf can be dereferenced unchecked because QuestionAt has already proved that the
    // section exists.
    TTheme& theme = *SectionOf(bank, section);
    // The check is read before the erase, after which question no longer points at the deleted
    // one.
    if (question->Ena) {
        --theme.EnabledCount;
    }
    theme.Tests.erase(theme.Tests.begin() + index);
}

std::optional<int32_t> CopyQuestion(QuestionBank& bank, int32_t section, int32_t index)
{
    const TTest* question = QuestionAt(bank, { section, index });
    if (question == nullptr) {
        return std::nullopt;
    }
    TTheme& theme = *SectionOf(bank, section);
    TTest copy = *question; // taken before the push can move the questions
    if (copy.Ena) {
        ++theme.EnabledCount;
    }
    theme.Tests.push_back(std::move(copy));
    return theme.Size() - 1;
}

std::optional<int32_t> MoveQuestionUp(QuestionBank& bank, int32_t section, int32_t index)
{
    // Index 0 has no neighbour above. The swap leaves the counter alone, since the same questions
    // stay in the section.
    if (index <= 0 || QuestionAt(bank, { section, index }) == nullptr) {
        return std::nullopt;
    }
    auto& tests = SectionOf(bank, section)->Tests;
    std::swap(tests[static_cast<size_t>(index - 1)], tests[static_cast<size_t>(index)]);
    return index - 1;
}

std::optional<int32_t> MoveQuestionDown(QuestionBank& bank, int32_t section, int32_t index)
{
    // Finding a question at index + 1 also proves that index is below the size. The test for a
    // negative index is still needed: -1 would look up question 0 and pass.
    if (QuestionAt(bank, { section, index + 1 }) == nullptr || index < 0) {
        return std::nullopt;
    }
    auto& tests = SectionOf(bank, section)->Tests;
    std::swap(tests[static_cast<size_t>(index)], tests[static_cast<size_t>(index + 1)]);
    return index + 1;
}

void ResetQuestionScore(QuestionBank& bank, Position at)
{
    if (TTest* question = QuestionAt(bank, at)) {
        question->Sco = 0;
    }
}

bool SetQuestionChecked(QuestionBank& bank, Position at, bool checked)
{
    TTest* question = QuestionAt(bank, at);
    // An unchanged check has to stop here, or the counter would move without the check moving.
    if (question == nullptr || question->Ena == checked) {
        return false;
    }
    SectionOf(bank, at.Section)->EnabledCount += checked ? 1 : -1;
    question->Ena = checked;
    return true;
}

// Hits may stand in any order, so all are examined. Deleting question 1 of a section turns its
// hits 0, 2, 3 into 0, 1, 2. A row outside the list removes no hit, but the renumbering still
// takes place.
void AlignHitsAfterDelete(std::vector<Position>& hits, int32_t row, Position deleted)
{
    if (row >= 0 && row < static_cast<int32_t>(hits.size())) {
        hits.erase(hits.begin() + row);
    }
    for (Position& hit : hits) {
        if (hit.Section == deleted.Section && hit.Question > deleted.Question) {
            --hit.Question;
        }
    }
}

bool DeleteHit(QuestionBank& bank, std::vector<Position>& hits, int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(hits.size())) {
        return false;
    }
    const Position at = hits[static_cast<size_t>(row)];
    // A row that no longer names a question leaves both the bank and the hits untouched.
    if (!IsQuestion(bank, at)) {
        return false;
    }
    DeleteQuestion(bank, at.Section, at.Question);
    AlignHitsAfterDelete(hits, row, at);
    return true;
}

} // namespace memoral
