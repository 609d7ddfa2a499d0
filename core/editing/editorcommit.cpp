/*
 * Files what the question editor holds into the catalogue. EntryFromBoxes brings the raw texts to
 * their stored form, then AddEditedQuestion or ChangeEditedQuestion finds or makes the section
 * through TargetSection and puts the question at its end through Append. Neither of them asks
 * EntryComplete, so the caller has to do that first.
 */
#include "core/editing/editorcommit.h"

#include "core/editing/blanks.h"
#include "core/editing/memotext.h"
#include "core/editing/questioncommands.h"

#include <utility>

namespace memoral {

namespace {

// The section the entry goes to: the chosen one, or a new one under the root.
std::optional<Filed> TargetSection(QuestionBank& bank, const EditorEntry& entry)
{
    if (entry.Chosen >= 0) {
        if (entry.Chosen >= bank.SectionCount())
            return std::nullopt;
        // The question index 0 only holds the place until the caller stores the position Append
        // returns.
        return Filed { { entry.Chosen, 0 }, false };
    }
    TTheme section;
    section.Name = entry.Name;
    section.Root = 0;
    bank.Themes.push_back(std::move(section));
    return Filed { { bank.SectionCount() - 1, 0 }, true };
}

Position Append(QuestionBank& bank, int32_t section, const EditorEntry& entry, bool checked)
{
    TTheme& theme = bank.Themes[static_cast<std::size_t>(section)];
    theme.Tests.push_back(TTest { entry.Que, entry.Ans, 0, checked });
    // EnabledCount has to stay equal to the number of checked questions in the section.
    if (checked)
        ++theme.EnabledCount;
    return { section, theme.Size() - 1 };
}

} // namespace

EditorEntry EntryFromBoxes(
    int32_t chosen, std::string_view name, std::string_view que, std::string_view ans)
{
    return EditorEntry { chosen, TrimBlanks(name), StoredText(que), StoredText(ans) };
}

bool EntryComplete(const EditorEntry& entry)
{
    return !entry.Name.empty() && !entry.Que.empty() && !entry.Ans.empty();
}

std::optional<Filed> AddEditedQuestion(QuestionBank& bank, const EditorEntry& entry)
{
    std::optional<Filed> filed = TargetSection(bank, entry);
    if (filed)
        filed->At = Append(bank, filed->At.Section, entry, true);
    return filed;
}

std::optional<Edited> ChangeEditedQuestion(
    QuestionBank& bank, Position edited, const EditorEntry& entry)
{
    // Both checks come before any change, so a refusal leaves the catalogue untouched; after them
    // TargetSection cannot come back empty below.
    if (!IsQuestion(bank, edited) || entry.Chosen >= bank.SectionCount())
        return std::nullopt;
    TTest& question = bank.Themes[static_cast<std::size_t>(edited.Section)]
                          .Tests[static_cast<std::size_t>(edited.Question)];
    if (entry.Chosen == edited.Section) {
        // Both sides are in stored form, so an edit that only added outer blanks counts as no
        // change and keeps the score.
        if (question.Que == entry.Que && question.Ans == entry.Ans)
            return Edited { EditKind::Unchanged, { edited, false } };
        question.Que = entry.Que;
        question.Ans = entry.Ans;
        question.Sco = 0;
        return Edited { EditKind::Changed, { edited, false } };
    }
    // Read before TargetSection, whose push_back may reallocate Themes and leave `question`
    // dangling.
    const bool checked = question.Ena;
    std::optional<Filed> filed = TargetSection(bank, entry);
    filed->At = Append(bank, filed->At.Section, entry, checked);
    // Deleted last: the append went to another section, so the old indices still name the original
    // question.
    DeleteQuestion(bank, edited.Section, edited.Question);
    return Edited { EditKind::Moved, *filed };
}

} // namespace memoral
