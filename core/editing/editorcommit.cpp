/*
 * Turns what the question editor's boxes hold into stored texts and files them in the catalogue.
 * EntryFromBoxes builds the entry, EntryComplete and IncompleteEntryMessage decide on and word a
 * refusal, and AddEditedQuestion or ChangeEditedQuestion then commits it. Neither of these two
 * calls EntryComplete, so the caller has to check first. Both find the section through
 * TargetSection and append through one helper, which is why an added or moved question lands at
 * the section's end with score 0.
 */
#include "core/editing/editorcommit.h"

#include "core/editing/blanks.h"
#include "core/editing/memotext.h"
#include "core/protect/cipher.h"

#include <utility>
#include <vector>

namespace memoral {

namespace {

// The section the entry goes to: the chosen one, or a new one, the root's last child.
std::optional<Filed> TargetSection(Catalogue& catalogue, const EditorEntry& entry)
{
    if (entry.Chosen >= 0) {
        if (entry.Chosen >= catalogue.SectionCount())
            return std::nullopt;
        // Question 0 is only a placeholder here and below; the callers overwrite the position with
        // the one Append returns.
        return Filed { { entry.Chosen, 0 }, false };
    }
    const std::optional<int32_t> made = catalogue.InsertSection(0, entry.Name);
    return Filed { { *made, 0 }, true };
}

// The section must exist, as the result is dereferenced; TargetSection has just checked or made
// it.
Position Append(Catalogue& catalogue, int32_t section, const EditorEntry& entry, bool checked)
{
    return { section,
        *catalogue.AppendQuestion(section, TTest { entry.Que, entry.Ans, 0, checked }) };
}

} // namespace

std::string StoredEntryText(const BoxEntry& box)
{
    std::string stored = StoredBoxText(box.Text, box.Enciphered);
    if (box.Opened) {
        // How the opened text would be stored had the user left it as the box showed it.
        const bool openedEnciphered = IsEnciphered(*box.Opened);
        // Stored forms are compared, so blanks typed around the text don't count as a change.
        // Opened as "one\ntwo" and read back as "one\r\ntwo\r\n", both sides give "one\r\ntwo",
        // and the text with its lone LF is returned.
        if (stored == StoredBoxText(ExpandLineBreaks(*box.Opened), openedEnciphered))
            return StoredBoxText(*box.Opened, openedEnciphered);
    }
    return stored;
}

EditorEntry EntryFromBoxes(int32_t chosen, std::string_view name, BoxEntry que, BoxEntry ans)
{
    return EditorEntry { chosen, TrimBlanks(name), StoredEntryText(que), StoredEntryText(ans) };
}

bool EntryComplete(const EditorEntry& entry)
{
    // The name is required even when a section was chosen by its index.
    return !entry.Name.empty() && !entry.Que.empty() && !entry.Ans.empty();
}

std::string IncompleteEntryMessage(const EditorEntry& entry)
{
    std::vector<std::string> empty;
    if (entry.Name.empty())
        empty.emplace_back("«Раздел назначения»");
    if (entry.Que.empty())
        empty.emplace_back("«Вопрос»");
    if (entry.Ans.empty())
        empty.emplace_back("«Ответ»");
    std::string message = "Введены не все данные!";
    if (empty.empty())
        return message;
    if (empty.size() == 1)
        return message + "\nНе заполнено поле " + empty.front() + ".";
    message += "\nНе заполнены поля ";
    for (std::size_t i = 0; i < empty.size(); ++i) {
        // With three fields, i = 1 puts a comma and i = 2, the last, puts " и "; with two, only "
        // и " appears.
        if (i > 0)
            message += i + 1 == empty.size() ? " и " : ", ";
        message += empty[i];
    }
    return message + ".";
}

std::optional<Filed> AddEditedQuestion(Catalogue& catalogue, const EditorEntry& entry)
{
    std::optional<Filed> filed = TargetSection(catalogue, entry);
    if (filed)
        filed->At = Append(catalogue, filed->At.Section, entry, true);
    return filed;
}

std::optional<Edited> ChangeEditedQuestion(
    Catalogue& catalogue, Position edited, const EditorEntry& entry)
{
    // Checked before anything is touched. A Chosen of -1 passes, and any other index left is
    // valid, so TargetSection below can't come back empty.
    if (!catalogue.IsQuestion(edited) || entry.Chosen >= catalogue.SectionCount())
        return std::nullopt;
    const TTest& question = catalogue.Themes()[static_cast<std::size_t>(edited.Section)]
                                .Tests[static_cast<std::size_t>(edited.Question)];
    // A typed name has Chosen -1 and never matches, so it moves the question to a new section even
    // if it repeats the present section's name.
    if (entry.Chosen == edited.Section) {
        if (question.Que == entry.Que && question.Ans == entry.Ans)
            return Edited { EditKind::Unchanged, { edited, false } };
        catalogue.SetQuestion(edited, TTest { entry.Que, entry.Ans, 0, question.Ena });
        return Edited { EditKind::Changed, { edited, false } };
    }
    // Copied now, because adding a section or a question may reallocate the vectors that the
    // reference points into.
    const bool checked = question.Ena;
    std::optional<Filed> filed = TargetSection(catalogue, entry);
    filed->At = Append(catalogue, filed->At.Section, entry, checked);
    // Deleted last, and from a different section, so the position just returned stays right:
    // moving { 1, 0 } to section 2 gives { 2, 1 } before and after this line.
    catalogue.DeleteQuestion(edited);
    return Edited { EditKind::Moved, *filed };
}

} // namespace memoral
