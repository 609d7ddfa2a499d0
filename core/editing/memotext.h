#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace memoral {

// The texts of the editor's and the viewer's boxes, as a Windows memo holds them: a line
// break is CR LF, and every index counts it as two characters.

// The text with every line break as CR LF: a CR before every LF that has none in front of
// it, and an LF after every CR that has none behind it. (A CR before every LF whatsoever
// would give CR CR LF to a text typed in the editor each time it is opened again, which a
// box shows as an extra empty line.) A stored text keeps its own line breaks: the editor
// gives back the stored text of a box the user left as it was (StoredBoxText).
std::string ExpandLineBreaks(std::string_view text);

// A text as the import stores it: without leading and trailing blanks (code 32 and below),
// except that a text that passes the integrity test once some of its first blanks are gone
// keeps as many of them as it needs, so an enciphered text beginning with a blank still
// deciphers to the same text.
std::string StoredText(std::string_view text);

// What a commit of the editor stores of a box's text: without leading and trailing blanks.
// Only a text the editor knows to be enciphered (enciphered in it, or opened enciphered)
// keeps the first blanks it needs as StoredText keeps them: a plain text typed with a
// blank in front never does, even where the rest passes the integrity test by chance.
std::string StoredBoxText(std::string_view text, bool enciphered);

struct MemoSelection
{
    int32_t Start = 0;
    int32_t Length = 0;

    friend bool operator==(const MemoSelection&, const MemoSelection&) = default;
};

// The texts after dragLength characters of the source box from dragStart (fewer where the
// text ends sooner) were dropped at index p of the other box: they move, and the target
// selects them.
struct MemoMove
{
    std::string Source;
    std::string Target;
    MemoSelection Selection; // of the target
};
MemoMove DropIntoOtherMemo(std::string_view source, std::string_view target, int32_t dragStart,
    int32_t dragLength, int32_t p);

// The same dropped at index p of the box they come from: before or behind the selection
// they move there and stay selected; within it (its ends included) nothing changes and the
// caret stands at p.
struct MemoDrop
{
    std::string Text;
    MemoSelection Selection;
};
MemoDrop DropIntoSameMemo(std::string_view text, int32_t dragStart, int32_t dragLength, int32_t p);

// The editor's memo drag, as text is dragged in any editor: a left press inside a box's
// selection holds it, a move of the pointer by the drag distance with the button held then
// drags it, and a release before that is a click that puts the caret where it was pressed.
// A press anywhere else is an ordinary press that selects.
struct MemoDragState
{
    int32_t DragStart = 0; // the selection pressed on
    int32_t DragLength = 0;
    bool DragPending = false; // pressed inside the selection, not moved far enough yet
    int32_t PressX = 0; // where that press was, in pixels
    int32_t PressY = 0;

    // A left press on a box with this selection, inside it or not; true when the press is
    // held for a drag (the box then leaves its selection as it is).
    bool LeftButtonDown(int32_t selectionStart, int32_t selectionLength, bool insideSelection,
        int32_t x, int32_t y);
    // The pointer moved to (x, y) with the left button held; true when the drag starts now.
    bool MouseMove(int32_t x, int32_t y, int32_t dragDistance);
    // The left button let go: true when it ends a held press that never became a drag (a
    // click: the caret goes where it was pressed).
    bool LeftButtonUp();
    // The drag ended, dropped or not.
    void DragEnded();
    void Reset();

    friend bool operator==(const MemoDragState&, const MemoDragState&) = default;
};

} // namespace memoral
