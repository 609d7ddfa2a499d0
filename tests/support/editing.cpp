/*
 * Drives the program's windows with synthetic mouse and keyboard input and reads back what came of
 * it. EditingProgram starts the program and triggers its actions; an action that opens a modal
 * window lands in ModalScript::Run, which picks a queue by the window's object name and runs its
 * next step. Steps therefore have to be queued before the action that opens their window. The free
 * functions are the gestures such steps are made of, together with searches for passwords and
 * texts that give a wanted deciphering result.
 */
#include "tests/support/editing.h"

#include "core/bank/questionfile.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform8.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/sectionchecks.h"
#include "tests/support/typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

namespace memoral::test {

ModalScript::ModalScript(ScriptedDialogs& dialogs)
    : dialogs_(dialogs)
{
    // The hook captures this object, so it is cleared in the destructor, and dialogs must outlive
    // the script.
    dialogs_.onModal = [this](QWidget& window) { return Run(window); };
}

ModalScript::~ModalScript()
{
    dialogs_.onModal = nullptr;
    // After a failure, unused steps are most likely its consequence, and reporting them would only
    // bury the cause.
    if (::testing::Test::HasFailure())
        return;
    EXPECT_TRUE(editor.empty()) << editor.size() << " editor step(s) never used";
    EXPECT_TRUE(password.empty()) << password.size() << " password step(s) never used";
    EXPECT_TRUE(quiz.empty()) << quiz.size() << " quiz step(s) never used";
}

namespace {

// The cast to Window is unchecked and relies on Run having matched the object name to the right
// queue.
template<class Window> void RunStep(QWidget& shown, std::deque<std::function<void(Window&)>>& steps)
{
    if (steps.empty()) {
        ADD_FAILURE() << "no step for " << shown.objectName().toStdString();
        return;
    }
    // The step leaves the queue before it runs, so a window of the same kind opened from inside it
    // takes the following step, and the step may queue more.
    const std::function<void(Window&)> step = std::move(steps.front());
    steps.pop_front();
    shown.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    shown.activateWindow();
    step(static_cast<Window&>(shown));
    // The end of a step that left its window up; the program's own close, so the editor
    // asks nothing about what the step typed (a step that means the close button makes it
    // and answers the question itself).
    if (shown.isVisible())
        shown.close();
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

// Works on a cursor of its own, so the box's caret and selection stay as they are.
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
    // A stop halfway makes this a drag rather than a jump: from 2 to 10 the pointer passes index
    // 6.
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
    // Both ends are in the coordinates of the first box's viewport, so the halfway point can be
    // taken directly.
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

int Parity(const std::string& password)
{
    return cipher_detail::PasswordSum(password) % 2;
}

// Tries "wrong0x" to "wrong99x" and returns the first that fits, or an empty string if none does.
std::string PasswordOfParity(int parity, const std::string& other)
{
    for (int i = 0; i < 100; ++i) {
        const std::string password = "wrong" + std::to_string(i) + "x";
        if (Parity(password) == parity && password != other)
            return password;
    }
    return {};
}

// Enciphers "ответ 0", "ответ 1" and so on until the byte before the last is one of the two
// markers. The result holds for this password only; it is empty after 5000 misses.
std::string TextWithMarkedCheck(const std::string& password)
{
    for (int i = 0; i < 5000; ++i) {
        const std::string text = Utf8ToCp1251("ответ ") + std::to_string(i);
        const std::string enciphered = EncipherText(text, password);
        // The cast keeps a byte above 127 from becoming negative where char is signed.
        const auto beforeLast = static_cast<unsigned char>(enciphered[enciphered.size() - 2]);
        if (beforeLast == cipher_detail::kFirstMarker || beforeLast == cipher_detail::kSecondMarker)
            return text;
    }
    return {};
}

std::string WrongPasswordPastTheCheck(
    const std::string& enciphered, const std::string& right, bool controlCharacters)
{
    for (int i = 0; i < 2000; ++i) {
        const std::string password = "wrong" + std::to_string(i);
        if (password == right)
            continue;
        bool failed = false;
        const std::string garbled = DecipherText(enciphered, password, &failed);
        // Both conditions matter: the check must accept the wrong password, and the garbled text
        // must be of the kind asked for.
        if (!failed && HoldsControlCharacters(garbled) == controlCharacters)
            return password;
    }
    return {};
}

void TypeInto(TMemo* box, const QString& text)
{
    box->setFocus();
    // Ctrl+A selects the old text, so the first typed character replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    TypeText(box, text);
}

void TypeSection(TForm2& editor, const QString& name)
{
    QLineEdit* field = editor.ComboBox1->lineEdit();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    TypeText(field, name);
}

// The ASSERT macros leave only this function; the calling step goes on after a failure.
void ChooseSection(TForm2& editor, int index)
{
    QComboBox& list = *editor.ComboBox1;
    const QPoint arrow(list.width() - 8, list.height() / 2);
    PointerMove(&list, arrow);
    PointerClick(&list, arrow);
    QAbstractItemView* items = list.view();
    // The list's items have a place to click only once the popup is up.
    ASSERT_TRUE(QTest::qWaitFor([items] { return items->isVisible(); }, EventWaitMs));
    const QPoint item = items->visualRect(list.model()->index(index, 0)).center();
    PointerMove(items->viewport(), item);
    PointerClick(items->viewport(), item);
    ASSERT_EQ(list.currentIndex(), index);
}

void Commit(TForm2& editor)
{
    ClickMiddle(editor.BitBtn1);
}

void EditingProgram::Open(const Sections& sections)
{
    // The old program is destroyed before the next one starts, which leaves f dangling until it is
    // set again below.
    program.reset();
    StartOn(sections);
    // With the file removed, Written() tells whether anything has been saved since the start.
    QFile::remove(FilePath(QStringLiteral("questions.qls")));
    f = &Inside(*program->Form1);
    program->Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program->Form1));
}

TForm2& EditingProgram::EditorWindow() const
{
    return *program->Form2;
}

void EditingProgram::Choose(int section)
{
    ASSERT_TRUE(ClickNode(*f, section));
}

void EditingProgram::Select(int row)
{
    ASSERT_TRUE(ClickRow(*f, row));
    ASSERT_EQ(f->catalogueView->SelectedRow(), row);
}

void EditingProgram::TickNow()
{
    f->Timer1->stop();
    f->quizControl->Timer1Timer();
}

void EditingProgram::Find(const QString& text)
{
    if (f->CoolBar1->isHidden())
        f->N42->trigger();
    f->SearchEd->clear();
    TypeText(f->SearchEd, text + QStringLiteral("\n"));
    ASSERT_TRUE(f->view.SearchMode);
}

void EditingProgram::OpenNew(std::function<void(TForm2&)> step)
{
    // Queued first, because the step has to be there when the trigger opens the editor. Steps left
    // over from earlier would run before it.
    script.editor.push_back(std::move(step));
    f->Y1->trigger();
}

void EditingProgram::OpenEdit(std::function<void(TForm2&)> step)
{
    script.editor.push_back(std::move(step));
    f->N8->trigger();
}

// Reads the bank itself, while Listed reads the rows of the list's model, so a test can tell a
// wrong bank from a stale list.
QStringList EditingProgram::Questions(int section) const
{
    QStringList texts;
    for (const TTest& question : f->Bank.Themes()[static_cast<std::size_t>(section)].Tests)
        texts.push_back(FromCp1251(question.Que));
    return texts;
}

QStringList EditingProgram::Listed(int column) const
{
    QStringList rows;
    for (int row = 0; row < f->ListModel->rowCount(); ++row) {
        const TTest& shown = f->ListModel->Row(row);
        rows.push_back(FromCp1251(column == 0 ? shown.Que : shown.Ans));
    }
    return rows;
}

// The reference points into the bank, so it must not be kept across an edit; the indexes are not
// checked.
const TTest& EditingProgram::Asked(int section, int question) const
{
    return f->Bank.Themes()[static_cast<std::size_t>(section)]
        .Tests[static_cast<std::size_t>(question)];
}

bool EditingProgram::Written() const
{
    return FileExists(QStringLiteral("questions.qls"));
}

// Reads the file afresh, so the result shows what reached the disk, not what the program holds in
// memory.
Sections EditingProgram::Saved() const
{
    Sections read;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), read);
    return read;
}

QString EditingProgram::Count() const
{
    return f->StatusBar1->PanelText(1);
}

// Compares three things at once: the tree, the bank's sections and the editor's section list.
bool EditingProgram::InStepWithTheTree() const
{
    return InStep(*f->TreeView1, f->Bank.Themes(), *EditorWindow().ComboBox1);
}

} // namespace memoral::test
