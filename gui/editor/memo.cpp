#include "gui/editor/memo.h"

#include "core/system/cp1251.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <algorithm>

namespace memoral {

namespace {

// A lone CR or LF in the box: a private-use character that stands for its byte, since the
// document would make a new line of either.
constexpr char16_t LoneCr = 0xE000 + '\r';
constexpr char16_t LoneLf = 0xE000 + '\n';

bool IsLineBreak(QChar ch)
{
    return ch == u'\r' || ch == u'\n' || ch == QChar::LineSeparator
        || ch == QChar::ParagraphSeparator;
}

// The text as the document takes it, each byte one character: CR LF a paragraph break.
QString ForBox(std::string_view text)
{
    QString shown(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = shown.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            *out++ = QChar::ParagraphSeparator;
            ++i;
        } else if (byte == '\r') {
            *out++ = QChar(LoneCr);
        } else if (byte == '\n') {
            *out++ = QChar(LoneLf);
        } else {
            *out++
                = QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(byte))));
        }
    }
    shown.truncate(out - shown.constData());
    return shown;
}

bool Storable(QChar ch)
{
    return ch == QChar(LoneCr) || ch == QChar(LoneLf) || UnicodeToCp1251(ch.unicode()) >= 0;
}

// What is typed or pasted, as the box will hold it: a line break of any kind is a new line,
// any other character without a byte is "?".
QString AsTyped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (IsLineBreak(ch)) {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            result.append(QLatin1Char('\n'));
        } else if (Storable(ch)) {
            result.append(ch);
        } else {
            // A character beyond the Basic Multilingual Plane is one "?" too.
            if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            result.append(QLatin1Char('?'));
        }
    }
    return result;
}

bool AllStorable(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return Storable(ch); });
}

} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab leaves the box, as in a memo that does not take tabs.
    setTabChangesFocus(true);
    setAcceptDrops(false);
    viewport()->setMouseTracking(true);
}

std::string TMemo::Text() const
{
    const QString raw = document()->toRawText();
    std::string text;
    text.reserve(static_cast<std::size_t>(raw.size()) + static_cast<std::size_t>(blockCount()));
    for (const QChar ch : raw) {
        const char16_t u = ch.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator) {
            text.append("\r\n");
        } else if (u == LoneCr || u == LoneLf) {
            text.push_back(static_cast<char>(u - 0xE000));
        } else {
            const int byte = UnicodeToCp1251(u);
            text.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        }
    }
    return text;
}

void TMemo::SetText(std::string_view text)
{
    setPlainText(ForBox(text));
}

void TMemo::ReplaceText(std::string_view text)
{
    // The cursor makes a block of every paragraph break, so the lines and the memo indices
    // come out as SetText makes them.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(ForBox(text));
    cursor.endEditBlock();
}

void TMemo::Undo()
{
    if (!OnUndo || !OnUndo())
        undo();
}

void TMemo::Redo()
{
    if (!OnRedo || !OnRedo())
        redo();
}

int32_t TMemo::IndexOfPosition(int position) const
{
    const int last = document()->characterCount() - 1;
    position = std::clamp(position, 0, std::max(last, 0));
    // Each paragraph break before the position is a CR LF, one character more.
    return position + document()->findBlock(position).blockNumber();
}

int TMemo::PositionOfIndex(int32_t index) const
{
    const QTextDocument& text = *document();
    const auto memoStart
        = [&text](int block) { return text.findBlockByNumber(block).position() + block; };
    // The last line that begins at or before the index.
    int low = 0;
    int high = text.blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (memoStart(middle) <= index)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock line = text.findBlockByNumber(low);
    const int into = std::clamp(index - memoStart(low), 0, line.length() - 1);
    return line.position() + into;
}

int32_t TMemo::SelStart() const
{
    return IndexOfPosition(textCursor().selectionStart());
}

int32_t TMemo::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return IndexOfPosition(cursor.selectionEnd()) - IndexOfPosition(cursor.selectionStart());
}

void TMemo::SetSelection(int32_t start, int32_t length)
{
    const int64_t end = int64_t { start } + std::max(length, 0);
    QTextCursor cursor(document());
    cursor.setPosition(PositionOfIndex(start));
    cursor.setPosition(PositionOfIndex(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX))),
        QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int32_t TMemo::CharFromPos(QPoint at) const
{
    return IndexOfPosition(cursorForPosition(at).position());
}

bool TMemo::InSelection(QPoint at) const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return false;
    // The nearest place between two characters; on the selection's ends the side of the
    // pointer tells whether it is on a selected character or beside the selection.
    const QTextCursor place = cursorForPosition(at);
    const int p = place.position();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    if (p < start || p > end)
        return false;
    const QRect caret = cursorRect(place);
    if (at.y() < caret.top() || at.y() > caret.bottom())
        return false;
    if (p == start && at.x() < caret.left())
        return false;
    if (p == end && at.x() > caret.left())
        return false;
    return true;
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown && OnMouseDown(*event)) {
        event->accept();
        return;
    }
    // A press inside the selection would let Qt drag the text: it is an ordinary click.
    QTextCursor cursor = textCursor();
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && cursor.hasSelection()) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            cursor.clearSelection();
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TMemo::mouseMoveEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(*event);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(*event);
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && event->matches(QKeySequence::Undo)) {
        event->accept();
        Undo();
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::Redo)) {
        event->accept();
        Redo();
        return;
    }
    // Shift+Enter starts a new line as Enter does: a line break is always CR LF.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || AllStorable(text)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent stored(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
        event->nativeVirtualKey(), event->nativeModifiers(), AsTyped(text), event->isAutoRepeat(),
        event->count());
    QPlainTextEdit::keyPressEvent(&stored);
    event->setAccepted(stored.isAccepted());
}

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // The menu's undo and redo go the way the keys go.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-undo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TMemo::Undo);
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TMemo::Redo);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (AllStorable(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent stored(event->preeditString(), event->attributes());
    stored.setCommitString(
        AsTyped(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&stored);
    event->setAccepted(stored.isAccepted());
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QMimeData typed;
    typed.setText(AsTyped(source->text()));
    QPlainTextEdit::insertFromMimeData(&typed);
}

QMimeData* TMemo::createMimeDataFromSelection() const
{
    QString text = textCursor().selectedText();
    for (QChar& ch : text) {
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = QLatin1Char('\n');
    }
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void TMemo::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void TMemo::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void TMemo::dropEvent(QDropEvent* event)
{
    event->ignore();
}

} // namespace memoral
