// The question editor as the user works it: its controls, the commit in add and edit mode
// into the same, another and a new section (also among search hits), the check of the
// entry, the close, the section field, the swap and the drag of text between the boxes.
#include "gui/editor/tform2.h"

#include "core/bank/questionfile.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform6.h"
#include "gui/editor/tform8.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/sectionchecks.h"
#include "tests/support/typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace memoral::test {
namespace {

// Fixture of the editor's tests. The callback handed to OpenNew or OpenEdit works on the editor
// while it is shown modally, so checks inside it see the open window, and the statements after the
// call see what the close left behind. A test that needs other data changes a copy of Catalogue()
// and calls Open again.
class Editor : public EditingProgram
{
public:
    // "Все"(0) › { Столицы(1) › Европа(2), Реки(3) }
    static Sections Catalogue()
    {
        // The number after a section's name is the index of its parent: "Европа" has 1 and so
        // hangs under "Столицы". "Столицы" has four questions, of which "Италия" is switched off,
        // so its EnabledCount starts at 3. Its scores (2, 3, 1, 5) are not zero, which lets a test
        // tell a kept score from one set back to 0.
        return { Section("Все", 0, { Question("корень", "root") }),
            Section("Столицы", 0,
                { Question("Франция", "Париж", 2), Question("Италия", "Рим", 3, false),
                    Question("Испания", "Мадрид", 1), Question("Польша", "Варшава", 5) }),
            Section("Европа", 1, { Question("Австрия", "Вена", 1) }),
            Section("Реки", 0, { Question("Волга", "Каспий", 4) }) };
    }

    // The base set-up runs before Open, and the sample catalogue is there before a test's first
    // line.
    void SetUp() override
    {
        EditingProgram::SetUp();
        Open(Catalogue());
    }

    // A quiz on "Столицы" with a row chosen; the question its tick asks ("корень") is given
    // up at once, and its end refreshes the list, which leaves no row chosen.
    void StartQuizThatGivesUp(int row)
    {
        // The row is chosen after the quiz has started, because an edit opens nothing without a
        // chosen row. The row is lost again when the quiz ends, which is what the callers want to
        // happen under the open editor.
        Choose(1);
        // A failed ASSERT leaves just this helper, not the test that called it. The callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(program->Form1->StartQuiz());
        Select(row);
        // Queued here, run later: the callback waits until the test calls TickNow, which the tests
        // do from inside the open editor.
        script.quiz.push_back([](TForm3& asked) {
            TypeText(asked.Memo1, QStringLiteral("корень"));
            TypeText(asked.Memo1, QStringLiteral("выход"));
        });
    }
};

// The commit table: the opening, what the user does in the editor, and the effect.
struct CommitCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // ASCII letters, digits and underscores.
    const char* name;
    bool edit; // "Изменить" on a row, else "Новый"
    // Runs before the editor opens. A case with edit set has to choose a row here, since without
    // one the editor would not open.
    std::function<void(Editor&)> arrange;
    // Runs while the editor is shown and has to end in a commit that passes the check: the shared
    // test body expects a hidden window and a written file afterwards.
    std::function<void(TForm2&)> inEditor;
    // Runs last, after the checks that hold for the whole table, and looks at what is particular
    // to the case.
    std::function<void(Editor&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommitCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CommitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Editor already brings in the test base class, so the parameter comes from WithParamInterface and
// not from TestWithParam, which would add a second one. The plain TEST_F tests keep using Editor
// without a parameter.
class EditorCommit : public Editor, public ::testing::WithParamInterface<CommitCase>
{
};

// What holds after a commit of any case in the table: one opening, the window gone, the file
// written and equal to the bank in memory, and the tree in step with the bank. The file is
// expected even in "EditNothingButBlanks", where the question ends up as it was.
TEST_P(EditorCommit, FilesTheQuestionAndWritesTheFile)
{
    const CommitCase& c = GetParam();
    c.arrange(*this);
    // An ASSERT inside arrange returns from that lambda alone. Without this check the test would
    // go on and open the editor on a wrong list.
    ASSERT_FALSE(HasFatalFailure());
    if (c.edit)
        OpenEdit(c.inEditor);
    else
        OpenNew(c.inEditor);
    EXPECT_EQ(script.editorOpenings, 1);
    EXPECT_FALSE(EditorWindow().isVisible());
    EXPECT_TRUE(Written());
    // Saved() is compared with the bank as a whole, so a commit that changed memory and file
    // differently fails here, whichever section it touched.
    EXPECT_EQ(Saved(), f->Bank.Themes());
    EXPECT_TRUE(InStepWithTheTree());
    c.check(*this);
}

// The rows follow the members of CommitCase: name, edit or new, arrange, inEditor, check. The
// lambdas capture nothing, because they live in a constant at namespace scope and get the fixture
// or the editor as an argument.
const CommitCase CommitCases[] = {
    { "AddToTheCurrentSection", false, [](Editor& t) { t.Choose(1); },
        [](TForm2& editor) {
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавление вопроса"));
            TypeInto(editor.QueEd, QStringLiteral("Германия"));
            TypeInto(editor.AnsEd, QStringLiteral("Берлин"));
            // The test helper, not TForm2's own member of that name, which is private and takes a
            // bool.
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(t.Questions(1).back(), QStringLiteral("Германия"));
            // The new question is appended: the section had rows 0 to 3, so it is row 4, with
            // score 0 and switched on.
            EXPECT_EQ(t.Asked(1, 4), Question("Германия", "Берлин", 0, true));
            // "Италия" is switched off, so 3 of the 4 old questions counted; the new one makes 4,
            // while the list shows 5 rows.
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 4);
            EXPECT_EQ(t.Listed().size(), 5);
            EXPECT_TRUE(t.f->ListModel->Checked(4));
            EXPECT_EQ(t.f->ListModel->data(t.f->ListModel->index(4, 2), Qt::DisplayRole),
                QStringLiteral("0"));
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 4);
            EXPECT_EQ(t.Count(), QStringLiteral("Вопросов: 5"));
            EXPECT_EQ(t.f->N6->ImageIndex(), MenuImage::Edit);
        } },
    { "AddToAnotherSection", false, [](Editor& t) { t.Choose(1); },
        [](TForm2& editor) {
            ChooseSection(editor, 3);
            TypeInto(editor.QueEd, QStringLiteral("Нил"));
            TypeInto(editor.AnsEd, QStringLiteral("Средиземное"));
            Commit(editor);
        },
        [](Editor& t) {
            // Filing a new question moves the view to the section it went into, here from 1 to 3,
            // and chooses the new row. An edit that moves a question leaves the view where it was;
            // "EditIntoAnotherSection" checks that.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 3);
            EXPECT_EQ(t.Listed(), (QStringList { "Волга", "Нил" }));
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
            EXPECT_EQ(t.f->Bank.Themes()[3].EnabledCount, 2);
            EXPECT_EQ(t.f->Bank.Themes()[1].Size(), 4);
            EXPECT_EQ(t.Count(), QStringLiteral("Вопросов: 2"));
        } },
    { "AddToANewSection", false, [](Editor& t) { t.Choose(2); },
        [](TForm2& editor) {
            // The blanks and the tab around the name must not reach the catalogue: the section is
            // stored as "Озёра".
            TypeSection(editor, QStringLiteral("  Озёра \t"));
            // Typing took the chosen item away, so the commit goes by the name in the field. With
            // index 2 still chosen the question would land in "Европа".
            EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
            TypeInto(editor.QueEd, QStringLiteral("Байкал"));
            TypeInto(editor.AnsEd, QStringLiteral("Сибирь"));
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Озёра" }));
            EXPECT_EQ(t.f->Bank.Themes()[4], Section("Озёра", 0, { Question("Байкал", "Сибирь") }));
            // The new section hangs under the root although "Европа" was the current one when the
            // editor opened.
            EXPECT_EQ(t.f->TreeView1->Node(4)->parent(), t.f->TreeView1->Node(0));
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 4);
            EXPECT_EQ(t.Listed(), QStringList { "Байкал" });
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 0);
            EXPECT_EQ(t.f->StatusBar1->PanelText(0), QStringLiteral("Разделов: 5"));
        } },
    { "AddUnderANameOfTheListTypedAgain", false, [](Editor& t) { t.Choose(1); },
        [](TForm2& editor) {
            // Typed, not chosen: leaving the field or Enter does not choose the item.
            TypeSection(editor, QStringLiteral("Реки"));
            // The editor's event filter swallows a plain Enter in the section field, so it neither
            // picks the list's "Реки" nor commits the entry, whose boxes are still empty here.
            PressKey(editor.ComboBox1->lineEdit(), Qt::Key_Return);
            TypeInto(editor.QueEd, QStringLiteral("Обь"));
            EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
            TypeInto(editor.AnsEd, QStringLiteral("Карское"));
            Commit(editor);
        },
        [](Editor& t) {
            // Section names need not be unique. A typed name makes a new section even when the
            // list has the same one: the old "Реки" stays at 3 with its one question, and the new
            // one is 4.
            EXPECT_EQ(Names(t.f->Bank.Themes()),
                (QStringList { "Все", "Столицы", "Европа", "Реки", "Реки" }));
            EXPECT_EQ(t.Questions(3), QStringList { "Волга" });
            EXPECT_EQ(t.Questions(4), QStringList { "Обь" });
        } },
    { "EditNothingButBlanks", true,
        [](Editor& t) {
            t.Choose(1);
            t.Select(0);
        },
        [](TForm2& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Редактирование вопроса"));
            EXPECT_EQ(editor.BitBtn1->text(), QStringLiteral("Изменить"));
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
            EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("Франция"));
            // The box now holds two blanks in front and a line break behind. The commit trims both
            // ends, finds the stored text again and so keeps the score of 2.
            TypeInto(editor.QueEd, QStringLiteral("  Франция\n"));
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(t.Asked(1, 0), Question("Франция", "Париж", 2));
            EXPECT_EQ(t.f->Bank.Themes(), Editor::Catalogue());
        } },
    { "EditTheAnswer", true,
        [](Editor& t) {
            t.Choose(1);
            t.Select(1);
        },
        [](TForm2& editor) {
            TypeInto(editor.AnsEd, QStringLiteral("Roma"));
            Commit(editor);
        },
        [](Editor& t) {
            // A changed answer sets the score back, here from 3 to 0, but the question stays
            // switched off as it was.
            EXPECT_EQ(t.Asked(1, 1), Question("Италия", "Roma", 0, false));
            EXPECT_EQ(t.Listed(1)[1], QStringLiteral("Roma"));
            EXPECT_EQ(t.f->ListModel->data(t.f->ListModel->index(1, 2), Qt::DisplayRole),
                QStringLiteral("0"));
            EXPECT_FALSE(t.f->ListModel->Checked(1));
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), 1);
        } },
    { "EditIntoAnotherSection", true,
        [](Editor& t) {
            t.Choose(1);
            t.Select(2);
        },
        [](TForm2& editor) {
            ChooseSection(editor, 2);
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(t.Questions(1), (QStringList { "Франция", "Италия", "Польша" }));
            // "Испания" lands behind "Австрия", as question 1 of "Европа". The move alone sets its
            // score from 1 to 0, though neither text changed.
            EXPECT_EQ(t.Asked(2, 1), Question("Испания", "Мадрид", 0, true));
            // One enabled question left a section that had 3 and joined one that had 1, so both
            // counts come to 2. They have to follow the move on both sides.
            EXPECT_EQ(t.f->Bank.Themes()[1].EnabledCount, 2);
            EXPECT_EQ(t.f->Bank.Themes()[2].EnabledCount, 2);
            // The list keeps showing the section, without the question, and nothing chosen.
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 1);
            EXPECT_EQ(t.Listed(), (QStringList { "Франция", "Италия", "Польша" }));
            EXPECT_EQ(t.f->catalogueView->SelectedRow(), -1);
            EXPECT_EQ(t.f->N6->ImageIndex(), MenuImage::Greyed(MenuImage::Edit));
            EXPECT_FALSE(t.f->N8->isEnabled());
            EXPECT_EQ(t.Count(), QStringLiteral("Вопросов: 3"));
        } },
    { "EditIntoANewSection", true,
        [](Editor& t) {
            t.Choose(1);
            t.Select(1);
        },
        [](TForm2& editor) {
            // This name equals a question's text, which has no bearing on sections: no section is
            // called so, and a new one is made.
            TypeSection(editor, QStringLiteral("Италия"));
            TypeInto(editor.AnsEd, QStringLiteral("Рим!"));
            Commit(editor);
        },
        [](Editor& t) {
            // An ASSERT, because the next line indexes section 4, which exists only if the commit
            // made it.
            ASSERT_EQ(t.f->Bank.SectionCount(), 5);
            EXPECT_EQ(t.f->Bank.Themes()[4],
                Section("Италия", 0, { Question("Италия", "Рим!", 0, false) }));
            EXPECT_EQ(t.Questions(1), (QStringList { "Франция", "Испания", "Польша" }));
            EXPECT_EQ(t.Listed(), (QStringList { "Франция", "Испания", "Польша" }));
            EXPECT_EQ(t.f->catalogueView->CurrentSection(), 1);
        } },
    { "EditAHitInPlace", true,
        [](Editor& t) {
            t.Choose(3);
            // The search runs over the whole catalogue, not just section 3. Row 1 of the hits is
            // "Волга", which is question 0 of section 3, so a hit's row and a question's index
            // must not be mixed up.
            t.Find(QStringLiteral("ол"));
            ASSERT_EQ(t.Listed(), (QStringList { "Польша", "Волга" }));
            t.Select(1);
        },
        [](TForm2& editor) {
            // The hit's question, not row 1 of the section shown before.
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 3);
            EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("Волга"));
            TypeInto(editor.AnsEd, QStringLiteral("Каспийское море"));
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(t.Asked(3, 0), Question("Волга", "Каспийское море", 0, true));
            EXPECT_TRUE(t.f->view.SearchMode);
            EXPECT_EQ(t.Listed(1), (QStringList { "Варшава", "Каспийское море" }));
        } },
    { "EditAHitIntoAnotherSection", true,
        [](Editor& t) {
            // "Волга" has no such letter itself; it is found by its answer, "Каспий". Hits
            // therefore come from both texts of a question.
            t.Find(QStringLiteral("и"));
            ASSERT_EQ(
                t.Listed(), (QStringList { "Франция", "Италия", "Испания", "Австрия", "Волга" }));
            t.Select(1);
        },
        [](TForm2& editor) {
            EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("Италия"));
            ChooseSection(editor, 3);
            Commit(editor);
        },
        [](Editor& t) {
            EXPECT_EQ(t.Questions(1), (QStringList { "Франция", "Испания", "Польша" }));
            EXPECT_EQ(t.Questions(3), (QStringList { "Волга", "Италия" }));
            // Every hit left still names the question it shows.
            EXPECT_EQ(t.Listed(), (QStringList { "Франция", "Испания", "Австрия", "Волга" }));
            // Taking "Италия" out of section 1 moves "Испания" from { 1, 2 } to { 1, 1 }, and its
            // hit has to follow. The moved question itself, now { 3, 1 }, leaves the hits. With
            // stale positions a later edit would open the wrong question.
            EXPECT_EQ(t.f->view.SearchHits,
                (std::vector<Position> { { 1, 0 }, { 1, 1 }, { 2, 0 }, { 3, 0 } }));
            EXPECT_EQ(t.Count(), QStringLiteral("Вопросов: 3"));
        } },
};

INSTANTIATE_TEST_SUITE_P(Table, EditorCommit, ::testing::ValuesIn(CommitCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, NewDoesNothingWhileSearchHitsAreShown)
{
    // No callback is queued because none should run; the opening counter staying at 0 is the
    // proof.
    Choose(1);
    Find(QStringLiteral("и"));
    f->Y1->trigger();
    EXPECT_EQ(script.editorOpenings, 0);
}

TEST_F(Editor, NewWithNoSectionChosenYetChoosesTheRoot)
{
    // Nothing was chosen beforehand, and the editor still opens on item 0, the root. The commit
    // makes the root the current section, and the second opening then files elsewhere and moves
    // the view to 3.
    OpenNew([](TForm2& editor) {
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(editor.ComboBox1->currentText(), QStringLiteral("Все"));
        TypeInto(editor.QueEd, QStringLiteral("Дон"));
        TypeInto(editor.AnsEd, QStringLiteral("Азовское"));
        Commit(editor);
    });
    EXPECT_EQ(Questions(0), (QStringList { "корень", "Дон" }));
    EXPECT_EQ(f->catalogueView->CurrentSection(), 0);
    OpenNew([](TForm2& editor) {
        ChooseSection(editor, 3);
        TypeInto(editor.QueEd, QStringLiteral("Лена"));
        TypeInto(editor.AnsEd, QStringLiteral("Лаптевых"));
        Commit(editor);
    });
    EXPECT_EQ(Questions(3), (QStringList { "Волга", "Лена" }));
    EXPECT_EQ(f->catalogueView->CurrentSection(), 3);
}

TEST_F(Editor, ChangeDoesNothingWithoutAChosenRow)
{
    Choose(1);
    f->N8->trigger();
    // The main-menu twin shows its greyed picture, and nothing opens either.
    f->N6->trigger();
    EXPECT_EQ(script.editorOpenings, 0);
}

TEST_F(Editor, AnEntryWithBlanksOnlyIsRefusedAndTheEditorKeepsItsTexts)
{
    Choose(1);
    // The reply to the message box that the refused commit shows. Replies are queued before the
    // box comes up, because the box is answered from inside the commit.
    dialogs.answers = { QMessageBox::Ok };
    OpenNew([this](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("  \n "));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        Commit(editor);
        // An ASSERT, because messages[0] is read next. Commit returns right after the message,
        // before it signals anything, so the boxes still hold what was typed.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The design's text, and a line that names the field.
        EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("Введены не все данные!\nНе заполнено поле «Вопрос»."));
        EXPECT_TRUE(dialogs.messages[0].caption.isEmpty());
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
        EXPECT_TRUE(editor.isVisible());
        // The blanks are there unchanged, with the typed line break as CR LF. The check trims a
        // copy of the text, not the box.
        EXPECT_EQ(editor.QueEd->Text(), "  \r\n ");
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("ответ"));
    });
    EXPECT_EQ(f->Bank.Themes(), Catalogue());
    EXPECT_FALSE(Written());
}

TEST_F(Editor, AnEmptySectionFieldIsRefusedToo)
{
    Choose(1);
    dialogs.answers = { QMessageBox::Ok };
    OpenNew([this](TForm2& editor) {
        // A single blank typed over the chosen name leaves no item chosen, and the name is empty
        // once trimmed. The entry therefore names no section at all, though both boxes are filled.
        TypeSection(editor, QStringLiteral(" "));
        TypeInto(editor.QueEd, QStringLiteral("вопрос"));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        Commit(editor);
        EXPECT_TRUE(editor.isVisible());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
            QStringLiteral("Введены не все данные!\nНе заполнено поле «Раздел назначения»."));
    });
    EXPECT_EQ(f->Bank.Themes(), Catalogue());
    EXPECT_FALSE(Written());
}

TEST_F(Editor, EveryCloseLeavesItInAddModeEmptyWithNoSectionChosen)
{
    Choose(1);
    Select(0);
    // The close button asks before it drops an unfiled change, and this reply lets the close go
    // on.
    dialogs.answers = { QMessageBox::Yes };
    OpenEdit([](TForm2& editor) {
        TypeInto(editor.AnsEd, QStringLiteral("не сохранится"));
        // Has to be a close from the window system: closeEvent puts its question for spontaneous
        // closes alone, and a close made by the program would pass without it.
        CloseByWindowManager(&editor);
    });
    EXPECT_EQ(f->Bank.Themes(), Catalogue());
    EXPECT_FALSE(Written());
    TForm2& editor = EditorWindow();
    // The same window serves both adding and changing, so the caption, the button and EditMode
    // have to go back on every close. Otherwise the next new question would open as an edit.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавление вопроса"));
    EXPECT_EQ(editor.BitBtn1->text(), QStringLiteral("Добавить"));
    EXPECT_FALSE(editor.EditMode);
    EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(editor.QueEd->Text(), "");
    EXPECT_EQ(editor.AnsEd->Text(), "");
    // Opened again for a new question, it shows the current section.
    OpenNew([](TForm2& editor) {
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
        EXPECT_EQ(editor.QueEd->Text(), "");
    });
}

TEST_F(Editor, NeitherEscapeNorEnterClosesOrCommits)
{
    Choose(1);
    OpenNew([this](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("вопрос"));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        // QDialog would reject, and so close, on Escape. The editor accepts the key and does
        // nothing with it unless a drag is under way.
        PressKey(editor.QueEd, Qt::Key_Escape);
        PressKey(editor.ComboBox1->lineEdit(), Qt::Key_Escape);
        PressKey(editor.ComboBox1->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("вопрос"));
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
        EXPECT_EQ(f->Bank.Themes(), Editor::Catalogue());
    });
}

TEST_F(Editor, EnterInABoxStartsANewLine)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        // The typed line break is one key press but is stored as CR LF, two bytes.
        TypeInto(editor.QueEd, QStringLiteral("первая\nвторая"));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 4).Que, Utf8ToCp1251("первая\r\nвторая"));
}

// A text whose lines an import separated by an LF or a CR alone: the box shows its lines, and
// a commit that changed nothing keeps the stored text and the score.
TEST_F(Editor, ALineFeedOrCarriageReturnAloneOpensAsLinesAndAnUnchangedCommitKeepsItAndTheScore)
{
    Sections sections = Catalogue();
    // One text with a lone CR and one with a lone LF. Both come from a changed copy of the
    // catalogue, since neither could be typed into a box.
    sections[1].Tests[0].Que = "first\rsecond";
    sections[1].Tests[0].Ans = "one\ntwo";
    Open(sections);
    Choose(1);
    Select(0);
    OpenEdit([](TForm2& editor) {
        EXPECT_EQ(editor.QueEd->Text(), "first\r\nsecond");
        EXPECT_EQ(editor.QueEd->blockCount(), 2);
        EXPECT_EQ(editor.AnsEd->Text(), "one\r\ntwo");
        EXPECT_EQ(editor.AnsEd->blockCount(), 2);
        // The boxes hold CR LF where the stored texts do not, yet nothing counts as changed: an
        // unchanged box gives back the text as stored.
        EXPECT_FALSE(editor.HasUnfiledText());
        Commit(editor);
    });
    // The score of 2 is the telling part. Had the expanded line breaks been filed as a change, the
    // score would be 0 and the texts would have CR LF.
    EXPECT_EQ(Asked(1, 0), Question("first\rsecond", "one\ntwo", 2));
    EXPECT_EQ(Saved()[1].Tests[0], Question("first\rsecond", "one\ntwo", 2));
    // A line typed to it is a change: the text is stored as the box holds it.
    Select(0);
    OpenEdit([](TForm2& editor) {
        editor.AnsEd->moveCursor(QTextCursor::End);
        TypeText(editor.AnsEd, QStringLiteral("\nthree"));
        Commit(editor);
    });
    // The two texts are judged separately. The untouched question keeps its lone CR, while the
    // changed answer goes in as the box holds it, with its first break turned into CR LF as well.
    // The score drops from 2 to 0.
    EXPECT_EQ(Asked(1, 0), Question("first\rsecond", "one\r\ntwo\r\nthree", 0));
    // The last edit left the score at 0, where a kept score and a reset one look alike. Setting 7
    // makes the difference visible in the next commit.
    f->Bank.SetScore({ 1, 0 }, 7);
    Select(0);
    OpenEdit([](TForm2& editor) {
        EXPECT_EQ(editor.AnsEd->Text(), "one\r\ntwo\r\nthree");
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 0).Sco, 7);
}

TEST_F(Editor, TheFirstOpeningIsCentredOverTheCatalogueWindowAndLaterOnesKeepThePlace)
{
    program->Form1->move(40, 30);
    Choose(1);
    QPoint moved;
    OpenNew([this, &moved](TForm2& editor) {
        const QRect main = program->Form1->frameGeometry();
        const QSize outer = editor.frameGeometry().size();
        // Both halves are rounded down on their own. For a window 800 wide and an editor 427 wide
        // the offset is 400 - 213 = 187, while halving the difference of 373 would give 186, so
        // the order of the divisions matters for odd sizes.
        EXPECT_EQ(editor.pos(),
            QPoint(main.left() + main.width() / 2 - outer.width() / 2,
                main.top() + main.height() / 2 - outer.height() / 2));
        editor.move(editor.pos() + QPoint(35, 25));
        moved = editor.pos();
    });
    // The catalogue window is moved between the openings, so an editor centred a second time would
    // show up in another place than the one it was left at.
    program->Form1->move(80, 60);
    OpenNew([&moved](TForm2& editor) { EXPECT_EQ(editor.pos(), moved); });
}

// A fixed window without minimise or maximise button; its captions and hints are the
// program's, no button is a default one, and Tab leaves a box.
TEST_F(Editor, IsAFixedWindowWithItsCaptionsAndHints)
{
    const TForm2& editor = EditorWindow();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавление вопроса"));
    // Equal minimum and maximum sizes are what makes the window fixed.
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
    const std::pair<QLabel*, const char*> labels[] = { { editor.Label1, "Раздел назначения" },
        { editor.Label2, "Вопрос" }, { editor.Label3, "Ответ" } };
    for (const auto& [label, caption] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8(caption));
    EXPECT_TRUE(editor.ComboBox1->isEditable());
    // Without this Tab would type a tab into the text, and the keyboard could not leave the box.
    for (const TMemo* box : { editor.QueEd, editor.AnsEd })
        EXPECT_TRUE(box->tabChangesFocus());
    const std::pair<QToolButton*, const char*> buttons[] = { { editor.SpeedButton1, "Зашифровать" },
        { editor.SpeedButton3, "Расшифровать" }, { editor.SpeedButton5, "Поменять местами" },
        { editor.SpeedButton2, "Зашифровать" }, { editor.SpeedButton4, "Расшифровать" } };
    for (const auto& [button, hint] : buttons) {
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(editor.BitBtn1->text(), QStringLiteral("Добавить"));
    // A push button in a QDialog is auto-default unless told otherwise, and then a plain Enter
    // could press it.
    EXPECT_FALSE(editor.BitBtn1->autoDefault());
    EXPECT_FALSE(editor.BitBtn1->isDefault());
}

TEST_F(Editor, TypingOverAChosenNameChoosesNoItem)
{
    Choose(3);
    OpenNew([](TForm2& editor) {
        QLineEdit* field = editor.ComboBox1->lineEdit();
        field->setFocus();
        // End puts the caret behind the name, so the digit extends the chosen name instead of
        // replacing it.
        QTest::keyClick(field, Qt::Key_End);
        TypeText(field, QStringLiteral("2"));
        EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(editor.ComboBox1->currentText(), QStringLiteral("Реки2"));
        // Choosing no item empties an editable combo box, so SectionTyped puts the text and the
        // caret back. The caret at 5, behind "Реки2", shows that typing can go on where it was.
        EXPECT_EQ(field->cursorPosition(), 5);
        // Moving to the boxes keeps it typed.
        editor.QueEd->setFocus();
        EXPECT_EQ(editor.ComboBox1->currentIndex(), -1);
        TypeText(field, QStringLiteral("\u4E2D"));
        EXPECT_EQ(editor.ComboBox1->currentText(), QStringLiteral("Реки2?"));
    });
}

// Every field whose text is stored or compared shows a character it cannot hold as "?" as
// soon as it is typed or pasted.
TEST_F(Editor, TheStoredFieldsShowWhatTheyCannotHoldAsQuestionMarks)
{
    const QString typed = QStringLiteral("ж\u4E2D\U0001F600z");
    const QString shown = QStringLiteral("ж??z");
    TypeText(f->SearchEd, typed);
    EXPECT_EQ(f->SearchEd->text(), shown);
    PasteText(f->SearchEd, typed);
    EXPECT_EQ(f->SearchEd->text(), shown);
    Choose(1);
    OpenNew([&typed, &shown](TForm2& editor) {
        QLineEdit* field = editor.ComboBox1->lineEdit();
        TypeSection(editor, typed);
        EXPECT_EQ(field->text(), shown);
        PasteText(field, typed);
        EXPECT_EQ(field->text(), shown);
        // The caret stands behind the pasted text. Replacing characters in the field must not
        // throw it back to the start or to the old length.
        EXPECT_EQ(field->cursorPosition(), shown.size());
        for (TMemo* box : { editor.QueEd, editor.AnsEd }) {
            TypeInto(box, typed);
            EXPECT_EQ(box->toPlainText(), shown);
        }
    });
}

TEST_F(Editor, TheSwapExchangesTheTextsAsTheyStand)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        editor.QueEd->SetText("one\r\ntwo\r ");
        // The length is given because the text holds a byte 0: built from the literal alone, the
        // string would end after two characters. With the no-break space in front, this checks
        // that the swap neither trims nor cuts.
        editor.AnsEd->SetText(std::string("\xA0x\0y", 4));
        ClickMiddle(editor.SpeedButton5);
        EXPECT_EQ(editor.QueEd->Text(), std::string("\xA0x\0y", 4));
        // The lone CR and the blank behind it come through too; the swap passes on what Text()
        // gives, and trimming is left to the commit.
        EXPECT_EQ(editor.AnsEd->Text(), "one\r\ntwo\r ");
    });
}

TEST_F(Editor, TheCipherButtonsOfAnEmptyOrPlainBoxOpenNoDialog)
{
    Choose(1);
    OpenNew([this](TForm2& editor) {
        // Enciphering needs a box that is not empty, and deciphering needs, on top of that, a text
        // that passes IsEnciphered. The first two clicks fail the one test; of the later two, the
        // question fails as a plain text and the answer as an empty one.
        ClickMiddle(editor.SpeedButton1);
        ClickMiddle(editor.SpeedButton2);
        TypeInto(editor.QueEd, QStringLiteral("простой текст"));
        ClickMiddle(editor.SpeedButton3);
        ClickMiddle(editor.SpeedButton4);
        EXPECT_EQ(script.passwordOpenings, 0);
        EXPECT_TRUE(dialogs.messages.empty());
    });
}

TEST_F(Editor, EachCipherButtonOpensThePasswordDialogForItsBox)
{
    Sections sections = Catalogue();
    // Both texts have to be enciphered, or the two decipher buttons would open nothing. The
    // encipher buttons open for such a text as well, as they ask just for some text.
    sections[1].Tests[0].Que = EncipherText("question", "secret1");
    sections[1].Tests[0].Ans = EncipherText("answer", "secret1");
    Open(sections);
    Choose(1);
    Select(0);
    std::vector<int> tags;
    // One callback for each expected opening, used up in the order of the clicks.
    for (int i = 0; i < 4; ++i) {
        script.password.push_back([&tags](TForm8& dialog) {
            tags.push_back(dialog.Tag);
            // The second field shows for the two encipher tags, which are the ones below
            // DecipherQuestion.
            EXPECT_EQ(dialog.Edit2->isVisible(), dialog.Tag < TForm8::DecipherQuestion);
        });
    }
    OpenEdit([](TForm2& editor) {
        for (QToolButton* button :
            { editor.SpeedButton1, editor.SpeedButton2, editor.SpeedButton3, editor.SpeedButton4 })
            ClickMiddle(button);
    });
    EXPECT_EQ(tags, (std::vector<int> { 0, 1, 2, 3 }));
}

// A seven-character text, its fourth character a blank.
TEST_F(Editor, TheFirstThreeCharactersDraggedToTheEndMoveThereSelected)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TMemo& box = *editor.QueEd;
        TypeInto(&box, QStringLiteral("abc def"));
        SelectWithMouse(box, 0, 3);
        // Index 7 is counted with "abc" still in place. Taking those three characters out moves
        // the drop point to 7 - 3 = 4, behind " def", and there the dropped text stays selected.
        PressMoveRelease(box, 1, box, 7);
        EXPECT_EQ(box.Text(), " defabc");
        EXPECT_EQ(box.SelStart(), 4);
        EXPECT_EQ(box.SelLength(), 3);
        EXPECT_FALSE(editor.Dragging());
        // Dropped back inside its own selection (the dropped text stays selected), nothing
        // changes and the caret stands there.
        PressMoveRelease(box, 4, box, 7);
        EXPECT_EQ(box.Text(), " defabc");
        EXPECT_EQ(box.SelStart(), 7);
        EXPECT_EQ(box.SelLength(), 0);
    });
}

// "один два три", "один" selected with the mouse, then a click at the end: the caret goes
// there and nothing moves (a drag needs the pointer moved with the button held).
TEST_F(Editor, AClickAfterASelectionPlacesTheCaretAndMovesNothing)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TMemo& box = *editor.QueEd;
        TypeInto(&box, QStringLiteral("один два три"));
        SelectWithMouse(box, 0, 4);
        ASSERT_EQ(box.SelLength(), 4);
        PointerMove(box.viewport(), PointOfIndex(box, 12));
        // Index 12 is outside the selection, so the editor leaves this press to the box, which
        // places the caret itself.
        PointerClick(box.viewport(), PointOfIndex(box, 12));
        EXPECT_EQ(box.Text(), Utf8ToCp1251("один два три"));
        EXPECT_EQ(box.SelStart(), 12);
        EXPECT_EQ(box.SelLength(), 0);
        // A click inside the selection puts the caret there too.
        SelectWithMouse(box, 0, 4);
        PointerMove(box.viewport(), PointOfIndex(box, 2));
        // This press is on the selection, so the editor holds it back and the box never sees it.
        // On release without a drag the editor sets the caret at the pressed point; without that
        // step the click would leave the selection standing.
        PointerClick(box.viewport(), PointOfIndex(box, 2));
        EXPECT_EQ(box.Text(), Utf8ToCp1251("один два три"));
        EXPECT_EQ(box.SelStart(), 2);
        EXPECT_EQ(box.SelLength(), 0);
        EXPECT_FALSE(editor.Dragging());
        // A hand's tremble of a pixel or two is still a click.
        SelectWithMouse(box, 0, 4);
        PointerMove(box.viewport(), PointOfIndex(box, 1));
        PointerPress(box.viewport(), PointOfIndex(box, 1));
        // Too short a way to reach Qt's start-drag distance, so the press stays pending and its
        // release counts as a click.
        PointerMove(box.viewport(), PointOfIndex(box, 1) + QPoint(2, 1));
        EXPECT_FALSE(editor.Dragging());
        PointerRelease(box.viewport(), PointOfIndex(box, 1) + QPoint(2, 1));
        EXPECT_EQ(box.Text(), Utf8ToCp1251("один два три"));
        EXPECT_EQ(box.SelLength(), 0);
    });
}

TEST_F(Editor, TextDraggedFromTheQuestionIntoTheAnswerMovesThere)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("first\nsecond line"));
        TypeInto(editor.AnsEd, QStringLiteral("answer"));
        // "first" and its line break.
        SelectWithMouse(*editor.QueEd, 0, 7);
        // The drop is at 6, the end of "answer". Unlike a drop into the same box, nothing is taken
        // out in front of it, so the index needs no shift.
        PressMoveRelease(*editor.QueEd, 2, *editor.AnsEd, 6);
        EXPECT_EQ(editor.QueEd->Text(), "second line");
        EXPECT_EQ(editor.AnsEd->Text(), "answerfirst\r\n");
        EXPECT_EQ(editor.AnsEd->SelStart(), 6);
        EXPECT_EQ(editor.AnsEd->SelLength(), 7);
        EXPECT_TRUE(editor.AnsEd->hasFocus());
    });
}

TEST_F(Editor, BothBoxesShowTheDragInTheHintColourAndTheQuizWaitsMeanwhile)
{
    Choose(1);
    OpenNew([this](TForm2& editor) {
        TMemo& box = *editor.QueEd;
        TypeInto(&box, QStringLiteral("abc def"));
        SelectWithMouse(box, 0, 3);
        QWidget* area = box.viewport();
        PointerMove(area, PointOfIndex(box, 1));
        PointerPress(area, PointOfIndex(box, 1));
        EXPECT_FALSE(editor.Dragging()); // held, not moved yet
        // The selection survives the press because the box was not given it; the box would have
        // cleared the selection to place its caret.
        EXPECT_EQ(box.SelLength(), 3);
        PointerMove(area, PointOfIndex(box, 6));
        EXPECT_TRUE(editor.Dragging());
        const QColor hint = QApplication::palette().color(QPalette::ToolTipBase);
        EXPECT_EQ(editor.QueEd->palette().color(QPalette::Base), hint);
        EXPECT_EQ(editor.AnsEd->palette().color(QPalette::Base), hint);
        // The hold begins with the drag, not with the press: a quiz question popping up now would
        // take the pointer away.
        EXPECT_TRUE(f->quizControl->Held());
        // Escape gives the drag up: nothing moves.
        PressKey(&box, Qt::Key_Escape);
        EXPECT_FALSE(editor.Dragging());
        EXPECT_FALSE(f->quizControl->Held());
        EXPECT_EQ(editor.QueEd->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Base));
        // The button is let go only after the drag was given up. No press is remembered any more,
        // so this release drops nothing and the text stays.
        PointerRelease(area, PointOfIndex(box, 7));
        EXPECT_EQ(box.Text(), "abc def");
        EXPECT_TRUE(editor.isVisible());
    });
}

TEST_F(Editor, ACommitEmptiesTheDragState)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("abc def"));
        TypeInto(editor.AnsEd, QStringLiteral("a"));
        SelectWithMouse(*editor.QueEd, 0, 3);
        // A press held on the selection, and Ctrl+Enter meanwhile.
        PointerMove(editor.QueEd->viewport(), PointOfIndex(*editor.QueEd, 1));
        PointerPress(editor.QueEd->viewport(), PointOfIndex(*editor.QueEd, 1));
        // A held press is not yet a drag, so ending a drag in done() would not clear it. Finish
        // resets the state, which is what the comparison below relies on.
        EXPECT_TRUE(editor.drag.DragPending);
        PressKey(editor.AnsEd, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(EditorWindow().drag, MemoDragState {});
    EXPECT_EQ(Questions(1).last(), QStringLiteral("abc def"));
}

// A question answered while the editor is open refreshes the list, which leaves no row
// chosen: the commit still changes the question the editor was opened for.
TEST_F(Editor, ACommitAfterTheQuizRefreshedTheListActsOnTheQuestionOpened)
{
    // Row 3 is "Польша".
    ASSERT_NO_FATAL_FAILURE(StartQuizThatGivesUp(3));
    OpenEdit([this](TForm2& editor) {
        TickNow();
        // The premise of the test: the quiz has taken the chosen row away while the editor is
        // open, so the commit cannot go by the list's selection.
        ASSERT_EQ(f->catalogueView->SelectedRow(), -1);
        TypeInto(editor.AnsEd, QStringLiteral("Warszawa"));
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 3), Question("Польша", "Warszawa", 0, true));
    // The question given up in the quiz keeps the score the quiz gave it; the editor's commit does
    // not overwrite it.
    EXPECT_EQ(Asked(0, 0).Sco, -1);
    EXPECT_EQ(Listed(1), (QStringList { "Париж", "Рим", "Мадрид", "Warszawa" }));
    EXPECT_EQ(Saved(), f->Bank.Themes());
}

TEST_F(Editor, AMoveAfterTheQuizRefreshedTheListTakesTheRightRowAway)
{
    ASSERT_NO_FATAL_FAILURE(StartQuizThatGivesUp(0));
    OpenEdit([this](TForm2& editor) {
        TickNow();
        ChooseSection(editor, 3);
        Commit(editor);
    });
    EXPECT_EQ(Questions(1), (QStringList { "Италия", "Испания", "Польша" }));
    // The row of "Франция" has to go although no row is chosen. Removing by the selection would
    // take away nothing, or the wrong row.
    EXPECT_EQ(Listed(), (QStringList { "Италия", "Испания", "Польша" }));
    EXPECT_EQ(Questions(3), (QStringList { "Волга", "Франция" }));
}

// An enciphered text may begin with a blank, which the commit's trim must not take.
std::string EncipheredWithLeadingBlank(const std::string& password)
{
    // Tries one first character after another until the enciphered text happens to begin with a
    // blank. The same text and password give the same result, so the search ends at the same text
    // on every run.
    for (int first = 33; first < 256; ++first) {
        const std::string text
            = EncipherText(std::string(1, static_cast<char>(first)) + " ответ", password);
        // The second condition makes the loss of the blank show: without it the rest must no
        // longer pass as enciphered. Otherwise a trimmed text could still pass the callers'
        // checks.
        if (text.front() == ' ' && !IsEnciphered(std::string_view(text).substr(1)))
            return text;
    }
    // No candidate fitted. The callers assert on an empty result, so this shows as a failure and
    // not as a test of nothing.
    return {};
}

TEST_F(Editor, AnEncipheredTextBeginningWithABlankKeepsItThroughTheCommit)
{
    const std::string enciphered = EncipheredWithLeadingBlank("secret1");
    ASSERT_FALSE(enciphered.empty());
    Sections sections = Catalogue();
    sections[1].Tests[0].Ans = enciphered;
    Open(sections);
    Choose(1);
    Select(0);
    OpenEdit([](TForm2& editor) {
        // The question is changed, so the commit really files something, while the answer with its
        // leading blank is left alone.
        TypeInto(editor.QueEd, QStringLiteral("Франция?"));
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 0).Ans, enciphered);
    EXPECT_TRUE(IsEnciphered(Asked(1, 0).Ans));
    EXPECT_EQ(Saved()[1].Tests[0].Ans, enciphered);
}

TEST_F(Editor, EveryByteOfATextGoesThroughTheEditorTheFileAndAReload)
{
    // Blanks inside the text stay; only those at its ends go.
    const std::string odd("a\0b\xA0"
                          "c\x01\x98z",
        8);
    Sections sections = Catalogue();
    // Eight bytes, among them a 0, a no-break space, a control character and 0x98, which
    // Windows-1251 assigns to no character. The literal is split after \xA0 because the following
    // c is a hex digit and would be read as part of the escape.
    sections[1].Tests[0].Que = odd;
    Open(sections);
    Choose(1);
    // The bytes are checked at each station in turn: the list's model, the box, the bank, the file
    // and the next start, so a failure tells where one was lost.
    EXPECT_EQ(f->ListModel->Row(0).Que, odd);
    EXPECT_EQ(
        f->ListModel->data(f->ListModel->index(0, 0), Qt::DisplayRole).toString(), FromCp1251(odd));
    Select(0);
    OpenEdit([&odd](TForm2& editor) {
        EXPECT_EQ(editor.QueEd->Text(), odd);
        TypeInto(editor.AnsEd, QStringLiteral("Paris"));
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 0).Que, odd);
    EXPECT_EQ(Saved()[1].Tests[0].Que, odd);
    // The next start reads it back as it was.
    program.reset();
    Start();
    // The pointer led into the old Form1, which is gone with the old program, so it has to be
    // taken from the new one before the next check.
    f = &Inside(*program->Form1);
    EXPECT_EQ(Asked(1, 0).Que, odd);
    EXPECT_EQ(Asked(1, 0).Ans, "Paris");
}

TEST_F(Editor, ANewRowInALongSectionIsScrolledIntoView)
{
    Sections sections = Catalogue();
    // With "Волга" the section has 81 questions, rows 0 to 80, so the new one is row 81, far below
    // what the list shows without scrolling.
    for (int i = 0; i < 80; ++i)
        sections[3].Tests.push_back(TTest { "river " + std::to_string(i), "sea", 0, false });
    Open(sections);
    Choose(3);
    OpenNew([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("последняя"));
        TypeInto(editor.AnsEd, QStringLiteral("река"));
        Commit(editor);
    });
    const QRect row = f->ListView1->visualRect(f->ListModel->index(81, 0));
    EXPECT_TRUE(f->ListView1->viewport()->rect().contains(row));
    EXPECT_EQ(f->catalogueView->SelectedRow(), 81);
}

// Thirty words typed in a row: each "Добавить и продолжить" files one, empties the boxes for
// the next, keeps the section and puts the keys in the question box.
TEST_F(Editor, AddAndContinueFilesEachQuestionAndKeepsTheEditorForTheNext)
{
    Choose(3);
    const std::pair<const char*, const char*> words[]
        = { { "Дон", "Азовское" }, { "Лена", "Лаптевых" }, { "Обь", "Карское" } };
    std::vector<bool> writtenAfterEach;
    OpenNew([&](TForm2& editor) {
        EXPECT_TRUE(editor.AddAndContinue->isVisible());
        EXPECT_EQ(editor.AddAndContinue->text(), QStringLiteral("Добавить и продолжить"));
        for (const auto& [que, ans] : words) {
            // Written() would stay true after the first commit. Removing the file each time makes
            // it tell whether this very commit wrote it.
            QFile::remove(FilePath(QStringLiteral("questions.qls")));
            TypeInto(editor.QueEd, QString::fromUtf8(que));
            TypeInto(editor.AnsEd, QString::fromUtf8(ans));
            ClickMiddle(editor.AddAndContinue);
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.QueEd->Text(), "");
            EXPECT_EQ(editor.AnsEd->Text(), "");
            // Unlike a close, this path leaves the section chosen; just the two boxes are emptied.
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 3);
            EXPECT_EQ(QApplication::focusWidget(), editor.QueEd);
            // Finish measures the entry afresh after emptying the boxes. Compared with the state
            // before the commit, the empty boxes could count as a change and the close below would
            // ask.
            EXPECT_FALSE(editor.HasUnfiledText());
            writtenAfterEach.push_back(Written());
        }
        // Nothing typed since: the close asks nothing.
        CloseByWindowManager(&editor);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Questions(3), (QStringList { "Волга", "Дон", "Лена", "Обь" }));
    EXPECT_EQ(Listed(), (QStringList { "Волга", "Дон", "Лена", "Обь" }));
    EXPECT_EQ(writtenAfterEach, (std::vector<bool> { true, true, true }));
    EXPECT_EQ(Saved(), f->Bank.Themes());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Editor, AddAndContinueIntoATypedSectionKeepsThatNewSection)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TypeSection(editor, QStringLiteral("Моря"));
        TypeInto(editor.QueEd, QStringLiteral("Чёрное"));
        TypeInto(editor.AnsEd, QStringLiteral("Босфор"));
        ClickMiddle(editor.AddAndContinue);
        // The commit has made section 4 and chosen it in the list. Had the name stayed merely
        // typed, the next question would make a second section called "Моря".
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 4);
        EXPECT_EQ(editor.ComboBox1->currentText(), QStringLiteral("Моря"));
        TypeInto(editor.QueEd, QStringLiteral("Балтийское"));
        TypeInto(editor.AnsEd, QStringLiteral("Зунд"));
        // Ctrl+Enter files the last one and closes.
        PressKey(editor.AnsEd, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(editor.isVisible());
    });
    ASSERT_EQ(f->Bank.SectionCount(), 5);
    EXPECT_EQ(Questions(4), (QStringList { "Чёрное", "Балтийское" }));
    EXPECT_TRUE(InStepWithTheTree());
}

TEST_F(Editor, CtrlEnterFilesFromEveryFieldAndWithShiftGoesOn)
{
    Choose(1);
    OpenNew([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("Германия"));
        TypeInto(editor.AnsEd, QStringLiteral("Берлин"));
        // With Shift held the editor stays open for the next question. The event filter takes the
        // key before the box can turn it into a line break.
        PressKey(editor.QueEd, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.QueEd->Text(), "");
        TypeInto(editor.QueEd, QStringLiteral("Греция"));
        TypeInto(editor.AnsEd, QStringLiteral("Афины"));
        // Key_Enter is the keypad's key and counts like Return. In this field the filter tests for
        // Ctrl+Enter first, since it swallows a plain Enter.
        PressKey(editor.ComboBox1->lineEdit(), Qt::Key_Enter, Qt::ControlModifier);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Questions(1),
        (QStringList { "Франция", "Италия", "Испания", "Польша", "Германия", "Греция" }));
    // In a box the key makes no line of its own.
    EXPECT_EQ(Asked(1, 4).Que, Utf8ToCp1251("Германия"));
    // In edit mode Ctrl+Enter files the change and closes; Shift changes nothing of that.
    Select(0);
    OpenEdit([](TForm2& editor) {
        EXPECT_FALSE(editor.AddAndContinue->isVisible());
        TypeInto(editor.AnsEd, QStringLiteral("Paris"));
        // There is no next question to go on to in edit mode, so Commit ignores the wish to stay
        // open and the editor closes.
        PressKey(editor.AnsEd, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Asked(1, 0), Question("Франция", "Paris", 0));
}

// The close button loses what was typed and not filed: it asks, and "Нет" keeps the editor
// with its texts.
TEST_F(Editor, ClosingWithTypedTextAsksAndNoKeepsIt)
{
    Choose(1);
    // Taken in order: the first close is refused and the second goes through.
    dialogs.answers = { QMessageBox::No, QMessageBox::Yes };
    OpenNew([this](TForm2& editor) {
        TypeInto(editor.AnsEd, QStringLiteral("Берлин"));
        CloseByWindowManager(&editor);
        // On "Нет" the close event is ignored, so nothing is reset and the text is still there.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("Берлин"));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Закрыть без сохранения?"));
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::No);
        CloseByWindowManager(&editor);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(f->Bank.Themes(), Catalogue());
    EXPECT_FALSE(Written());
}

TEST_F(Editor, ClosingAsksNothingWhenNothingWouldBeLost)
{
    Choose(1);
    // Blanks alone, a section chosen and an unchanged question lose nothing.
    OpenNew([](TForm2& editor) {
        // Blanks trim to the same empty text the editor opened with, and in add mode a section by
        // itself is nothing to lose.
        TypeInto(editor.QueEd, QStringLiteral("  \n"));
        ChooseSection(editor, 3);
        CloseByWindowManager(&editor);
        EXPECT_FALSE(editor.isVisible());
    });
    Select(0);
    OpenEdit([](TForm2& editor) {
        // The blanks around the stored answer go in the trim, so the entry equals the one measured
        // at the opening.
        TypeInto(editor.AnsEd, QStringLiteral(" Париж "));
        EXPECT_FALSE(editor.HasUnfiledText());
        CloseByWindowManager(&editor);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(dialogs.messages.empty());
    // A question moved to another section is a change.
    Select(0);
    dialogs.answers = { QMessageBox::Yes };
    OpenEdit([](TForm2& editor) {
        ChooseSection(editor, 3);
        EXPECT_TRUE(editor.HasUnfiledText());
        CloseByWindowManager(&editor);
    });
    // No message had come up to this point, so the one counted here belongs to the move to another
    // section.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Ctrl+Z takes back a swap, a drop from one box into the other and an encipher, in both
// boxes at once where both changed; Ctrl+Shift+Z makes the swap again.
TEST_F(Editor, CtrlZUndoesASwapADropAndAnEncipher)
{
    Choose(1);
    // Queued at the start but used only when the encipher button is clicked, far below.
    script.password.push_back(
        [](TForm8& dialog) { SetPassword(dialog, QStringLiteral("secret1")); });
    OpenNew([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("вопрос\nв две строки"));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        ClickMiddle(editor.SpeedButton5);
        ASSERT_EQ(editor.QueEd->Text(), Utf8ToCp1251("ответ"));
        // The swap was started from neither box, and Ctrl+Z in the answer box has to take it back
        // in both. Undoing it in one alone would leave the same text twice and lose the other.
        PressKey(editor.AnsEd, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("вопрос\r\nв две строки"));
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("ответ"));
        // Made again from the other box, to show that it does not matter which of them has the
        // keys.
        PressKey(editor.QueEd, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("ответ"));
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("вопрос\r\nв две строки"));
        PressKey(editor.QueEd, Qt::Key_Z, Qt::ControlModifier);

        // "вопрос" and its line break dragged into the answer box, and taken back.
        SelectWithMouse(*editor.QueEd, 0, 8);
        PressMoveRelease(*editor.QueEd, 2, *editor.AnsEd, 5);
        ASSERT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("ответвопрос\r\n"));
        PressKey(editor.AnsEd, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("вопрос\r\nв две строки"));
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("ответ"));

        ClickMiddle(editor.SpeedButton2);
        ASSERT_EQ(editor.AnsEd->Text(), EncipherText(Utf8ToCp1251("ответ"), "secret1"));
        // Enciphering changed one box, so it is not recorded as a change of both. The undo falls
        // to the box's own step, and the question stays as it is.
        PressKey(editor.AnsEd, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor.AnsEd->Text(), Utf8ToCp1251("ответ"));
        // The line breaks still count as two in every index.
        EXPECT_EQ(editor.QueEd->blockCount(), 2);
        // Index 6 is right behind "вопрос", so these two characters are exactly the CR LF. If undo
        // had brought the break back as a single character, the length would not come out as 2.
        editor.QueEd->SetSelection(6, 2);
        EXPECT_EQ(editor.QueEd->SelLength(), 2);
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 4), Question("вопрос\r\nв две строки", "ответ"));
}

// A typed number after a blank that passes the integrity test by chance is a plain text:
// it is stored without the blank and can be answered. Only a text enciphered in the editor
// (or opened enciphered) keeps the blanks it begins with.
TEST_F(Editor, APlainTextNeverKeepsLeadingBlanks)
{
    std::string passing;
    // Looks for a number that passes the integrity test by chance when a blank stands before it,
    // the one case where a plain text could be taken for an enciphered one.
    for (int number = 1; number <= 2100 && passing.empty(); ++number) {
        if (IsEnciphered(" " + std::to_string(number)))
            passing = std::to_string(number);
    }
    ASSERT_FALSE(passing.empty());
    const std::string enciphered = EncipheredWithLeadingBlank("secret1");
    ASSERT_FALSE(enciphered.empty());
    Choose(1);
    OpenNew([&passing](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("Число"));
        TypeInto(editor.AnsEd, QString::fromStdString(" " + passing));
        Commit(editor);
    });
    // Passing the test is not enough to keep the blank: the text was typed, so it is not among
    // those the editor knows to be enciphered.
    EXPECT_EQ(Asked(1, 4).Ans, passing);
    // Pasted in, an enciphered text is not known as one: it is trimmed as well.
    OpenNew([&enciphered](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("Вставлен"));
        PasteText(editor.AnsEd, FromCp1251(enciphered));
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 5).Ans, enciphered.substr(1));
    // Opened enciphered and swapped into the other box, it is still known.
    Sections sections = Catalogue();
    sections[1].Tests[0].Ans = enciphered;
    Open(sections);
    Choose(1);
    Select(0);
    OpenEdit([](TForm2& editor) {
        // The editor remembers enciphered texts by their content, not by their box, so the swap
        // does not make it forget.
        ClickMiddle(editor.SpeedButton5);
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 0).Que, enciphered);
    EXPECT_EQ(Asked(1, 0).Ans, Utf8ToCp1251("Франция"));
}

TEST_F(Editor, TabReachesEveryButton)
{
    Choose(1);
    std::vector<QWidget*> reached;
    OpenNew([&reached](TForm2& editor) {
        // An editable combo box is the focus proxy of its line edit, so the focus lands on
        // ComboBox1 itself, which is what the expected order begins with.
        editor.ComboBox1->lineEdit()->setFocus(Qt::TabFocusReason);
        // Ten widgets and ten presses of Tab: the widget is noted before each press, and the
        // eleventh entry, taken after the loop, must be the first one again.
        for (int i = 0; i < 10; ++i) {
            reached.push_back(QApplication::focusWidget());
            PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
        reached.push_back(QApplication::focusWidget());
        // Space presses the focused picture button.
        TypeInto(editor.QueEd, QStringLiteral("вопрос"));
        TypeInto(editor.AnsEd, QStringLiteral("ответ"));
        editor.SpeedButton5->setFocus(Qt::TabFocusReason);
        PressKey(editor.SpeedButton5, Qt::Key_Space);
        EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("ответ"));
    });
    TForm2& editor = EditorWindow();
    const std::vector<QWidget*> order { editor.ComboBox1, editor.QueEd, editor.AnsEd,
        editor.AddAndContinue, editor.BitBtn1, editor.SpeedButton1, editor.SpeedButton3,
        editor.SpeedButton5, editor.SpeedButton2, editor.SpeedButton4, editor.ComboBox1 };
    // The sizes are asserted first because the loop reads both lists by the same index.
    ASSERT_EQ(reached.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(reached[i], order[i]) << i;
}

} // namespace
} // namespace memoral::test
