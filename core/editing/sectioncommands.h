#pragma once

#include "core/bank/catalogue.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace memoral {

// The section commands of the tree's context menu, on the catalogue alone (which keeps the
// parents and the counts). The window keeps the tree nodes and the editor's section list in
// step with what these return.

// "Добавить": a new empty section named by the trimmed text becomes the last child of parent.
// It takes the index right behind the parent's run (the end of the catalogue under the root);
// every Root that pointed at that index or behind it goes up by one. Returns the new index,
// or nothing when the text is blank.
std::optional<int32_t> AddSection(Catalogue& catalogue, int32_t parent, std::string_view text);

// "Переименовать": the section takes the trimmed text as its name (blanks only give an empty
// name). Nothing for the root, for an empty text or a section that does not exist; returns
// whether the name was set.
bool RenameSection(Catalogue& catalogue, int32_t section, std::string_view text);

// Whether "Удалить" must ask first: the section holds questions or has subsections.
bool DeleteNeedsConfirmation(const Catalogue& catalogue, int32_t section);
// "Удалить": removes the section with its whole run and all their questions. Nothing for
// the root. Returns the number of sections removed.
int32_t DeleteSection(Catalogue& catalogue, int32_t section);

// "Сбросить счет темы": every score of the section's own questions becomes 0.
void ResetSectionScores(Catalogue& catalogue, int32_t section);

// "Отметить все / Снять все": unchecks all when all are checked (or there are none),
// otherwise checks all; the section's own questions only.
void ToggleSectionChecks(Catalogue& catalogue, int32_t section);

} // namespace memoral
