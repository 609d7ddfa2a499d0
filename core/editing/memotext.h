#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace memoral {

// The texts of the editor's and the viewer's boxes, as a Windows memo holds them: a line
// break is CR LF, and every index counts it as two characters.

// The text with a CR before every LF that has none in front of it. (A CR before every LF
// whatsoever would give CR CR LF to a text typed in the editor each time it is opened
// again, which a box shows as an extra empty line.)
std::string ExpandLineBreaks(std::string_view text);

// What a commit of the editor stores of a box's text: without leading and trailing blanks
// (code 32 and below). An enciphered text may begin with a blank; it keeps as many of its
// first blanks as make it pass the integrity test, so it still deciphers to the same text.
std::string StoredText(std::string_view text);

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

// The editor's memo drag: a first press-and-drag on a box selects as usual; the release arms
// the recorded selection, and the next left press on either box drags it at once.
struct MemoDragState
{
    int32_t DragStart = 0; // the selection recorded at the last mouse move over a box
    int32_t DragLength = 0;
    bool DragSelecting = false; // a left press began an ordinary selection
    bool DragHasSelection = false; // during that press a selection exists
    bool DragArmed = false; // the next left press drags the recorded selection

    // The pointer moved over a box whose selection is this.
    void MouseMove(int32_t selectionStart, int32_t selectionLength);
    // A left press on a box; true when it starts dragging the recorded selection.
    bool LeftButtonDown();
    void LeftButtonUp();
    // The drag ended, dropped or not.
    void DragEnded();
    void Reset();

    friend bool operator==(const MemoDragState&, const MemoDragState&) = default;
};

} // namespace memoral
