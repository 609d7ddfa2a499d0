#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"

#include <cstdint>
#include <optional>
#include <string>

namespace memoral {

// What the question editor commits: the section chosen from its list (its index, -1 for a
// name typed that was not chosen), that name and the two texts, each as it is stored.
struct EditorEntry
{
    int32_t Chosen = -1;
    std::string Name;
    std::string Que;
    std::string Ans;
};

// A text box of the editor as the commit reads it.
struct BoxEntry
{
    std::string_view Text; // as the box holds it, line breaks CR LF
    // The editor knows the text to be enciphered: it was enciphered there, or opened so.
    bool Enciphered = false;
    // The stored text the box was filled with, when it was (a change of a question).
    std::optional<std::string_view> Opened;
};

// The text a commit stores of a box (StoredBoxText). A box that stores as its opened text
// shown in it would gives that stored text back, its line breaks (an LF or a CR alone) as
// they were: an unchanged edit changes nothing, so the score stays.
std::string StoredEntryText(const BoxEntry& box);

// The entry's texts as the editor stores them, from the boxes' and the field's raw texts:
// the name trimmed of blanks, the texts through StoredEntryText.
EditorEntry EntryFromBoxes(int32_t chosen, std::string_view name, BoxEntry que, BoxEntry ans);

// Whether the commit may go on: name, question and answer all hold something.
bool EntryComplete(const EditorEntry& entry);
// The refusal of an incomplete entry (UTF-8): "Введены не все данные!" and a second line
// that names the empty fields by their labels.
std::string IncompleteEntryMessage(const EditorEntry& entry);

// Where the commit filed the question.
struct Filed
{
    Position At; // the question, in its section
    bool NewSection = false; // the section was made for it, last under the root
};

// A new question (score 0, checked) at the end of the chosen section, or of a new section
// made for the typed name (appended as the root's last child; the name is not compared
// with the others). Nothing when the chosen index names no section.
std::optional<Filed> AddEditedQuestion(Catalogue& catalogue, const EditorEntry& entry);

// A change of the question at `edited`.
enum class EditKind
{
    Unchanged, // the same section and the same texts: nothing changed
    Changed, // the texts changed in place; the score became 0, the check stayed
    Moved, // it left its section for the end of another (score 0, the same check)
};
struct Edited
{
    EditKind Kind = EditKind::Unchanged;
    Filed Now; // where the question stands now (for Moved, in the other section)
};
// Nothing when `edited` names no question or the chosen index no section.
std::optional<Edited> ChangeEditedQuestion(
    Catalogue& catalogue, Position edited, const EditorEntry& entry);

} // namespace memoral
