#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace memoral {

// A multi-line text box that holds its text as a Windows memo does: Windows-1251 bytes with
// CR LF between lines, every index counting a line break as two characters. It gives back
// every byte it was given: CR LF is a line of the box; a lone CR or LF is kept as a
// private-use character that stands for it; no-break spaces and byte 0 stay as they are.
// What is typed or pasted turns a character without a Windows-1251 byte into "?" at once.
// Qt's own text drag and drop is off; the owner can take the mouse instead.
class TMemo final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMemo)

public:
    explicit TMemo(QWidget* parent);

    std::string Text() const;
    // Replaces the whole text; nothing of it can be undone.
    void SetText(std::string_view text);
    // Replaces the whole text as one step that Ctrl+Z takes back.
    void ReplaceText(std::string_view text);

    // The selection in memo indices, its start before its end whichever way it was made.
    int32_t SelStart() const;
    int32_t SelLength() const;
    // The caret at start, with length characters selected behind it. An index inside a
    // line break stands at the end of its line.
    void SetSelection(int32_t start, int32_t length);
    // The memo index of the character at a point of the viewport, as the box's character
    // query gives it.
    int32_t CharFromPos(QPoint at) const;
    // Whether a point of the viewport lies on a selected character.
    bool InSelection(QPoint at) const;

    // Between memo indices and the document's cursor positions.
    int32_t IndexOfPosition(int position) const;
    int PositionOfIndex(int32_t index) const;

    // The mouse on the viewport, for the owner: OnMouseDown before the box acts (true when
    // the owner took the press, which the box then never sees), the others after it.
    std::function<bool(QMouseEvent&)> OnMouseDown;
    std::function<void(QMouseEvent&)> OnMouseMove;
    std::function<void(QMouseEvent&)> OnMouseUp;
    // Undo and redo, from the keys and from the box's menu: the owner's first (true when it
    // took the step), else the box's own.
    std::function<bool()> OnUndo;
    std::function<bool()> OnRedo;
    void Undo();
    void Redo();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // The selection as the box holds it: Qt's plain text would turn a no-break space into a
    // plain one.
    QMimeData* createMimeDataFromSelection() const override;
    // Nothing dragged from elsewhere is taken.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace memoral
