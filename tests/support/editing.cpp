#include "tests/support/editing.h"

#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform8.h"
#include "gui/quiz/tform3.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace memoral::test {

ModalScript::ModalScript(ScriptedDialogs& dialogs)
    : dialogs_(dialogs)
{
    dialogs_.onModal = [this](QWidget& window) { return Run(window); };
}

ModalScript::~ModalScript()
{
    dialogs_.onModal = nullptr;
    if (::testing::Test::HasFailure())
        return;
    EXPECT_TRUE(editor.empty()) << editor.size() << " editor step(s) never used";
    EXPECT_TRUE(password.empty()) << password.size() << " password step(s) never used";
    EXPECT_TRUE(quiz.empty()) << quiz.size() << " quiz step(s) never used";
}

namespace {

template<class Window> void RunStep(QWidget& shown, std::deque<std::function<void(Window&)>>& steps)
{
    if (steps.empty()) {
        ADD_FAILURE() << "no step for " << shown.objectName().toStdString();
        return;
    }
    const std::function<void(Window&)> step = std::move(steps.front());
    steps.pop_front();
    shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    shown.activateWindow();
    step(static_cast<Window&>(shown));
    if (shown.isVisible())
        CloseByWindowManager(&shown);
}

} // namespace

int ModalScript::Run(QWidget& window)
{
    const QString name = window.objectName();
    if (name == QStringLiteral("TForm2")) {
        ++editorOpenings;
        RunStep(window, editor);
    } else if (name == QStringLiteral("TForm8")) {
        ++passwordOpenings;
        RunStep(window, password);
    } else if (name == QStringLiteral("TForm3")) {
        RunStep(window, quiz);
    } else {
        ADD_FAILURE() << "unexpected modal window " << name.toStdString();
    }
    return 0;
}

QPoint PointOfIndex(const TMemo& box, int32_t index)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(box.PositionOfIndex(index));
    return box.cursorRect(cursor).center();
}

void SelectWithMouse(TMemo& box, int32_t from, int32_t to)
{
    QWidget* area = box.viewport();
    PointerMove(area, PointOfIndex(box, from));
    PointerPress(area, PointOfIndex(box, from));
    PointerMove(area, PointOfIndex(box, (from + to) / 2));
    PointerMove(area, PointOfIndex(box, to));
    PointerRelease(area, PointOfIndex(box, to));
}

void PressMoveRelease(TMemo& from, int32_t at, TMemo& to, int32_t dropAt)
{
    QWidget* area = from.viewport();
    PointerMove(area, PointOfIndex(from, at));
    PointerPress(area, PointOfIndex(from, at));
    // The pointer stays with the box pressed until the release; it crosses to the drop.
    const QPoint drop = area->mapFromGlobal(to.viewport()->mapToGlobal(PointOfIndex(to, dropAt)));
    PointerMove(area, (PointOfIndex(from, at) + drop) / 2);
    PointerMove(area, drop);
    PointerRelease(area, drop);
}

void ClickMiddle(QWidget* widget)
{
    PointerMove(widget, widget->rect().center());
    PointerClick(widget, widget->rect().center());
}

void EnterPassword(TForm8& dialog, const QString& password)
{
    TypeText(dialog.Edit1, password);
    ClickMiddle(dialog.BitBtn2);
}

void SetPassword(TForm8& dialog, const QString& password)
{
    TypeText(dialog.Edit1, password);
    TypeText(dialog.Edit2, password);
    ClickMiddle(dialog.BitBtn1);
}

} // namespace memoral::test
