#include "gui/quiz/tform3.h"

#include "core/bank/catalogue.h"
#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace memoral::test {
namespace {

const QColor Green(0, 128, 0);

class QuizWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm3>([this] { return quizTimerOn; });
        windowText = form->Memo1->palette().color(QPalette::Text);
        QObject::connect(form.get(), &TForm3::ShowingEnded, [this] { ++refreshes; });
    }

    void TearDown() override
    {
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // Fills the window with the one question of a section "Города" and shows it.
    void Ask(const char* que, const char* ans, int32_t score = 0, const char* section = "Города")
    {
        bank.AdoptLoadBuffer(
            { Section("Все", 0), Section(section, 0, { Question(que, ans, score) }) });
        form->Fill(bank, Position { 1, 0 });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Types text into the answer box key by key; "\n" is the Enter key.
    void Type(const QString& text) { TypeText(form->Memo1, text); }

    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(form->Memo1, Qt::Key_V, Qt::ControlModifier);
    }

    const TTest& Shown() const { return bank.Themes()[1].Tests[0]; }
    QString Answer() const { return form->Memo1->toPlainText(); }
    QString QuestionBox() const { return form->RichEdit1->toPlainText(); }
    QColor AnswerColour() const { return form->Memo1->palette().color(QPalette::Text); }

    // Waits for the close timer's end of the showing, with a generous bound.
    bool WaitForRefresh() const
    {
        if (refreshes > 0)
            return true;
        QSignalSpy ended(form.get(), &TForm3::ShowingEnded);
        return ended.wait(10000);
    }

    Catalogue bank;
    std::unique_ptr<TForm3> form;
    QColor windowText;
    int refreshes = 0;
    bool quizTimerOn = false;
};

// A fixed window on top of the others that only its close button closes; the question is
// read, the answer typed.
TEST_F(QuizWindow, IsAFixedWindowOnTopWithItsCaptionAndOnlyACloseButton)
{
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
    form->Memo1->setPlainText(QStringLiteral("остаток"));
    form->showing.AnsweredRight = true;
    Ask("Столица\r\nРоссии", "Москва", 4);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Города"));
    EXPECT_EQ(QuestionBox(), QStringLiteral("Столица\nРоссии"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(form->CurrentSection, 1);
    EXPECT_EQ(form->CurrentQuestion, 0);
    EXPECT_EQ(form->showing.ShownQuestion, Utf8ToCp1251("Столица\r\nРоссии"));
    EXPECT_EQ(form->showing.ExpectedAnswer, Utf8ToCp1251("Москва"));
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_EQ(Shown().Sco, 4); // filling alone changes no score
}

TEST_F(QuizWindow, TheAnswerBoxHasTheFocusAndTheQuestionBoxNeverKeepsIt)
{
    Ask("Столица России", "Москва");
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    form->RichEdit1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    EXPECT_EQ(Answer(), QString());
}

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
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    Paste(QStringLiteral("Москва"));
    QTest::keyClick(form->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Delete);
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
    EXPECT_TRUE(form->AnsweredRight());
}

TEST_F(QuizWindow, APastedAnswerIsCheckedAsTypedOne)
{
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
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    Type(QStringLiteral("Столица России"));

    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(QuestionBox(), QStringLiteral("Москва"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(refreshes, 0);

    Type(QStringLiteral("ВЫХОД"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->AnsweredRight());
}

TEST_F(QuizWindow, TheQuestionTypedAgainAfterRevealingIsAcceptedButNotAnsweredRight)
{
    Ask("Столица России", "Москва", 0);
    Type(QStringLiteral("Столица России"));
    EXPECT_EQ(Shown().Sco, -1);
    Type(QStringLiteral("Столица России"));

    EXPECT_EQ(Shown().Sco, 0);
    EXPECT_FALSE(form->AnsweredRight());
    EXPECT_EQ(Answer(), QStringLiteral("Столица России"));
    EXPECT_EQ(QuestionBox(), QStringLiteral("Москва"));
    EXPECT_EQ(AnswerColour(), Green);
    EXPECT_TRUE(form->Timer1->isActive());
    form->Timer1Timer();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(QuizWindow, TheCloseButtonEndsAShowingWithoutAScoreChangeOrRefresh)
{
    for (const bool revealed : { false, true }) {
        SCOPED_TRACE(revealed ? "revealed" : "asking");
        refreshes = 0;
        Ask("Столица России", "Москва", 5);
        if (revealed)
            Type(QStringLiteral("Столица России"));
        const int32_t before = Shown().Sco;
        EXPECT_TRUE(form->close());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Shown().Sco, before);
        EXPECT_EQ(refreshes, 0);
        EXPECT_FALSE(form->Timer1->isActive());
        EXPECT_FALSE(form->AnsweredRight());
    }
}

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

TEST_F(QuizWindow, EscapeDoesNotCloseTheWindowAndEnterIsALineBreak)
{
    Ask("Пара строк", "первая\r\nвторая", 0);
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    Type(QStringLiteral("первая\nвторая"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(Answer(), QStringLiteral("первая\nвторая"));
}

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
    EXPECT_EQ(QuestionBox(), QStringLiteral("<b>жирный</b> &amp; <i>"));
    // A doubled "&" is how a group box shows one "&".
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("A && B"));
    Type(QStringLiteral("<p>ответ</p>"));
    EXPECT_EQ(Shown().Sco, 1);
    EXPECT_EQ(Answer(), QStringLiteral("<p>ответ</p>"));
}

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
        EXPECT_EQ(Answer(), row.accepted ? FromCp1251(Utf8ToCp1251(answer)) : typed);
        form->Timer1->stop();
        form->close();
    }
}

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
    EXPECT_EQ(QuestionBox(), QStringLiteral("Москва"));
}

TEST_F(QuizWindow, NothingReachesTheAnswerBoxWhileTheQuizTimerIsOn)
{
    Ask("Столица России", "Москва", 0);
    quizTimerOn = true;
    Type(QStringLiteral("Москва"));
    Paste(QStringLiteral("Москва"));
    EXPECT_EQ(Answer(), QString());
    EXPECT_EQ(Shown().Sco, 0);
    quizTimerOn = false;
    Type(QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, 1);
}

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
}

TEST_F(QuizWindow, CenteringKeepsTheWindowShown)
{
    Ask("Столица России", "Москва", 0);
    form->move(0, 0);
    form->CenterOnScreen();
    EXPECT_TRUE(form->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(frame.left(), screen.width() / 2 - frame.width() / 2);
    EXPECT_EQ(frame.top(), screen.height() / 2 - frame.height() / 2);
    Type(QStringLiteral("Москва"));
    EXPECT_EQ(Shown().Sco, 1);
}

} // namespace
} // namespace memoral::test
