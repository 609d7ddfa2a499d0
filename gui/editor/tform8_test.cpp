// The password dialog in its two modes, from the editor's buttons and the viewer's: what
// enables "Принять", the Enter key, the fields, enciphering and deciphering with right and
// wrong passwords, and where the password never goes.
#include "gui/editor/tform8.h"

#include "core/editing/memotext.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/minor/tf5.h"
#include "gui/quiz/tform3.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace memoral::test {
namespace {

// The fixture puts a program with a known catalogue on screen before a test starts. A test queues
// steps in script.password, one for each expected opening of the dialog, and then clicks an editor
// button. The dialog is modal, so the click returns only once it has closed. What happens inside
// it is therefore checked in the queued step, and what it left in the box is checked after the
// click.
class PasswordDialog : public EditingProgram
{
public:
    // The second section holds one question, so a question added to it lands at index 1. That is
    // why later tests read Asked(1, 1) and Saved()[1].Tests[1].
    static Sections Catalogue()
    {
        return { Section("Все", 0, { Question("корень", "root") }),
            Section("Столицы", 0, { Question("Франция", "Париж", 2) }) };
    }

    void SetUp() override
    {
        EditingProgram::SetUp();
        Open(Catalogue());
        Choose(1);
    }

    // A new question's answer box holds text; in the editor the step runs.
    void InEditorWithAnswer(const std::string& answer, std::function<void(TForm2&)> step)
    {
        // The text is put in with SetText and not typed, so enciphered bytes can be given as they
        // are. The closure copies the answer and the step. Callers read the variables their step
        // filled right after this call, so the step has to have run by the time OpenNew returns.
        OpenNew([answer, step](TForm2& editor) {
            editor.AnsEd->SetText(answer);
            step(editor);
        });
    }
};

// A fixed dialog without a caption, its hint over every control; the fields take ten
// characters at most and show each as "?", and no button is a default one.
TEST_F(PasswordDialog, IsAFixedDialogWithItsHintAndPasswordFields)
{
    const TForm8& dialog = *program->Form8;
    // The title is a single space, because Qt would show the program's name for an empty one;
    // hence the trimming before the check.
    EXPECT_TRUE(dialog.windowTitle().trimmed().isEmpty());
    EXPECT_EQ(dialog.toolTip(),
        QStringLiteral("Длина пароля должна быть не меньше 6 и не больше 10 символов"));
    // A fixed size shows as equal minimum and maximum sizes, which is what setFixedSize leaves
    // behind.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Пароль"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Повторите"));
    for (const QPushButton* button : { dialog.BitBtn1, dialog.BitBtn2 }) {
        EXPECT_EQ(button->text(), QStringLiteral("Принять"));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft);
        EXPECT_FALSE(button->autoDefault());
    }
    // The dialog has not been opened in this test, so this is the state the constructor gives,
    // before FormShow disables the button again at each opening.
    EXPECT_FALSE(dialog.BitBtn1->isEnabled());
    for (const QLineEdit* field : { dialog.Edit1, dialog.Edit2 }) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->maxLength(), 10);
        // The character comes from the style set on the field, so the style is asked directly. The
        // null option does no harm: the proxy answers this hint before it would pass the option
        // on.
        EXPECT_EQ(
            field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field), '?');
        // No control has a hint of its own: the dialog's shows over each.
        EXPECT_TRUE(field->toolTip().isEmpty());
    }
}

TEST_F(PasswordDialog, EachModeShowsItsControlsAtItsHeight)
{
    Sections sections = Catalogue();
    // Both boxes need a text long enough for the cipher, since OpenToSet refuses a shorter one
    // with a message and opens no dialog, which would leave the queued steps out of turn.
    sections[1].Tests[0].Que = EncipherText("question", "secret1");
    sections[1].Tests[0].Ans = EncipherText("answer", "secret1");
    Open(sections);
    Choose(1);
    Select(0);
    const auto setting = [](TForm8& dialog) {
        EXPECT_TRUE(dialog.Label2->isVisible());
        EXPECT_TRUE(dialog.Edit2->isVisible());
        EXPECT_TRUE(dialog.BitBtn1->isVisible());
        EXPECT_FALSE(dialog.BitBtn2->isVisible());
        // The size is that of the client area: 161 wide, and 163 high with two fields or 115 with
        // one.
        EXPECT_EQ(dialog.size(), QSize(161, 163));
    };
    const auto entering = [](TForm8& dialog) {
        EXPECT_FALSE(dialog.Label2->isVisible());
        EXPECT_FALSE(dialog.Edit2->isVisible());
        EXPECT_FALSE(dialog.BitBtn1->isVisible());
        EXPECT_TRUE(dialog.BitBtn2->isVisible());
        EXPECT_EQ(dialog.size(), QSize(161, 115));
    };
    // The steps are used in the order of the clicks below, so the two modes must alternate just as
    // the buttons do. Changing one list means changing the other.
    script.password = { setting, entering, setting, entering };
    OpenEdit([](TForm2& editor) {
        for (QToolButton* button :
            { editor.SpeedButton1, editor.SpeedButton3, editor.SpeedButton2, editor.SpeedButton4 })
            ClickMiddle(button);
    });
}

// One row of the table below. The name becomes the suffix of the test's name, so it may hold only
// letters, digits and underscores and must be unique within the suite.
struct Typed
{
    const char* name;
    const char* first;
    const char* second;
    bool enabled;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Typed.
// Without it a failure would print the raw bytes of the row.
void PrintTo(const Typed& typed, std::ostream* out)
{
    *out << typed.name;
}

class AcceptEnabled : public PasswordDialog, public ::testing::WithParamInterface<Typed>
{
};

TEST_P(AcceptEnabled, OnlyForTwoEqualTextsOfSixToTenCharacters)
{
    const Typed typed = GetParam();
    script.password.push_back([typed](TForm8& dialog) {
        TypeText(dialog.Edit1, QString::fromUtf8(typed.first));
        TypeText(dialog.Edit2, QString::fromUtf8(typed.second));
        // Both handlers end in Edit1Change, which wants at least six characters in the first field
        // and the same text in the second. There is no upper check there, because the field itself
        // stops at ten.
        EXPECT_EQ(dialog.BitBtn1->isEnabled(), typed.enabled);
        // A change of the first field counts as well.
        QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
        // One character less in the first field breaks equality in the equal rows: "abcdef"
        // becomes "abcde" against "abcdef". In the other rows the button was off and has to stay
        // off.
        EXPECT_FALSE(dialog.BitBtn1->isEnabled());
    });
    InEditorWithAnswer("answer", [](TForm2& editor) { ClickMiddle(editor.SpeedButton2); });
}

// The rows sit on the limits: five is refused, six and ten are accepted. "пароль1234" is ten
// characters but sixteen bytes in UTF-8, so it also shows that characters are counted and not
// bytes.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptEnabled,
    ::testing::Values(Typed { "DifferentSix", "abcdef", "abcdeg", false },
        Typed { "EqualSix", "abcdef", "abcdef", true },
        Typed { "EqualFive", "abcde", "abcde", false },
        Typed { "EqualTen", "пароль1234", "пароль1234", true },
        Typed { "CaseDiffers", "Abcdef", "abcdef", false },
        Typed { "SecondLonger", "abcdef", "abcdefg", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordDialog, EnterInTheFirstFieldMovesOnAndInTheSecondAcceptsOnlyWhenEnabled)
{
    script.password.push_back([](TForm8& dialog) {
        // The line break is the Enter key. The event filter swallows it, so the field keeps just
        // "secret1", and as the mode is one of setting a password, Edit1KeyPress moves the focus
        // instead of accepting.
        TypeText(dialog.Edit1, QStringLiteral("secret1\n"));
        EXPECT_TRUE(dialog.Edit2->hasFocus());
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("secret1"));
        // The texts differ in their last character, so BitBtn1 is disabled and Edit2KeyPress does
        // nothing. Replacing the "2" by "1" makes them equal, and the next Enter accepts and
        // closes.
        TypeText(dialog.Edit2, QStringLiteral("secret2\n"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("secret2"));
        QTest::keyClick(dialog.Edit2, Qt::Key_Backspace);
        TypeText(dialog.Edit2, QStringLiteral("1\n"));
        EXPECT_FALSE(dialog.isVisible());
    });
    std::string enciphered;
    InEditorWithAnswer("answer", [&enciphered](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        enciphered = editor.AnsEd->Text();
    });
    EXPECT_EQ(enciphered, EncipherText("answer", "secret1"));
}

TEST_F(PasswordDialog, EnterOfTheEnterPasswordModeDoesNothingInAnEmptyField)
{
    script.password.push_back([](TForm8& dialog) {
        // In this mode Enter in the first field clicks BitBtn2, whose handler returns at once on
        // an empty field. No message appears and the dialog waits; the click on the button below
        // takes the same path.
        PressKey(dialog.Edit1, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        ClickMiddle(dialog.BitBtn2);
        EXPECT_TRUE(dialog.isVisible());
        TypeText(dialog.Edit1, QStringLiteral("secret1\n"));
        EXPECT_FALSE(dialog.isVisible());
    });
    std::string deciphered;
    InEditorWithAnswer(EncipherText("answer", "secret1"), [&deciphered](TForm2& editor) {
        ClickMiddle(editor.SpeedButton4);
        deciphered = editor.AnsEd->Text();
    });
    EXPECT_EQ(deciphered, "answer");
}

TEST_F(PasswordDialog, TakesTenCharactersShowsEachAsAQuestionMarkAndRefusesWhatCannotBeStored)
{
    script.password.push_back([](TForm8& dialog) {
        // The two characters outside CP1251 are refused without using up any of the ten places.
        // The six letters and "1234" fill the field, and "56" finds no room.
        TypeText(dialog.Edit1, QStringLiteral("пароль\u4E2D\U0001F600123456"));
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("пароль1234"));
        EXPECT_EQ(dialog.Edit1->displayText(), QStringLiteral("??????????"));
        // A paste loses just the character that cannot be stored. Nine characters are left against
        // ten in the first field, so the button stays off until the "4" is typed.
        PasteText(dialog.Edit2, QStringLiteral("п\u4E2Dароль123"));
        EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("пароль123"));
        EXPECT_FALSE(dialog.BitBtn1->isEnabled());
        TypeText(dialog.Edit2, QStringLiteral("4"));
        EXPECT_TRUE(dialog.BitBtn1->isEnabled());
    });
    InEditorWithAnswer("answer", [](TForm2& editor) { ClickMiddle(editor.SpeedButton2); });
}

TEST_F(PasswordDialog, TheFieldsAreEmptyAfterEveryUse)
{
    script.password.push_back(
        [](TForm8& dialog) { SetPassword(dialog, QStringLiteral("secret1")); });
    // The second opening finds nothing of the first password. The step then leaves text behind and
    // closes without accepting, to show that giving up empties the fields too.
    script.password.push_back([](TForm8& dialog) {
        EXPECT_TRUE(dialog.Edit1->text().isEmpty());
        EXPECT_TRUE(dialog.Edit2->text().isEmpty());
        EXPECT_FALSE(dialog.BitBtn1->isEnabled());
        TypeText(dialog.Edit1, QStringLiteral("given up"));
        CloseByWindowManager(&dialog);
    });
    InEditorWithAnswer("answer", [](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        ClickMiddle(editor.SpeedButton2);
    });
    // The same dialog object serves every opening and outlives them, so a password left in a field
    // would stay in memory. It is done() that clears the fields here, as FormShow runs only at the
    // next opening.
    EXPECT_TRUE(program->Form8->Edit1->text().isEmpty());
    EXPECT_TRUE(program->Form8->Edit2->text().isEmpty());
}

TEST_F(PasswordDialog, ARightPasswordGivesTheTextBackAndAWrongOneAMessageOrAGarbledText)
{
    const std::string right = "secret1";
    // Three wrong passwords are needed, one for each outcome: the check fails, the check passes
    // but the result holds control characters, or the check passes and the result looks like text.
    // The helpers give an empty string when they find none, hence the assertions before use.
    const std::string text = TextWithMarkedCheck(right);
    ASSERT_FALSE(text.empty());
    // Parity is 0 or 1, so 1 minus it is the other one.
    const std::string otherParity = PasswordOfParity(1 - Parity(right), right);
    ASSERT_FALSE(otherParity.empty());
    const std::string enciphered = EncipherText(text, right);
    const std::string toldWrong = WrongPasswordPastTheCheck(enciphered, right, true);
    const std::string untold = WrongPasswordPastTheCheck(enciphered, right, false);
    ASSERT_FALSE(toldWrong.empty());
    ASSERT_FALSE(untold.empty());
    const std::string garbled = DecipherText(enciphered, untold);
    ASSERT_NE(garbled, text);

    const auto enter = [](const std::string& password) {
        return [password](TForm8& dialog) { EnterPassword(dialog, FromCp1251(password)); };
    };
    script.password.push_back(
        [](TForm8& dialog) { SetPassword(dialog, QStringLiteral("secret1")); });
    script.password.push_back(enter(otherParity));
    // A result with control characters is refused: the dialog stays for another try, and
    // the right password then goes through.
    bool stayedOpen = false;
    // Both attempts belong to one step because a refusal does not close the dialog. The state is
    // noted between them, since the right password closes it.
    script.password.push_back([&](TForm8& dialog) {
        EnterPassword(dialog, FromCp1251(toldWrong));
        stayedOpen = dialog.isVisible() && dialog.Edit1->text().isEmpty();
        EnterPassword(dialog, FromCp1251(right));
    });
    script.password.push_back(enter(untold));
    // Two messages are expected over four openings: one for the failed check and one for the
    // refused password. The last wrong password gives none.
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    std::vector<std::string> seen;
    InEditorWithAnswer(text, [&seen](TForm2& editor) {
        for (QToolButton* button :
            { editor.SpeedButton2, editor.SpeedButton4, editor.SpeedButton4 }) {
            ClickMiddle(button);
            seen.push_back(editor.AnsEd->Text());
        }
        // The right password has just turned the box plain, so the enciphered text is put back for
        // the fourth opening.
        editor.AnsEd->SetText(seen[0]);
        ClickMiddle(editor.SpeedButton4);
        seen.push_back(editor.AnsEd->Text());
    });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], enciphered);
    // The other parity is told: the message, and the text stays as it was.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Текст не является закодированным либо код испорчен"));
    EXPECT_TRUE(dialogs.messages[0].caption.isEmpty());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    // After a failed check the dialog closes but skips ReplaceBoxText, so the box is untouched. A
    // refused password also leaves the box alone, but keeps the dialog open.
    EXPECT_EQ(seen[1], enciphered);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Неверный пароль"));
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Information);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(seen[2], text);
    // A wrong password whose result looks like text cannot be told: every byte of it
    // reaches the box.
    EXPECT_EQ(seen[3], garbled);
}

TEST_F(PasswordDialog, AWrongPasswordLeavesTheEncipheredTextToBeCommitted)
{
    const std::string enciphered = EncipherText(Utf8ToCp1251("ответ на вопрос"), "secret1");
    // The last argument picks a password whose result is refused, so the handler returns before it
    // writes to the box and the commit takes the enciphered bytes.
    const std::string wrong = WrongPasswordPastTheCheck(enciphered, "secret1", true);
    ASSERT_FALSE(wrong.empty());
    dialogs.answers = { QMessageBox::Ok };
    script.password.push_back(
        [&wrong](TForm8& dialog) { EnterPassword(dialog, FromCp1251(wrong)); });
    InEditorWithAnswer(enciphered, [](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("вопрос"));
        ClickMiddle(editor.SpeedButton4);
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 1).Ans, enciphered);
    EXPECT_EQ(Saved()[1].Tests[1].Ans, enciphered);
}

TEST_F(PasswordDialog, AGarbledTextThatLooksLikeTextIsCommittedByteForByte)
{
    const std::string enciphered = EncipherText(Utf8ToCp1251("ответ на вопрос"), "secret1");
    const std::string wrong = WrongPasswordPastTheCheck(enciphered, "secret1", false);
    ASSERT_FALSE(wrong.empty());
    // The expected text is worked out directly with the cipher, apart from the dialog. It then
    // goes through StoredBoxText below, because what is compared is the stored form and not the
    // raw text of the box.
    const std::string garbled = DecipherText(enciphered, wrong);
    script.password.push_back(
        [&wrong](TForm8& dialog) { EnterPassword(dialog, FromCp1251(wrong)); });
    InEditorWithAnswer(enciphered, [](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("вопрос"));
        ClickMiddle(editor.SpeedButton4);
        Commit(editor);
    });
    EXPECT_EQ(Asked(1, 1).Ans, StoredBoxText(garbled, false));
    EXPECT_EQ(Saved()[1].Tests[1].Ans, StoredBoxText(garbled, false));
}

// The cipher hands a text too short to encipher back plain, and a password under six
// characters deciphers nothing: both are refused with a message instead of looking done.
TEST_F(PasswordDialog, ATextTooShortToEncipherAndAShortPasswordAreRefused)
{
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    const std::string enciphered = EncipherText(Utf8ToCp1251("ответ"), "secret1");
    bool stayedOpen = false;
    // One step is enough for two clicks: "ab" is under three characters, so the first click ends
    // in a message without opening the dialog. In CP1251 "ответ" is five bytes, one for each
    // letter, and so long enough.
    script.password.push_back([&stayedOpen](TForm8& dialog) {
        // Five characters are refused before the cipher is called, and the same opening then
        // accepts a password of seven.
        EnterPassword(dialog, QStringLiteral("short"));
        stayedOpen = dialog.isVisible();
        EnterPassword(dialog, QStringLiteral("secret1"));
    });
    std::string deciphered;
    InEditorWithAnswer("ab", [&](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        EXPECT_EQ(editor.AnsEd->Text(), "ab");
        editor.AnsEd->SetText(enciphered);
        ClickMiddle(editor.SpeedButton4);
        deciphered = editor.AnsEd->Text();
    });
    EXPECT_EQ(script.passwordOpenings, 1);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Текст слишком короткий: зашифровать можно текст не короче 3 символов"));
    EXPECT_EQ(dialogs.messages[1].text,
        QStringLiteral("Длина пароля должна быть не меньше 6 и не больше 10 символов"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(deciphered, Utf8ToCp1251("ответ"));
}

TEST_F(PasswordDialog, TabReachesTheButtonOfEitherMode)
{
    std::vector<QWidget*> setMode;
    std::vector<QWidget*> enterMode;
    // The texts must match before the second Tab, since Qt skips disabled widgets and BitBtn1 is
    // enabled only for equal texts.
    script.password.push_back([&setMode](TForm8& dialog) {
        TypeText(dialog.Edit1, QStringLiteral("secret1"));
        PressKey(dialog.Edit1, Qt::Key_Tab);
        setMode.push_back(QApplication::focusWidget());
        TypeText(dialog.Edit2, QStringLiteral("secret1"));
        PressKey(dialog.Edit2, Qt::Key_Tab);
        setMode.push_back(QApplication::focusWidget());
        PressKey(dialog.BitBtn1, Qt::Key_Space);
    });
    script.password.push_back([&enterMode](TForm8& dialog) {
        TypeText(dialog.Edit1, QStringLiteral("secret1"));
        PressKey(dialog.Edit1, Qt::Key_Tab);
        // Label2, Edit2 and BitBtn1 are hidden in this mode, so one Tab leads from the field
        // straight to BitBtn2.
        enterMode.push_back(QApplication::focusWidget());
        PressKey(dialog.BitBtn2, Qt::Key_Space);
    });
    std::string after;
    InEditorWithAnswer(Utf8ToCp1251("ответ"), [&after](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        ClickMiddle(editor.SpeedButton4);
        after = editor.AnsEd->Text();
    });
    TForm8& dialog = *program->Form8;
    EXPECT_EQ(setMode, (std::vector<QWidget*> { dialog.Edit2, dialog.BitBtn1 }));
    EXPECT_EQ(enterMode, (std::vector<QWidget*> { dialog.BitBtn2 }));
    // Space pressed both buttons, so the text was enciphered and deciphered again. Getting it back
    // shows that each press took effect.
    EXPECT_EQ(after, Utf8ToCp1251("ответ"));
}

TEST_F(PasswordDialog, EscapeGivesUpAsTheCloseButtonDoes)
{
    script.password.push_back([](TForm8& dialog) {
        TypeText(dialog.Edit1, QStringLiteral("secret1"));
        // The event filter takes only Enter, so Escape goes on to keyPressEvent, which rejects the
        // dialog. That passes through done(), which empties the fields; the box is written only by
        // the accept buttons.
        PressKey(dialog.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    std::string after;
    InEditorWithAnswer(Utf8ToCp1251("ответ"), [&after](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        after = editor.AnsEd->Text();
    });
    EXPECT_EQ(after, Utf8ToCp1251("ответ"));
    EXPECT_TRUE(program->Form8->Edit1->text().isEmpty());
}

TEST_F(PasswordDialog, IsCentredOverItsCaller)
{
    script.password.push_back([this](TForm8& dialog) {
        const QRect editor = program->Form2->frameGeometry();
        const QSize outer = dialog.frameGeometry().size();
        // The halves are taken separately, as whole numbers, and the order matters: for widths of
        // 500 and 161 this gives 250 - 80 = 170, while half of the difference would give 169.
        EXPECT_EQ(dialog.pos(),
            QPoint(editor.left() + editor.width() / 2 - outer.width() / 2,
                editor.top() + editor.height() / 2 - outer.height() / 2));
        EXPECT_TRUE(dialog.Edit1->hasFocus());
    });
    InEditorWithAnswer("answer", [](TForm2& editor) {
        // The editor is moved before the click, so a place worked out earlier than this opening
        // would be wrong.
        editor.move(editor.pos() + QPoint(50, 40));
        ClickMiddle(editor.SpeedButton2);
    });
}

TEST_F(PasswordDialog, AQuizTickWaitsUntilTheDialogIsClosed)
{
    ASSERT_TRUE(program->Form1->StartQuiz());
    QuizControl& quiz = *f->quizControl;
    bool asked = false;
    script.quiz.push_back([&asked](TForm3&) { asked = true; });
    script.password.push_back([&quiz, &asked, this](TForm8& dialog) {
        TypeText(dialog.Edit1, QStringLiteral("sec"));
        // The tick falls in the middle of typing. Running the event loop afterwards gives a
        // question every chance to appear, and the rest of the password must still reach the
        // field.
        TickNow();
        QCoreApplication::processEvents();
        EXPECT_FALSE(asked);
        TypeText(dialog.Edit1, QStringLiteral("ret1"));
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("secret1"));
        TypeText(dialog.Edit2, QStringLiteral("secret1\n"));
    });
    InEditorWithAnswer("answer", [&asked](TForm2& editor) {
        ClickMiddle(editor.SpeedButton2);
        // The tick that waited comes as soon as the dialog is gone.
        EXPECT_TRUE(QTest::qWaitFor([&asked] { return asked; }, EventWaitMs));
        EXPECT_EQ(editor.AnsEd->Text(), EncipherText("answer", "secret1"));
    });
    // The hold lives in a local of ShowHeld and goes when the modal call returns, so none may be
    // left once the editor has closed.
    EXPECT_FALSE(quiz.Held());
}

TEST_F(PasswordDialog, ThePasswordReachesNoClipboardFileLogOrProcessListing)
{
    const QString password = QStringLiteral("Zq7kWp3x");
    // Known text goes into both clipboards first. The selection is checked as well, because on X11
    // merely selecting text can fill it.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Selection);
    script.password.push_back([&password](TForm8& dialog) {
        for (QLineEdit* field : { dialog.Edit1, dialog.Edit2 }) {
            // Cut takes the text away without copying it; copy copies nothing.
            TypeText(field, password);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
            EXPECT_TRUE(field->text().isEmpty());
            TypeText(field, password);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        }
        // Copying leaves the text in place, so both fields hold the password at this point and the
        // button is enabled.
        ClickMiddle(dialog.BitBtn1);
    });
    InEditorWithAnswer("answer", [](TForm2& editor) {
        TypeInto(editor.QueEd, QStringLiteral("question"));
        ClickMiddle(editor.SpeedButton2);
        Commit(editor);
    });
    // The files are read only after the save at exit, so that what it writes is searched too.
    ASSERT_TRUE(program->SaveAtExit());
    const QByteArray secret = password.toLatin1();
    EXPECT_FALSE(QApplication::clipboard()->text().contains(password));
    EXPECT_FALSE(QApplication::clipboard()->text(QClipboard::Selection).contains(password));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        EXPECT_FALSE(ReadFile(name).contains(secret)) << name.toStdString();
    EXPECT_FALSE(program->F5->M1->toPlainText().contains(password));
    for (const char* listing : { "/proc/self/cmdline", "/proc/self/environ" }) {
        QFile file(QString::fromLatin1(listing));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret)) << listing;
    }
    // The stored answer proves that the password really was used; without this the searches above
    // could pass for a password that never took effect.
    EXPECT_EQ(Asked(1, 1).Ans, EncipherText("answer", password.toStdString()));
}

} // namespace
} // namespace memoral::test
