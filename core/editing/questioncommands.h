#pragma once

#include "core/bank/position.h"
#include "core/bank/questionbank.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace memoral {

// The question commands of the list, on the catalogue alone; every one keeps EnabledCount
// equal to the number of checked questions. Positions that name no question change nothing.

// Whether the position names an existing question.
bool IsQuestion(const QuestionBank& bank, Position at);

// Removes one question; a checked one lowers its section's EnabledCount.
void DeleteQuestion(QuestionBank& bank, int32_t section, int32_t index);

// "Копия": appends a copy (same texts, score and check) at the end of the section. Returns
// the copy's index.
std::optional<int32_t> CopyQuestion(QuestionBank& bank, int32_t section, int32_t index);

// "Переместить вверх" / "Переместить вниз": swaps the question with its neighbour. Returns
// the question's new index, or nothing at the first (last) question.
std::optional<int32_t> MoveQuestionUp(QuestionBank& bank, int32_t section, int32_t index);
std::optional<int32_t> MoveQuestionDown(QuestionBank& bank, int32_t section, int32_t index);

// "Сбросить счет вопроса": the score becomes 0.
void ResetQuestionScore(QuestionBank& bank, Position at);

// A row's check box: the question's check becomes checked. Returns whether it changed.
bool SetQuestionChecked(QuestionBank& bank, Position at, bool checked);

// "Удалить" on the search hit in row: deletes its question, removes the row from hits and
// lowers by one the question index of every other hit of the same section behind it, so
// each row still names the question it shows. Returns whether a question was deleted.
bool DeleteHit(QuestionBank& bank, std::vector<Position>& hits, int32_t row);

// The hits' side of a delete: question `deleted` is gone and so is row `row`.
void AlignHitsAfterDelete(std::vector<Position>& hits, int32_t row, Position deleted);

} // namespace memoral
