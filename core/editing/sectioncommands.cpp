/*
 * Applies the section commands to the catalogue, preparing names and checking indices before it
 * hands the change over. Deletion and its confirmation measure the section's run of consecutive
 * entries with SectionRunLength, while scores and checks concern one section alone.
 */
#include "core/editing/sectioncommands.h"

#include "core/editing/blanks.h"
#include "core/editing/sectionmoves.h"

namespace memoral {

std::optional<int32_t> AddSection(Catalogue& catalogue, int32_t parent, std::string_view text)
{
    std::string name = TrimBlanks(text);
    if (name.empty()) {
        return std::nullopt;
    }
    return catalogue.InsertSection(parent, std::move(name));
}

bool RenameSection(Catalogue& catalogue, int32_t section, std::string_view text)
{
    // Tested before trimming, unlike in AddSection, so a text of blanks gets through.
    if (text.empty()) {
        return false;
    }
    return catalogue.RenameSection(section, TrimBlanks(text));
}

bool DeleteNeedsConfirmation(const Catalogue& catalogue, int32_t section)
{
    if (!catalogue.IsSection(section)) {
        return false;
    }
    return catalogue.Themes()[static_cast<size_t>(section)].Size() > 0
        || SectionRunLength(catalogue.Themes(), section) > 1;
}

int32_t DeleteSection(Catalogue& catalogue, int32_t section)
{
    if (section <= 0 || !catalogue.IsSection(section)) {
        return 0;
    }
    // Measured before the delete, since afterwards the index names another section or none.
    const int32_t run = SectionRunLength(catalogue.Themes(), section);
    catalogue.DeleteSections(section, run);
    return run;
}

void ResetSectionScores(Catalogue& catalogue, int32_t section)
{
    catalogue.SetSectionScores(section, 0);
}

void ToggleSectionChecks(Catalogue& catalogue, int32_t section)
{
    if (!catalogue.IsSection(section)) {
        return;
    }
    const TTheme& theme = catalogue.Themes()[static_cast<size_t>(section)];
    // With 2 of 3 checked the counts differ and all get checked; with no questions 0 equals 0,
    // which passes false.
    catalogue.SetSectionChecks(section, theme.EnabledCount != theme.Size());
}

} // namespace memoral
