#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace memoral {

// The question commands of the list, on the catalogue alone (which keeps EnabledCount
// equal to the number of checked questions). Positions that name no question change
// nothing. Deleting a question, resetting its score and ticking it are the catalogue's own
// operations (DeleteQuestion, SetScore, SetChecked).

// "Копия": appends a copy (same texts, score and check) at the end of the section. Returns
// the copy's index.
std::optional<int32_t> CopyQuestion(Catalogue& catalogue, int32_t section, int32_t index);

// "Переместить вверх" / "Переместить вниз": swaps the question with its neighbour. Returns
// the question's new index, or nothing at the first (last) question.
std::optional<int32_t> MoveQuestionUp(Catalogue& catalogue, int32_t section, int32_t index);
std::optional<int32_t> MoveQuestionDown(Catalogue& catalogue, int32_t section, int32_t index);

// "Удалить" on the search hit in row: deletes its question, removes the row from hits and
// lowers by one the question index of every other hit of the same section behind it, so
// each row still names the question it shows. Returns whether a question was deleted.
bool DeleteHit(Catalogue& catalogue, std::vector<Position>& hits, int32_t row);

// The hits' side of a delete: question `deleted` is gone and so is row `row`.
void AlignHitsAfterDelete(std::vector<Position>& hits, int32_t row, Position deleted);

} // namespace memoral
