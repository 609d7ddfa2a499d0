/*
 * Carries out the list's question commands by handing each change to the catalogue and reporting
 * the resulting index or success. Deleting through a search hit runs in two stages, the catalogue
 * first and the hit list second, so a refused delete leaves the hits untouched.
 */
#include "core/editing/questioncommands.h"

#include <utility>

namespace memoral {

std::optional<int32_t> CopyQuestion(Catalogue& catalogue, int32_t section, int32_t index)
{
    if (!catalogue.IsQuestion({ section, index }))
        return std::nullopt;
    // Taken before the append can move the questions.
    TTest copy = catalogue.Themes()[static_cast<size_t>(section)].Tests[static_cast<size_t>(index)];
    return catalogue.AppendQuestion(section, std::move(copy));
}

std::optional<int32_t> MoveQuestionUp(Catalogue& catalogue, int32_t section, int32_t index)
{
    if (index <= 0 || !catalogue.SwapQuestions(section, index - 1, index))
        return std::nullopt;
    return index - 1;
}

std::optional<int32_t> MoveQuestionDown(Catalogue& catalogue, int32_t section, int32_t index)
{
    // At the last question index + 1 names nothing, and SwapQuestions refuses the pair.
    if (index < 0 || !catalogue.SwapQuestions(section, index, index + 1))
        return std::nullopt;
    return index + 1;
}

void AlignHitsAfterDelete(std::vector<Position>& hits, int32_t row, Position deleted)
{
    if (row >= 0 && row < static_cast<int32_t>(hits.size())) {
        hits.erase(hits.begin() + row);
    }
    for (Position& hit : hits) {
        // Deleting question 2 turns a hit on 3 into 2 and leaves a hit on 0 alone.
        if (hit.Section == deleted.Section && hit.Question > deleted.Question) {
            --hit.Question;
        }
    }
}

bool DeleteHit(Catalogue& catalogue, std::vector<Position>& hits, int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(hits.size())) {
        return false;
    }
    // Copied, because the later erase shifts another hit into this slot.
    const Position at = hits[static_cast<size_t>(row)];
    if (!catalogue.DeleteQuestion(at)) {
        return false;
    }
    AlignHitsAfterDelete(hits, row, at);
    return true;
}

} // namespace memoral
