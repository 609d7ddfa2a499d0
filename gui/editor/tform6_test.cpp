// The question viewer: filled by a double click on a row (hits too), shown by "Окно
// просмотра", its decipher buttons only beside enciphered texts, deciphering for reading only.
#include "gui/editor/tform6.h"

#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/typing.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace memoral::test {
namespace {

// Each test starts with the catalogue open and section 1, "Столицы", chosen, so rows 0 to 3 are
// that section's questions unless a test searches or opens another catalogue.
class Viewer : public EditingProgram
{
public:
    static Sections Catalogue()
    {
        // Row 0 is plain, row 1 has a bare line feed in its question, row 2 an enciphered answer
        // with a full line break, row 3 an enciphered question. Section 2 holds the only text with
        // "Каспий", for the search test.
        return { Section("Все", 0),
            Section("Столицы", 0,
                { Question("Франция", "Париж"), TTest { "first\nsecond", "plain", 3, true },
                    TTest { Utf8ToCp1251("Италия"),
                        EncipherText(Utf8ToCp1251("Рим\r\nна Тибре"), "secret1"), 2, true },
                    TTest { EncipherText(Utf8ToCp1251("Вопрос"), "secret1"), Utf8ToCp1251("ответ"),
                        0, false } }),
            Section("Реки", 0, { Question("Волга", "Каспий") }) };
    }

    void SetUp() override
    {
        EditingProgram::SetUp();
        Open(Catalogue());
        Choose(1);
    }

    TForm6& V() const { return *program->Form6; }
    void Show(int row)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(DoubleClickRow(*f, row));
        ASSERT_TRUE(V().isVisible());
    }
    // A decipher button of the viewer clicked, and the password given in the dialog.
    void Decipher(QToolButton* button, const QString& password)
    {
        // Queued before the click, because the dialog runs inside it: when ClickMiddle returns,
        // the password has been given and the result can be checked. The password is captured by
        // value since the queue keeps the lambda.
        script.password.push_back([password](TForm8& dialog) { EnterPassword(dialog, password); });
        ClickMiddle(button);
    }

    void TearDown() override
    {
        // The viewer is a window of its own, so it is hidden before the base class takes the
        // program down. There may be no program if the set-up failed.
        if (program)
            V().hide();
        EditingProgram::TearDown();
    }
};

// A window the user can resize, its halves split between the question and the answer; a
// decipher button shows only beside an enciphered text.
TEST_F(Viewer, IsAResizableWindowOfTwoHalvesWithDecipherButtons)
{
    // Opened from the menu with no question filled in, so the button panels are as the constructor
    // left them.
    f->N54->trigger();
    const TForm6& viewer = V();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Просмотр вопроса"));
    // A window of fixed size would have equal minimum and maximum sizes.
    EXPECT_NE(viewer.minimumSize(), viewer.maximumSize());
    EXPECT_EQ(viewer.Splitter1->orientation(), Qt::Vertical);
    EXPECT_EQ(viewer.Splitter1->widget(0), viewer.Panel1);
    EXPECT_EQ(viewer.Splitter1->widget(1), viewer.Panel3);
    EXPECT_TRUE(viewer.Panel2->isHidden());
    EXPECT_FALSE(viewer.Panel4->isHidden());
    for (const QToolButton* button : { viewer.SpeedButton1, viewer.SpeedButton2 }) {
        EXPECT_EQ(button->toolTip(), QStringLiteral("Расшифровать"));
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(Viewer, ADoubleClickShowsTheRowsQuestionBesideTheCatalogueWindow)
{
    Show(1);
    // The stored question has a bare "\n"; the box shows it as "\r\n", while ViewedQuestion below
    // still equals the stored one.
    EXPECT_EQ(V().Memo1->Text(), "first\r\nsecond");
    EXPECT_EQ(V().Memo1->blockCount(), 2);
    EXPECT_EQ(V().Memo2->Text(), "plain");
    EXPECT_TRUE(V().Panel2->isHidden());
    EXPECT_TRUE(V().Panel4->isHidden());
    EXPECT_EQ(V().ViewedQuestion, Asked(1, 1));
    // Not modal: the catalogue window goes on taking the user's clicks.
    EXPECT_FALSE(V().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Selecting another row does not refill the viewer; that takes a double click.
    Select(0);
    EXPECT_EQ(V().Memo1->Text(), "first\r\nsecond");
}

TEST_F(Viewer, OnlyAnEncipheredTextHasItsDecipherButton)
{
    Show(2);
    EXPECT_TRUE(V().Panel2->isHidden());
    EXPECT_FALSE(V().Panel4->isHidden());
    // The viewer is still open from row 2, so this fill has to hide one button and bring back the
    // other.
    Show(3);
    EXPECT_FALSE(V().Panel2->isHidden());
    EXPECT_TRUE(V().Panel4->isHidden());
}

TEST_F(Viewer, TheAnswerDecipheredForReadingChangesNothingStored)
{
    Show(2);
    // Taken before deciphering, to compare with the catalogue, the list's row and, at the end, the
    // viewer filled anew.
    const std::string enciphered = Asked(1, 2).Ans;
    Decipher(V().SpeedButton2, QStringLiteral("secret1"));
    EXPECT_EQ(V().Memo2->Text(), Utf8ToCp1251("Рим\r\nна Тибре"));
    EXPECT_EQ(V().Memo2->blockCount(), 2);
    EXPECT_TRUE(V().Panel4->isHidden());
    EXPECT_EQ(V().Tag, 0);
    EXPECT_EQ(Asked(1, 2).Ans, enciphered);
    EXPECT_EQ(f->ListModel->Row(2).Ans, enciphered);
    EXPECT_FALSE(Written());
    // The editor uses the same password dialog; its empty boxes show that the result went to the
    // viewer alone.
    EXPECT_EQ(EditorWindow().QueEd->Text(), "");
    EXPECT_EQ(EditorWindow().AnsEd->Text(), "");
    // The same row again: the stored text and its button.
    Show(2);
    EXPECT_EQ(V().Memo2->Text(), enciphered);
    EXPECT_FALSE(V().Panel4->isHidden());
}

TEST_F(Viewer, TheQuestionDecipheredWithTheDialogOverTheViewer)
{
    Show(3);
    // Moved off the desktop's centre, so a dialog centred on the desktop instead of the viewer
    // would fail the check.
    V().move(V().pos() + QPoint(60, 45));
    script.password.push_back([this](TForm8& dialog) {
        const QRect viewer = program->Form6->frameGeometry();
        const QSize outer = dialog.frameGeometry().size();
        // Each half is rounded down by itself: for widths 366 and 201 the offset is 183 - 100 =
        // 83, where halving the difference of 165 would give 82.
        EXPECT_EQ(dialog.pos(),
            QPoint(viewer.left() + viewer.width() / 2 - outer.width() / 2,
                viewer.top() + viewer.height() / 2 - outer.height() / 2));
        EXPECT_EQ(dialog.Tag, TForm8::DecipherQuestion);
        EnterPassword(dialog, QStringLiteral("secret1"));
    });
    ClickMiddle(V().SpeedButton1);
    EXPECT_EQ(V().Memo1->Text(), Utf8ToCp1251("Вопрос"));
    EXPECT_TRUE(V().Panel2->isHidden());
    EXPECT_EQ(EditorWindow().QueEd->Text(), "");
}

TEST_F(Viewer, AFailedDecipherLeavesTheStoredTextAndHidesTheButton)
{
    // SetUp has already opened the unchanged catalogue, so an altered copy is opened over it and
    // the section chosen again.
    Sections sections = Catalogue();
    const std::string enciphered = EncipherText(TextWithMarkedCheck("secret1"), "secret1");
    sections[1].Tests[2].Ans = enciphered;
    Open(sections);
    Choose(1);
    // Too short a password: refused with its message; the dialog, given up then, leaves the
    // button for another try.
    Show(2);
    // One answer for each of the three refusals below. The messages pile up, so each attempt is
    // checked at the next index.
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok };
    // "short" has five characters, one under the minimum.
    Decipher(V().SpeedButton2, QStringLiteral("short"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Длина пароля должна быть не меньше 6 и не больше 10 символов"));
    EXPECT_EQ(V().Memo2->Text(), enciphered);
    EXPECT_FALSE(V().Panel4->isHidden());
    EXPECT_EQ(V().Tag, 0);
    // A result with control characters: "Неверный пароль", and the button stays too.
    Decipher(V().SpeedButton2, FromCp1251(WrongPasswordPastTheCheck(enciphered, "secret1", true)));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Неверный пароль"));
    EXPECT_EQ(V().Memo2->Text(), enciphered);
    EXPECT_FALSE(V().Panel4->isHidden());
    // One of the other parity: the check's message, and the button goes.
    Decipher(V().SpeedButton2, FromCp1251(PasswordOfParity(1 - Parity("secret1"), "secret1")));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text,
        QStringLiteral("Текст не является закодированным либо код испорчен"));
    EXPECT_EQ(V().Memo2->Text(), enciphered);
    // Of the three refusals only this one takes the button away; the text stays as stored in all
    // of them.
    EXPECT_TRUE(V().Panel4->isHidden());
}

TEST_F(Viewer, InSearchModeADoubleClickShowsTheHitsQuestion)
{
    // The lower-case word matches the answer "Каспий" in section 2 though section 1 is chosen. Row
    // 0 is now that hit, "Волга", and no longer "Франция".
    Find(QStringLiteral("каспий"));
    ASSERT_EQ(Listed(), QStringList { "Волга" });
    Show(0);
    EXPECT_EQ(V().Memo1->Text(), Utf8ToCp1251("Волга"));
    EXPECT_EQ(V().Memo2->Text(), Utf8ToCp1251("Каспий"));
}

TEST_F(Viewer, ViewingWindowBeforeAnyDoubleClickIsEmpty)
{
    f->N54->trigger();
    EXPECT_TRUE(V().isVisible());
    EXPECT_EQ(V().Memo1->Text(), "");
    EXPECT_EQ(V().Memo2->Text(), "");
}

TEST_F(Viewer, LaterEditsDeletionsAndTypingLeaveItsTextsAsTheyWere)
{
    Show(0);
    // The caret goes to the end first, so the typed text is added after "Париж".
    QTest::keyClick(V().Memo2, Qt::Key_End, Qt::ControlModifier);
    TypeText(V().Memo2, QStringLiteral(" typed"));
    EXPECT_EQ(Asked(1, 0).Ans, Utf8ToCp1251("Париж"));
    Select(0);
    OpenEdit([](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("Франция!"));
        Commit(editor);
    });
    // The reply to the deletion's question has to be waiting before the menu item is triggered.
    dialogs.answers = { QMessageBox::Yes };
    Select(0);
    f->N9->trigger();
    // The renamed "Франция!" is gone and the old row 1 has moved to the front, yet the viewer
    // still shows the texts it was filled with.
    EXPECT_EQ(Questions(1).front(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(V().Memo1->Text(), Utf8ToCp1251("Франция"));
    EXPECT_EQ(V().Memo2->Text(), Utf8ToCp1251("Париж typed"));
    // "Окно просмотра" brings it up as it is.
    V().hide();
    f->N54->trigger();
    EXPECT_EQ(V().Memo1->Text(), Utf8ToCp1251("Франция"));
}

TEST_F(Viewer, IsCentredOnTheDesktopTheFirstTimeAndLaterStaysWhereItWasLeft)
{
    Show(0);
    // Centring goes by the primary screen's whole geometry, with no room taken off for panels or
    // docks.
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = V().frameGeometry().size();
    EXPECT_EQ(V().pos(),
        QPoint(desk.left() + desk.width() / 2 - outer.width() / 2,
            desk.top() + desk.height() / 2 - outer.height() / 2));
    // The two offsets differ in size and sign, so mixed-up axes would not pass unnoticed.
    V().move(V().pos() + QPoint(-70, 33));
    const QPoint left = V().pos();
    CloseByWindowManager(&V());
    EXPECT_FALSE(V().isVisible());
    // A different row on purpose: filling in another question must not move the window.
    Show(1);
    EXPECT_EQ(V().pos(), left);
}

// A request of the viewer given up with the close button ends there: a later "Принять" from
// the editor writes only into the editor, and its dialog stands over the editor.
TEST_F(Viewer, ADecipherRequestGivenUpNeverWritesIntoTheViewerLater)
{
    Show(3);
    script.password.push_back([](TForm8& dialog) {
        TypeText(dialog.Edit1, QStringLiteral("secret1"));
        CloseByWindowManager(&dialog);
    });
    ClickMiddle(V().SpeedButton1);
    // Giving up must clear the pending request, or the dialog's next result could be taken for the
    // viewer's.
    EXPECT_EQ(V().Tag, 0);
    EXPECT_FALSE(V().Panel2->isHidden());
    // Row 2 has the enciphered answer that the editor deciphers below.
    Select(2);
    script.password.push_back([this](TForm8& dialog) {
        const QRect editor = program->Form2->frameGeometry();
        const QSize outer = dialog.frameGeometry().size();
        EXPECT_EQ(dialog.pos(),
            QPoint(editor.left() + editor.width() / 2 - outer.width() / 2,
                editor.top() + editor.height() / 2 - outer.height() / 2));
        EnterPassword(dialog, QStringLiteral("secret1"));
    });
    std::string deciphered;
    OpenEdit([&deciphered](TForm2& editor) {
        // Moved aside so that the editor's centre differs from the viewer's and the position check
        // can tell which window the dialog stands over.
        editor.move(editor.pos() + QPoint(120, 0));
        ClickMiddle(editor.SpeedButton4);
        // Read while the editor is still open, and checked after OpenEdit has returned.
        deciphered = editor.AnsEd->Text();
    });
    EXPECT_EQ(deciphered, Utf8ToCp1251("Рим\r\nна Тибре"));
    EXPECT_EQ(V().Memo1->Text(), Asked(1, 3).Que);
    EXPECT_FALSE(V().Panel2->isHidden());
}

} // namespace
} // namespace memoral::test
