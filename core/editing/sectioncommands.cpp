/*
 * Checks the section index and, where there is one, the text, then edits the flat section list of
 * a QuestionBank; a refused request leaves the bank as it was. Subsections follow their section as
 * one block, so adding and deleting measure that block with SectionRunLength, while renaming,
 * scores and checks touch a single entry.
 */
#include "core/editing/sectioncommands.h"

#include "core/editing/blanks.h"
#include "core/editing/sectionmoves.h"

namespace memoral {

namespace {

bool Exists(const QuestionBank& bank, int32_t section)
{
    return section >= 0 && section < bank.SectionCount();
}

} // namespace

std::optional<int32_t> AddSection(QuestionBank& bank, int32_t parent, std::string_view text)
{
    std::string name = TrimBlanks(text);
    if (name.empty() || !Exists(bank, parent)) {
        return std::nullopt;
    }
    // The new node is the parent's last child, so in depth-first order it follows the
    // parent's run.
    const int32_t place = parent + SectionRunLength(bank.Themes, parent);
    TTheme section;
    section.Name = std::move(name);
    section.Root = parent;
    // The place had to be computed before this: under a parent whose run reaches the end, the
    // appended entry would already count as part of the run.
    bank.Themes.push_back(std::move(section));
    const int32_t last = bank.SectionCount() - 1;
    if (place != last) {
        // Also raises each Root that named an entry at place or behind it; parent lies before
        // place and keeps its index.
        MoveSections(bank.Themes, last, place, parent, 1);
    }
    return place;
}

bool RenameSection(QuestionBank& bank, int32_t section, std::string_view text)
{
    if (section <= 0 || !Exists(bank, section) || text.empty()) {
        return false;
    }
    bank.Themes[static_cast<size_t>(section)].Name = TrimBlanks(text);
    return true;
}

bool DeleteNeedsConfirmation(const QuestionBank& bank, int32_t section)
{
    if (!Exists(bank, section)) {
        return false;
    }
    return bank.Themes[static_cast<size_t>(section)].Size() > 0
        || SectionRunLength(bank.Themes, section) > 1;
}

int32_t DeleteSection(QuestionBank& bank, int32_t section)
{
    if (section <= 0 || !Exists(bank, section)) {
        return 0;
    }
    const int32_t run = SectionRunLength(bank.Themes, section);
    bank.DeleteSections(section, run);
    return run;
}

void ResetSectionScores(QuestionBank& bank, int32_t section)
{
    if (!Exists(bank, section)) {
        return;
    }
    for (TTest& question : bank.Themes[static_cast<size_t>(section)].Tests) {
        question.Sco = 0;
    }
}

void ToggleSectionChecks(QuestionBank& bank, int32_t section)
{
    if (!Exists(bank, section)) {
        return;
    }
    TTheme& theme = bank.Themes[static_cast<size_t>(section)];
    const bool check = theme.EnabledCount != theme.Size();
    for (TTest& question : theme.Tests) {
        question.Ena = check;
    }
    // The count must follow the flags just written, because the next toggle decides by it alone.
    theme.EnabledCount = check ? theme.Size() : 0;
}

} // namespace memoral
