/*
 * Runs the question window through real key, mouse and clipboard input and checks what the user
 * sees and what reaches the catalogue and the listeners. The first group of tests owns a bare
 * window: a one-question catalogue is loaded, the window filled and shown without a modal loop,
 * and its two signals collected in counters the tests read. ShowingEnded stands for the refresh
 * and save, ShowingClosed for the report of how a showing came out, and many tests turn on which
 * of them comes and how often. The last group starts a quiz of the whole program, where the steps
 * for each window are queued before the tick that brings it up, because the tick returns only
 * after the showing.
 */
#include "gui/quiz/tform3.h"

#include "core/bank/catalogue.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform8.h"
#include "gui/minor/tf5.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace memoral::test {
namespace {

// The text colour of an accepted answer, compared exactly with the answer box's palette.
const QColor Green(0, 128, 0);

// The window is shown with show() instead of its own modal call, so a test keeps control while the
// question is up. The counters run on through several showings in one test; a test that reads them
// per showing resets them itself.
class QuizWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is read at each call, so a test can switch the quiz timer on and off in the
        // middle of a showing.
        form = std::make_unique<TForm3>([this] { return quizTimerOn; });
        // A fixed time lets the stamp of an outcome be compared for equality. The steady clock
        // stays the real one, so the seconds can only be checked for their sign.
        form->SetClock([] { return Stamp(); });
        // Taken before any showing has coloured the box; later tests compare with it to see that
        // the green is gone.
        windowText = form->Memo1->palette().color(QPalette::Text);
        QObject::connect(form.get(), &TForm3::ShowingEnded, [this] { ++refreshes; });
        QObject::connect(form.get(), &TForm3::ShowingClosed,
            [this](const ShowingOutcome& outcome) { outcomes.push_back(outcome); });
    }

    void TearDown() override
    {
        // Destroyed here and not with the fixture: the outcomes vector is declared after the form
        // and would go first, while the connected lambdas still point at it. The check below needs
        // the form gone too, and it catches any top-level window a test leaves behind for the next
        // one.
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // Fills the window with the one question of a section "Города" and shows it.
    void Ask(const char* que, const char* ans, int32_t score = 0, const char* section = "Города")
    {
        // The section asked about sits at index 1 behind an empty first section, which is why the
        // position is { 1, 0 } here and Shown() reads the same place.
        bank.AdoptLoadBuffer(
            { Section("Все", 0), Section(section, 0, { Question(que, ans, score) }) });
        // On a second Ask the catalogue already holds the new question at this point, so a showing
        // still waiting for its close timer is ended from within this call.
        form->Fill(bank, Position { 1, 0 });
        form->show();
        // The focus checks and the key input need the active window. A failed ASSERT leaves only
        // this helper; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Types text into the answer box key by key; "\n" is the Enter key.
    void Type(const QString& text) { TypeText(form->Memo1, text); }

    // Goes through the clipboard and Ctrl+V, the user's own path, rather than setting the text.
    // The clipboard keeps the text afterwards, so a later Shift+Insert pastes it again.
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(form->Memo1, Qt::Key_V, Qt::ControlModifier);
    }

    // Looked up afresh at each call, so it follows the question of the latest Ask. It does not fit
    // a test that loads a catalogue of another shape.
    const TTest& Shown() const { return bank.Themes()[1].Tests[0]; }
    // The box gives "\n" for a line break where the stored texts have "\r\n", so expected values
    // are written with "\n".
    QString Answer() const { return form->Memo1->toPlainText(); }
    QString QuestionBox() const { return form->RichEdit1->toPlainText(); }
    // The right answer as the window shows it once revealed; empty while it is not shown.
    QString RightAnswer() const
    {
        // A child of a hidden window is not visible, so this is also empty once the window has
        // closed, whatever text the box still holds.
        return form->RightAnswerLabel->isVisible() && form->RightAnswerBox->isVisible()
            ? form->RightAnswerBox->toPlainText()
            : QString();
    }
    QColor AnswerColour() const { return form->Memo1->palette().color(QPalette::Text); }

    // Waits for the close timer's end of the showing, with a generous bound.
    bool WaitForRefresh() const
    {
        // A spy sees only signals emitted after it was made, so an ending that already came must
        // be caught here first. Since the count is not reset by Ask, a test with an earlier
        // refresh gets true at once, without waiting.
        if (refreshes > 0)
            return true;
        QSignalSpy ended(form.get(), &TForm3::ShowingEnded);
        return ended.wait(10000);
    }

    static QDateTime Stamp() { return QDateTime(QDate(2026, 3, 1), QTime(9, 30)); }
    // The one outcome of the showing, or a failure.
    ShowingOutcome Outcome() const
    {
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; hence the empty
        // outcome as fallback. The method shares its name with the enum, yet Outcome::GaveUp still
        // works in the tests: a name before "::" is looked up among types and namespaces only.
        EXPECT_EQ(outcomes.size(), 1u);
        return outcomes.empty() ? ShowingOutcome {} : outcomes.back();
    }

    // Declared before the form, which holds a pointer to a catalogue, so the catalogue is the
    // longer-lived of the two.
    Catalogue bank;
    std::unique_ptr<TForm3> form;
    QColor windowText;
    // Counts ShowingEnded over the whole test, not per showing.
    int refreshes = 0;
    bool quizTimerOn = false;
    std::vector<ShowingOutcome> outcomes;
};

// A fixed window on top of the others that only its close button closes; the question is
// read, the answer typed.
TEST_F(QuizWindow, IsAFixedWindowOnTopWithItsCaptionAndOnlyACloseButton)
{
    // Nothing is filled or shown here: these are the properties the window has straight from its
    // constructor. Equal minimum and maximum sizes are what makes it fixed.
    TForm3& window = *form;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Опрос"));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.RichEdit1->isReadOnly());
    EXPECT_TRUE(window.GroupBox1->isAncestorOf(window.RichEdit1));
    EXPECT_FALSE(window.Memo1->isReadOnly());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(QuizWindow, FillingShowsTheSectionAndTheQuestionAndEmptiesTheAnswerBox)
{
    // Leftovers of an earlier showing, planted so that the checks below prove that filling clears
    // both the box and the flag.
    form->Memo1->setPlainText(QStringLiteral("остаток"));
    form->showing.AnsweredRight = true;
    Ask("Столица\r\nРоссии", "Москва", 4);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Города"));
    EXPECT_EQ(QuestionBox(), QStringLiteral("Столица\nРоссии"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(form->CurrentSection, 1);
    EXPECT_EQ(form->CurrentQuestion, 0);
    // The showing keeps the stored form, CP1251 with "\r\n", while the question box shows the same
    // text with "\n".
    EXPECT_EQ(form->showing.ShownQuestion, Utf8ToCp1251("Столица\r\nРоссии"));
    EXPECT_EQ(form->showing.ExpectedAnswer, Utf8ToCp1251("Москва"));
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_EQ(Shown().Sco, 4); // filling alone changes no score
}

TEST_F(QuizWindow, TheAnswerBoxHasTheFocusAndTheQuestionBoxNeverKeepsIt)
{
    Ask("Столица России", "Москва");
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    // The focus is checked straight after the call, with no events processed between, so the
    // question box has to hand it on at once.
    form->RichEdit1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    // Tab leaves the box for the button; the question box and the right answer's never
    // keep the focus, so Tab comes back to the answer box.
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ShowAnswerButton);
    QTest::keyClick(form->ShowAnswerButton, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    // The Tab key must move the focus and leave no tab character in the answer, where it would
    // count as typed text.
    EXPECT_EQ(Answer(), QString());
}

// Follows one showing from typing to closing. Five of the six letters change nothing, since a
// short answer is not forgiven a missing letter; the sixth takes the score from 0 to 1 and starts
// the close timer.
TEST_F(QuizWindow, ARightAnswerIsAcceptedAndTheWindowClosesWhenTheTimerFires)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Москв"));
    EXPECT_EQ(Shown().Sco, 0);
    EXPECT_FALSE(form->Timer1->isActive());
    Type(QStringLiteral("а"));

    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_TRUE(form->AnsweredRight());
    EXPECT_EQ(Answer(), QStringLiteral("Москва"));
    EXPECT_EQ(AnswerColour(), Green);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->isVisible());

    // During the green second nothing the user does reaches the answer box.
    Type(QStringLiteral("Москва"));
    // Each line tries another way into the box: deleting, a line break, both paste shortcuts,
    // undo, then select all with cut and delete. An accepted text that could be changed might be
    // judged a second time and raise the score again.
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    Paste(QStringLiteral("Москва"));
    QTest::keyClick(form->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Delete);
    // A direct call passes no key event, so blocking keys alone would not be enough to keep the
    // text.
    form->Memo1->undo();
    EXPECT_EQ(Answer(), QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(AnswerColour(), Green);

    ASSERT_TRUE(WaitForRefresh());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(AnswerColour(), windowText);
    EXPECT_FALSE(form->Memo1->isReadOnly());
    EXPECT_EQ(Shown().Sco, 1);
    // The flag outlives the closing while the box, its colour and its lock are reset, so whoever
    // showed the window can still ask how it went.
    EXPECT_TRUE(form->AnsweredRight());
}

TEST_F(QuizWindow, APastedAnswerIsCheckedAsTypedOne)
{
    // Spaces and line breaks around the answer do not count, and the box is rewritten to the
    // stored answer once it is accepted.
    Ask("Столица России", "Москва", 0);
    Paste(QStringLiteral("  Москва\n"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_TRUE(form->AnsweredRight());
    EXPECT_EQ(Answer(), QStringLiteral("Москва"));
}

TEST_F(QuizWindow, TypingTheQuestionRevealsTheAnswerAndLeaveClosesWithARefresh)
{
    Ask("Столица России", "Москва", 2);
    // "выход" means nothing while the answer is still asked for.
    Type(QStringLiteral("выход"));
    EXPECT_TRUE(form->isVisible());
    // One Backspace for each of the five letters of "выход". The whole content of the box is
    // compared, so the question is recognised only when it stands there alone.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    Type(QStringLiteral("Столица России"));

    // Giving up costs one point, from 2 to 1. The box is emptied as well, which lets the next word
    // typed be read by itself.
    EXPECT_EQ(Shown().Sco, 1);
    // The answer is shown labelled, under the question, which stays.
    EXPECT_EQ(QuestionBox(), QStringLiteral("Столица России"));
    EXPECT_EQ(RightAnswer(), QStringLiteral("Москва"));
    EXPECT_EQ(form->RightAnswerLabel->text(), QStringLiteral("Правильный ответ:"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_FALSE(form->AnsweredRight());
    // A give-up by typing waits for the user without a time limit; the button's give-up, in
    // contrast, starts the close timer.
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(refreshes, 0);

    // Capitals do as well as small letters. The word ends the showing with its refresh but leaves
    // the score at 1.
    Type(QStringLiteral("ВЫХОД"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->AnsweredRight());
}

// The score goes from 0 to -1 for the give-up and back to 0 for the second typing. That second
// typing is accepted in green like an answer, yet the showing does not count as answered right.
TEST_F(QuizWindow, TheQuestionTypedAgainAfterRevealingIsAcceptedButNotAnsweredRight)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Столица России"));
    EXPECT_EQ(Shown().Sco, -1);
    Type(QStringLiteral("Столица России"));

    EXPECT_EQ(Shown().Sco, 0);
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_EQ(Answer(), QStringLiteral("Столица России"));
    EXPECT_EQ(RightAnswer(), QStringLiteral("Москва"));
    EXPECT_EQ(AnswerColour(), Green);
    EXPECT_TRUE(form->Timer1->isActive());
    // Called directly to spare the wait of a second; it does what the timer's signal would do.
    form->Timer1Timer();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(QuizWindow, TheCloseButtonEndsAShowingWithoutAScoreChangeOrRefresh)
{
    for (const bool revealed : { false, true }) {
        SCOPED_TRACE(revealed ? "revealed" : "asking");
        // The count runs through the whole test, so it is set back for each pass.
        refreshes = 0;
        Ask("Столица России", "Москва", 5);
        if (revealed)
            Type(QStringLiteral("Столица России"));
        // Taken after the give-up: in the second pass it is 4, not 5, and closing must leave it
        // there.
        const int32_t before = Shown().Sco;
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Shown().Sco, before);
        EXPECT_EQ(refreshes, 0);
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_FALSE(form->AnsweredRight());
    }
}

// The score has already changed when the window is closed, so the timer runs on behind the hidden
// window and brings the refresh about a second later. It also empties and recolours the box.
TEST_F(QuizWindow, TheCloseButtonDuringTheGreenSecondStillGetsTheRefresh)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Москва"));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    ASSERT_TRUE(WaitForRefresh());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(AnswerColour(), windowText);
    EXPECT_EQ(Shown().Sco, 1);
}

// Filling ends the old showing itself. If the old timer were left running, it would fire during
// the new question and close it; if it were merely stopped, the first answer's refresh would be
// lost.
TEST_F(QuizWindow, FillingBeforeAPendingCloseTimerFiresGivesItsRefreshFirst)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Москва"));
    form->close();
    Ask("Столица Франции", "Париж", 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->Memo1->isReadOnly());
    EXPECT_EQ(AnswerColour(), windowText);
    EXPECT_FALSE(form->AnsweredRight());
    Type(QStringLiteral("Париж"));
    EXPECT_EQ(Shown().Sco, 1);
}

// The Enter key's "\n" matches a stored "\r\n", so an answer of several lines can be typed.
TEST_F(QuizWindow, EnterIsALineBreak)
{
    Ask("Пара строк", "первая\r\nвторая", 0);
    Type(QStringLiteral("первая\nвторая"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(Answer(), QStringLiteral("первая\nвторая"));
}

// A line break is not treated as just another space: the same two words on two lines are refused,
// and the score stays at 0.
TEST_F(QuizWindow, ALineBreakMatchesOnlyALineBreakOfTheStoredAnswer)
{
    Ask("Пара строк", "первая вторая", 0);
    Type(QStringLiteral("первая\nвторая"));
    EXPECT_EQ(Shown().Sco, 0);
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(QuizWindow, TextsAreShownAsPlainText)
{
    Ask("<b>жирный</b> &amp; <i>", "<p>ответ</p>", 0, "A & B");
    // The entity must stay as five characters: a box that read markup would show a single "&" and
    // drop the tags.
    EXPECT_EQ(QuestionBox(), QStringLiteral("<b>жирный</b> &amp; <i>"));
    // A doubled "&" is how a group box shows one "&".
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("A && B"));
    Type(QStringLiteral("<p>ответ</p>"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(Answer(), QStringLiteral("<p>ответ</p>"));
}

// The typed text lacks one "1" of 1812. At score 2 it is accepted and the score becomes 3; at 3
// the same text is refused and stays as typed; at -7 it is accepted and gives -6.
TEST_F(QuizWindow, ALongAnswerForgivesOneMissingLetterOnlyBelowScoreThree)
{
    const char* answer = "Бородинское сражение произошло в 1812 году";
    const QString typed = QStringLiteral("Бородинское сражение произошло в 182 году");
    const struct
    {
        int32_t score;
        bool accepted;
    } cases[] = { { 0, true }, { 2, true }, { 3, false }, { -7, true } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.score);
        Ask("Когда было Бородинское сражение?", answer, row.score);
        Type(typed);
        EXPECT_EQ(Shown().Sco, row.accepted ? row.score + 1 : row.score);
        EXPECT_EQ(form->Timer1->isActive(), row.accepted);
        // On acceptance the box shows the full stored answer, with the missing digit. The way
        // through CP1251 and back gives the text as the catalogue holds it.
        EXPECT_EQ(Answer(), row.accepted ? FromCp1251(Utf8ToCp1251(answer)) : typed);
        // Drops the pending end of an accepted showing, so the next row starts with none waiting.
        form->Timer1->stop();
        form->close();
    }
}

// One more than the largest 32-bit score, or one less than the smallest, would overflow, so the
// score stays put. The answer still counts as right and the give-up still reveals.
TEST_F(QuizWindow, ScoresStayAtTheirBounds)
{
    Ask("Столица России", "Москва", std::numeric_limits<int32_t>::max());
    Type(QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(form->AnsweredRight());
    form->Timer1->stop();
    form->close();

    Ask("Столица России", "Москва", std::numeric_limits<int32_t>::min());
    Type(QStringLiteral("Столица России"));
    EXPECT_EQ(Shown().Sco, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RightAnswer(), QStringLiteral("Москва"));
}

TEST_F(QuizWindow, NothingReachesTheAnswerBoxWhileTheQuizTimerIsOn)
{
    Ask("Столица России", "Москва", 0);
    quizTimerOn = true;
    Type(QStringLiteral("Москва"));
    Paste(QStringLiteral("Москва"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(Shown().Sco, 0);
    // The input refused before must be dropped, not queued: were any of it kept, the box would not
    // hold the bare answer after the next typing and the score would stay 0.
    quizTimerOn = false;
    Type(QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, 1);
}

// The modal call blocks until the window closes, so the answer is typed from a timer callback that
// runs inside the modal loop. What it sees is stored and checked after the call returns.
TEST_F(QuizWindow, ShowQuestionRunsModallyAndGivesTheActiveWindowBack)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("другое"));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    bank.AdoptLoadBuffer({ Section("Все", 0, { Question("Столица России", "Москва", 0) }) });
    form->Fill(bank, Position { 0, 0 });

    QWidget* modal = nullptr;
    QWidget* focused = nullptr;
    QTimer::singleShot(0, [&] {
        // The callback may run before the dialog is up, so it waits for the dialog, and then for
        // its activation, before asking for the focus.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        modal = QApplication::activeModalWidget();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        focused = QApplication::focusWidget();
        Type(QStringLiteral("Москва"));
    });
    form->ShowQuestion();

    EXPECT_EQ(modal, form.get());
    EXPECT_EQ(focused, form->Memo1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(form->AnsweredRight());
    EXPECT_EQ(bank.Themes()[0].Tests[0].Sco, 1);
    // Activation comes from the window system and may arrive after the call has returned, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
}

// "Показать ответ" gives up as typing the question does, shows the answer labelled, and the
// window closes at the next key with the refresh and the save.
TEST_F(QuizWindow, ShowingTheAnswerGivesUpAndTheNextKeyCloses)
{
    Ask("Столица России", "Москва", 3);
    // An unfinished answer in the box must not disturb the give-up, which takes the score from 3
    // to 2.
    Type(QStringLiteral("Пари"));
    EXPECT_EQ(form->ShowAnswerButton->text(), QStringLiteral("Показать ответ (F2)"));
    QTest::mouseClick(form->ShowAnswerButton, Qt::LeftButton);
    EXPECT_EQ(Shown().Sco, 2);
    EXPECT_EQ(RightAnswer(), QStringLiteral("Москва"));
    EXPECT_EQ(QuestionBox(), QStringLiteral("Столица России"));
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    // Typing goes nowhere now; Shift alone closes nothing, the next key does.
    QTest::keyClick(form->Memo1, Qt::Key_Shift);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->Memo1, Qt::Key_A);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Answer(), QString());
    // The key takes over the timer's work, so the timer has to stop; otherwise it would end the
    // same showing a second time.
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(Shown().Sco, 2);
    EXPECT_EQ(Outcome().Result, Outcome::GaveUp);
}

TEST_F(QuizWindow, F2ShowsTheAnswerAndTheCloseTimerEndsTheShowing)
{
    Ask("Столица России", "Москва", 0);
    // The key presses the button as a click would, which shows it pressed for a moment.
    QSignalSpy clicked(form->ShowAnswerButton, &QPushButton::clicked);
    PressKey(form->Memo1, Qt::Key_F2);
    // The click may already have come while the key was handled or may still be on its way, so the
    // count is looked at before waiting.
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(EventWaitMs));
    EXPECT_EQ(Shown().Sco, -1);
    EXPECT_EQ(RightAnswer(), QStringLiteral("Москва"));
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(WaitForRefresh());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Shown().Sco, -1);
    EXPECT_EQ(Outcome().Result, Outcome::GaveUp);
}

// The score moves once for a give-up: after the typed question it stays at -1, and the button does
// not start the close timer either. During the green second the button neither reveals the answer
// nor takes the point back.
TEST_F(QuizWindow, ShowingTheAnswerAfterAGiveUpOrARightAnswerChangesNothing)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Столица России"));
    EXPECT_EQ(Shown().Sco, -1);
    form->ShowAnswerClick();
    EXPECT_EQ(Shown().Sco, -1);
    EXPECT_FALSE(form->Timer1->isActive());
    form->close();
    // The first showing has left its report, and Outcome() accepts exactly one.
    outcomes.clear();
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Москва"));
    form->ShowAnswerClick();
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(RightAnswer(), QString());
    // The first showing was closed by the close button and gave no refresh, so this really waits
    // for the second one's timer.
    ASSERT_TRUE(WaitForRefresh());
    EXPECT_EQ(Outcome().Result, Outcome::RightAtOnce);
}

// Escape skips: the window closes, the score stays, nothing is saved.
TEST_F(QuizWindow, EscapeSkipsTheQuestionWithTheScoreAsItWas)
{
    Ask("Столица России", "Москва", 5);
    Type(QStringLiteral("Мос"));
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Shown().Sco, 5);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(Outcome().Result, Outcome::Skipped);
}

// Escape depends on whether the score has moved. After a give-up (5 to 4) or a right answer (5 to
// 6) it ends the showing with the refresh and keeps the outcome reached, instead of reporting a
// skip.
TEST_F(QuizWindow, EscapeAfterAGiveUpOrDuringTheGreenSecondClosesWithTheSave)
{
    Ask("Столица России", "Москва", 5);
    Type(QStringLiteral("Столица России"));
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Shown().Sco, 4);
    EXPECT_EQ(Outcome().Result, Outcome::GaveUp);

    outcomes.clear();
    Ask("Столица России", "Москва", 5);
    Type(QStringLiteral("Москва"));
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1->isActive());
    // The second refresh of the test: the count includes the one from the give-up above.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Shown().Sco, 6);
    EXPECT_EQ(Outcome().Result, Outcome::RightAtOnce);
}

TEST_F(QuizWindow, TheKeysAreNamedUnderTheAnswerBox)
{
    Ask("Столица России", "Москва");
    EXPECT_EQ(form->KeysHint->text(),
        QStringLiteral("Проверка по мере ввода · Esc — пропустить · F2 — ответ"));
    EXPECT_TRUE(form->KeysHint->isVisible());
    EXPECT_GT(form->KeysHint->geometry().top(), form->Memo1->geometry().bottom());
    // Nothing is enciphered: no lock, no note.
    EXPECT_FALSE(form->LockButton->isVisible());
    EXPECT_TRUE(form->CipherNote->text().isEmpty());
    // On one line, whole, and the button's caption whole too.
    EXPECT_LE(form->KeysHint->fontMetrics().horizontalAdvance(form->KeysHint->text()),
        form->KeysHint->width());
    EXPECT_GE(form->ShowAnswerButton->width(), form->ShowAnswerButton->sizeHint().width());
    EXPECT_LE(form->ShowAnswerButton->geometry().right(), form->Memo1->geometry().right());
    EXPECT_GT(form->ShowAnswerButton->geometry().left(), form->CipherNote->geometry().right());
    // The longest note fits its place.
    form->CipherNote->setText(QStringLiteral("Вопрос и ответ зашифрованы: нажмите на замок"));
    // Set by hand, since nothing is enciphered here. The note may wrap, so its height at the
    // label's width is measured, not its length on one line.
    EXPECT_LE(
        form->CipherNote->heightForWidth(form->CipherNote->width()), form->CipherNote->height());
}

// Every showing is reported once when the window closes: how it came out, the question by
// its stored texts and its section's path, when, and the seconds until the answer.
struct OutcomeCase
{
    // Also used as the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* typed; // nullptr: nothing typed
    // What the user does after typing. None leaves the ending to the close timer, so it fits only
    // cases whose typed text is accepted.
    enum
    {
        None,
        CloseButton,
        Escape,
        ShowAnswer
    } then;
    Outcome expected;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuizWindowOutcomes : public QuizWindow, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(QuizWindowOutcomes, AreReportedOnceWhenTheWindowCloses)
{
    const OutcomeCase& c = GetParam();
    Ask("Когда было Бородинское сражение?", "Бородинское сражение произошло в 1812 году", 0,
        "Даты");
    if (c.typed)
        Type(QString::fromUtf8(c.typed));
    switch (c.then) {
    case OutcomeCase::CloseButton:
        form->close();
        break;
    case OutcomeCase::Escape:
        QTest::keyClick(form->Memo1, Qt::Key_Escape);
        break;
    case OutcomeCase::ShowAnswer:
        QTest::mouseClick(form->ShowAnswerButton, Qt::LeftButton);
        break;
    case OutcomeCase::None:
        break;
    }
    // The close button and Escape have closed the window by now; an accepted answer and the shown
    // answer still wait for the close timer.
    if (form->isVisible())
        ASSERT_TRUE(WaitForRefresh());
    ASSERT_FALSE(form->isVisible());
    const ShowingOutcome outcome = Outcome();
    EXPECT_EQ(outcome.Result, c.expected);
    EXPECT_EQ(outcome.Question, Utf8ToCp1251("Когда было Бородинское сражение?"));
    EXPECT_EQ(outcome.Answer, Utf8ToCp1251("Бородинское сражение произошло в 1812 году"));
    EXPECT_EQ(outcome.Section, Utf8ToCp1251("Даты"));
    EXPECT_EQ(outcome.At, Stamp());
    EXPECT_GE(outcome.Seconds, 0.0);
    // Filling the window again reports nothing more.
    form->Timer1->stop();
    form->close();
    EXPECT_EQ(outcomes.size(), 1u);
}

// GivenUpByTheQuestion stays GaveUp although the close button ends it: an outcome once reached is
// not replaced by Closed. In RightAtOnce the box passes, key by key, through the answer lacking
// just its last letter, and that state must not yet be taken for the forgiven error.
INSTANTIATE_TEST_SUITE_P(Endings, QuizWindowOutcomes,
    ::testing::Values(OutcomeCase { "RightAtOnce", "Бородинское сражение произошло в 1812 году",
                          OutcomeCase::None, Outcome::RightAtOnce },
        OutcomeCase { "RightWithTheForgivenError", "Бородинское сражение произошло в 182 году",
            OutcomeCase::None, Outcome::RightWithTypo },
        OutcomeCase { "GivenUpByTheQuestion", "Когда было Бородинское сражение?",
            OutcomeCase::CloseButton, Outcome::GaveUp },
        OutcomeCase { "AnswerShown", "1811", OutcomeCase::ShowAnswer, Outcome::GaveUp },
        OutcomeCase { "Skipped", "18", OutcomeCase::Escape, Outcome::Skipped },
        OutcomeCase { "Closed", nullptr, OutcomeCase::CloseButton, Outcome::Closed }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizWindow, CenteringKeepsTheWindowShown)
{
    Ask("Столица России", "Москва", 0);
    // Moves the window away from the middle first, so that centring has something to do.
    form->move(0, 0);
    form->CenterOnScreen();
    EXPECT_TRUE(form->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = form->frameGeometry();
    // The halves are taken separately, as whole numbers: a screen of 1920 and a frame of 401 give
    // 960 - 200 = 760, whereas halving the difference would give 759.
    EXPECT_EQ(frame.left(), screen.width() / 2 - frame.width() / 2);
    EXPECT_EQ(frame.top(), screen.height() / 2 - frame.height() / 2);
    Type(QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, 1);
}

// An enciphered answer or question in a quiz of the whole program: the lock asks the
// password, the deciphered texts are judged, and they stay in memory only.
class EncipheredQuiz : public EditingProgram
{
public:
    // A literal in the catalogue's stored encoding; enciphering and comparing work on these bytes.
    static std::string W(const char* text) { return Utf8ToCp1251(text); }
    // The tests compare stored texts with a fresh call of this, which relies on the same text and
    // password giving the same bytes each time.
    static std::string Enciphered(const char* text) { return EncipherText(W(text), "secret1"); }

    void SetUp() override
    {
        EditingProgram::SetUp();
        // The first question hides its answer and the second its question, so each test meets one
        // kind of enciphered text at a time. The other text of each pair stays plain.
        Open({ Section("Все", 0,
            { TTest { W("Столица России"), Enciphered("Москва"), 0, true },
                TTest { Enciphered("Столица Франции"), W("Париж"), 0, true } }) });
        QObject::connect(program->Form3, &TForm3::ShowingClosed,
            [this](const ShowingOutcome& outcome) { outcomes.push_back(outcome); });
        ASSERT_TRUE(program->Form1->StartQuiz());
    }

    // The user's password in the dialog the lock brings up.
    void PasswordGiven(const QString& password)
    {
        // Queued ahead, because the dialog opens while the quiz window is still up. Several
        // openings in one test are served in the order they were queued.
        script.password.push_back([password](TForm8& dialog) { EnterPassword(dialog, password); });
    }

    std::vector<ShowingOutcome> outcomes;
};

TEST_F(EncipheredQuiz, AnEncipheredAnswerIsJudgedDecipheredOnceThePasswordIsGiven)
{
    QString noteBefore;
    bool lockBefore = false;
    int32_t scoreBeforeThePassword = -1;
    script.quiz.push_back([&](TForm3& asked) {
        lockBefore = asked.LockButton->isVisible();
        noteBefore = asked.CipherNote->text();
        // Typed before the password, the plain answer does not count yet.
        TypeText(asked.Memo1, QStringLiteral("Москва"));
        scoreBeforeThePassword = Asked(0, 0).Sco;
        // No key follows the password: the answer already in the box is judged again once the
        // stored one can be read, which takes the score from 0 to 1 and closes the window.
        ClickMiddle(asked.LockButton);
        EXPECT_FALSE(asked.LockButton->isVisible());
        EXPECT_TRUE(asked.CipherNote->text().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&asked] { return !asked.isVisible(); }, EventWaitMs));
    });
    PasswordGiven(QStringLiteral("secret1"));
    TickNow();
    EXPECT_TRUE(lockBefore);
    EXPECT_EQ(noteBefore, QStringLiteral("Ответ зашифрован: нажмите на замок"));
    EXPECT_EQ(scoreBeforeThePassword, 0);
    EXPECT_EQ(Asked(0, 0).Sco, 1);
    // Deciphering changes what is shown and judged, not what the catalogue holds.
    EXPECT_EQ(Asked(0, 0).Ans, Enciphered("Москва"));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Result, Outcome::RightAtOnce);
    // The history knows the question by its stored texts.
    EXPECT_EQ(outcomes[0].Answer, Enciphered("Москва"));
}

TEST_F(EncipheredQuiz, AnEncipheredQuestionIsShownDecipheredAndADecipheredTextIsKeptForTheRun)
{
    // The first question's answer, deciphered at its first showing.
    script.quiz.push_back([](TForm3& asked) {
        // With the password given, the answer typed next is accepted and brings this question to
        // score 1.
        ClickMiddle(asked.LockButton);
        TypeText(asked.Memo1, QStringLiteral("Москва"));
    });
    PasswordGiven(QStringLiteral("secret1"));
    TickNow();
    QString questionBefore;
    QString questionAfter;
    QString note;
    QString revealed;
    script.quiz.push_back([&](TForm3& asked) {
        questionBefore = asked.RichEdit1->toPlainText();
        note = asked.CipherNote->text();
        ClickMiddle(asked.LockButton);
        questionAfter = asked.RichEdit1->toPlainText();
        // Giving up takes the deciphered question.
        TypeText(asked.Memo1, QStringLiteral("Столица Франции"));
        revealed = asked.RightAnswerBox->toPlainText();
    });
    PasswordGiven(QStringLiteral("secret1"));
    TickNow();
    // Before the password the box shows the enciphered bytes read as CP1251 text.
    EXPECT_EQ(questionBefore, FromCp1251(Enciphered("Столица Франции")));
    EXPECT_EQ(note, QStringLiteral("Вопрос зашифрован: нажмите на замок"));
    EXPECT_EQ(questionAfter, QStringLiteral("Столица Франции"));
    EXPECT_EQ(revealed, QStringLiteral("Париж"));
    EXPECT_EQ(Asked(0, 1).Sco, -1);
    // Asked again in the same run, the answer needs no password.
    bool lock = true;
    script.quiz.push_back([&lock](TForm3& asked) {
        lock = asked.LockButton->isVisible();
        TypeText(asked.Memo1, QStringLiteral("Москва"));
    });
    TickNow();
    EXPECT_FALSE(lock);
    // The second right answer to the first question, after the 1 of its first showing.
    EXPECT_EQ(Asked(0, 0).Sco, 2);
    // Three showings but two openings: the third found its answer among the texts already
    // deciphered.
    EXPECT_EQ(script.passwordOpenings, 2);
    // The plain texts reached no file and no log.
    ASSERT_TRUE(program->SaveAtExit());
    // Only the two enciphered texts are looked for; the other question and answer are stored plain
    // and may well appear in the files. Saving first makes the files hold the final state.
    for (const char* plain : { "Москва", "Столица Франции" }) {
        const QByteArray bytes = QByteArray::fromStdString(W(plain));
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            EXPECT_FALSE(ReadFile(name).contains(bytes)) << name.toStdString();
        EXPECT_FALSE(program->F5->M1->toPlainText().contains(QString::fromUtf8(plain)));
    }
}

TEST_F(EncipheredQuiz, AWrongPasswordIsRefusedAndTheAnswerStaysEnciphered)
{
    const std::string enciphered = Enciphered("Москва");
    const std::string wrong = WrongPasswordPastTheCheck(enciphered, "secret1", true);
    // Without a usable wrong password the rest would prove nothing, so the test stops here.
    ASSERT_FALSE(wrong.empty());
    dialogs.answers = { QMessageBox::Ok };
    bool stayedOpen = false;
    script.password.push_back([&](TForm8& dialog) {
        EnterPassword(dialog, FromCp1251(wrong));
        // Noted right after the refusal: the dialog must stay up for another try instead of
        // closing with the message.
        stayedOpen = dialog.isVisible();
    });
    bool lockAfter = false;
    script.quiz.push_back([&lockAfter](TForm3& asked) {
        ClickMiddle(asked.LockButton);
        lockAfter = asked.LockButton->isVisible();
        TypeText(asked.Memo1, QStringLiteral("Москва"));
    });
    TickNow();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Неверный пароль"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(lockAfter);
    // The right plain answer was typed, but as long as the stored one is enciphered it does not
    // match and earns nothing.
    EXPECT_EQ(Asked(0, 0).Sco, 0);
}

// "Показать ответ" on an answer still enciphered asks its password first; given up, it
// shows nothing and changes no score.
TEST_F(EncipheredQuiz, ShowingAnEncipheredAnswerAsksItsPasswordFirst)
{
    // The first opening is closed without a password, the second one gets it; the two clicks below
    // meet them in this order.
    script.password.push_back([](TForm8& dialog) { CloseByWindowManager(&dialog); });
    PasswordGiven(QStringLiteral("secret1"));
    QString shownAfterCancel = QStringLiteral("?");
    // Starts at a value the test does not expect, like the "?" above, so the checks fail if the
    // queued steps never run.
    int32_t scoreAfterCancel = 1;
    QString shown;
    script.quiz.push_back([&](TForm3& asked) {
        ClickMiddle(asked.ShowAnswerButton);
        shownAfterCancel = asked.RightAnswerBox->toPlainText();
        scoreAfterCancel = Asked(0, 0).Sco;
        ClickMiddle(asked.ShowAnswerButton);
        shown = asked.RightAnswerBox->toPlainText();
    });
    TickNow();
    EXPECT_TRUE(shownAfterCancel.isEmpty());
    EXPECT_EQ(scoreAfterCancel, 0);
    EXPECT_EQ(shown, QStringLiteral("Москва"));
    // The cancelled attempt cost nothing, so the two clicks together take one point.
    EXPECT_EQ(Asked(0, 0).Sco, -1);
}

} // namespace
} // namespace memoral::test
