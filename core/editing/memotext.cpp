/*
 * Does the text work behind the editor's boxes: line breaks, trimming for storage, the result of
 * dragging text, and the state of a drag. The functions are pure and return new strings; only
 * MemoDragState keeps anything between calls. A drop is computed in two steps: Drop inserts a copy
 * into the target, then Without removes the characters from where they came. Both limit indices in
 * the same way, so exactly the inserted characters are removed.
 */
#include "core/editing/memotext.h"

#include "core/editing/blanks.h"
#include "core/protect/cipher.h"

#include <algorithm>

namespace memoral {

namespace {

bool IsBlank(char c)
{
    // Without the cast, letters from code 128 up would be negative where char is signed and would
    // count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

// An index into a text of this size, as a memo takes it: never before the start or past
// the end.
std::size_t Clamped(int32_t index, std::size_t size)
{
    // The negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    return std::min(static_cast<std::size_t>(std::max(index, 0)), size);
}

// The text without count characters from index (fewer where it ends sooner).
std::string Without(std::string text, int32_t index, int32_t count)
{
    const std::size_t from = Clamped(index, text.size());
    // from never exceeds the size, so the subtraction can't wrap.
    text.erase(from, std::min(static_cast<std::size_t>(std::max(count, 0)), text.size() - from));
    return text;
}

// The dragged characters, and the text they are dropped into with them at p (clamped).
struct Dropped
{
    std::string Dragged;
    std::string Text;
    int32_t At = 0;
};

Dropped Drop(std::string_view source, std::string_view target, int32_t dragStart,
    int32_t dragLength, int32_t p)
{
    // p counts in the target as it was before anything is removed, which the callers allow for.
    const std::size_t from = Clamped(dragStart, source.size());
    Dropped result;
    result.Dragged = std::string(source.substr(
        from, std::min(static_cast<std::size_t>(std::max(dragLength, 0)), source.size() - from)));
    const std::size_t at = Clamped(p, target.size());
    result.At = static_cast<int32_t>(at);
    result.Text.reserve(target.size() + result.Dragged.size());
    result.Text.append(target.substr(0, at)).append(result.Dragged).append(target.substr(at));
    return result;
}

} // namespace

std::string ExpandLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The two tests look at neighbours in the source, not in the result, so an existing CR LF
        // passes through unchanged. In "a\n\rb" the LF gets a CR and the CR gets an LF:
        // "a\r\n\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result.push_back('\r');
        result.push_back(text[i]);
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            result.push_back('\n');
    }
    return result;
}

std::string StoredBoxText(std::string_view text, bool enciphered)
{
    return enciphered ? StoredText(text) : TrimBlanks(text);
}

std::string StoredText(std::string_view text)
{
    std::string_view kept = text;
    // An enciphered text never ends with a blank, so only its front needs care.
    while (!kept.empty() && IsBlank(kept.back()))
        kept.remove_suffix(1);
    // Tries the longest candidate first and drops one blank at a time, so the first that passes
    // keeps the most blanks. Once a non-blank character leads, the test no longer matters, as
    // trimming gives that same text.
    for (std::string_view candidate = kept; !candidate.empty() && IsBlank(candidate.front());
         candidate.remove_prefix(1)) {
        if (IsEnciphered(candidate))
            return std::string(candidate);
    }
    return TrimBlanks(kept);
}

MemoMove DropIntoOtherMemo(std::string_view source, std::string_view target, int32_t dragStart,
    int32_t dragLength, int32_t p)
{
    Dropped dropped = Drop(source, target, dragStart, dragLength, p);
    MemoMove move;
    move.Source = Without(std::string(source), dragStart, dragLength);
    move.Target = std::move(dropped.Text);
    move.Selection = { dropped.At, static_cast<int32_t>(dropped.Dragged.size()) };
    return move;
}

MemoDrop DropIntoSameMemo(std::string_view text, int32_t dragStart, int32_t dragLength, int32_t p)
{
    Dropped dropped = Drop(text, text, dragStart, dragLength, p);
    const int32_t n = static_cast<int32_t>(dropped.Dragged.size());
    const int32_t at = dropped.At;
    MemoDrop drop;
    // The copy inserted in front has pushed the old characters back by n. For "abc def" with 4, 3
    // and p = 1 the text is "adefbc def", and removing three from 7 leaves "adefbc ".
    if (at < dragStart) {
        drop.Text = Without(std::move(dropped.Text), dragStart + n, dragLength);
        drop.Selection = { at, n };
    } else if (at > dragStart + dragLength) {
        // The old characters still stand at dragStart, but removing them pulls the copy forward by
        // n: "abc def" with 0, 3 and p = 7 gives " defabc", selected from 4.
        drop.Text = Without(std::move(dropped.Text), dragStart, dragLength);
        drop.Selection = { at - n, n };
    } else {
        // Takes out the copy just inserted, which restores the text.
        drop.Text = Without(std::move(dropped.Text), at, n);
        drop.Selection = { at, 0 };
    }
    return drop;
}

bool MemoDragState::LeftButtonDown(
    int32_t selectionStart, int32_t selectionLength, bool insideSelection, int32_t x, int32_t y)
{
    // Set on every press, so an ordinary press also cancels a hold left from before.
    DragPending = insideSelection && selectionLength > 0;
    if (DragPending) {
        DragStart = selectionStart;
        DragLength = selectionLength;
        PressX = x;
        PressY = y;
    }
    return DragPending;
}

bool MemoDragState::MouseMove(int32_t x, int32_t y, int32_t dragDistance)
{
    if (!DragPending)
        return false;
    // The distance as the desktop measures a drag's start: along both axes together.
    const int64_t dx = int64_t { x } - PressX;
    const int64_t dy = int64_t { y } - PressY;
    // From a press at (50, 10) with distance 10, a move to (52, 11) makes 3 and waits; (56, 6)
    // makes 6 + 4 = 10 and starts the drag.
    if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < dragDistance)
        return false;
    // Cleared so that the start is reported once and the release that follows is not taken for a
    // click.
    DragPending = false;
    return true;
}

bool MemoDragState::LeftButtonUp()
{
    const bool click = DragPending;
    DragPending = false;
    return click;
}

// Ends only the hold; Reset also clears the recorded selection and the press point.
void MemoDragState::DragEnded()
{
    DragPending = false;
}

void MemoDragState::Reset()
{
    *this = MemoDragState {};
}

} // namespace memoral
