// What holds a question back on a real desktop: a window openbox makes full-screen, and
// typing in another window (keys xdotool sends through the server). The program asks the
// X server itself; the tests wait for the window manager and for the showing, never for
// the clock.
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/desktopstate.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace memoral::test::x11 {
namespace {

Sections TwoQuestions()
{
    return { Section("Все", 0, { Question("France", "Paris"), Question("Italy", "Rome") }) };
}

// Another program's window: a text field in a window of its own.
struct OtherWindow
{
    OtherWindow()
    {
        window.setWindowTitle(QStringLiteral("other"));
        window.resize(400, 300);
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        field->setFocus();
    }
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
};

bool FullScreenByWindowManager(QWidget& window)
{
    const std::vector<uint32_t> states = X().Property(IdOf(window), "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), X().Atom("_NET_WM_STATE_FULLSCREEN"))
        != states.end();
}

// The request a program (or a pager) sends the window manager to change a window's state.
void AskFullScreen(QWidget& window, bool on)
{
    X().SendToRoot(IdOf(window), "_NET_WM_STATE",
        { on ? 1u : 0u, X().Atom("_NET_WM_STATE_FULLSCREEN"), 0, 1 });
}

TEST_F(DesktopProgram, AFullScreenWindowHoldsTheQuestionBackUntilItLeavesFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    QuizControl& quiz = *Inside(*form).quizControl;
    OtherWindow film;
    ASSERT_TRUE(WaitForMapped(film.window));
    ASSERT_TRUE(WaitForActive(film.window));
    EXPECT_FALSE(ActiveWindowFullScreen());

    AskFullScreen(film.window, true);
    ASSERT_TRUE(WaitUntil([&] {
        return FullScreenByWindowManager(film.window) && Frame(film.window) == Screen();
    })) << "openbox did not make the window full-screen";
    ASSERT_TRUE(WaitForActive(film.window));
    EXPECT_TRUE(ActiveWindowFullScreen());
    AskNow();
    EXPECT_EQ(showings, 0);
    EXPECT_TRUE(Inside(*form).Timer1->isActive());
    EXPECT_EQ(Inside(*form).Timer1->interval(), 180000); // the default 0:03:00
    EXPECT_EQ(quiz.State(), QuizState::FullScreen);
    EXPECT_TRUE(Inside(*form).tray->Icon()->toolTip().endsWith(
        QStringLiteral("\nОпрос ждет: активное окно во весь экран")));

    AskFullScreen(film.window, false);
    ASSERT_TRUE(WaitUntil([&] { return !FullScreenByWindowManager(film.window); }));
    EXPECT_FALSE(ActiveWindowFullScreen());
    QString asked;
    WhileAsked([&](TForm3& window) { asked = FromCp1251(window.showing.ShownQuestion); });
    AskNow();
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(asked, QStringLiteral("France"));
    EXPECT_EQ(quiz.State(), QuizState::Running);
    EXPECT_EQ(Inside(*form).Timer1->interval(), 300000);
}

// A full-screen window that is not the active one holds nothing back.
TEST_F(DesktopProgram, AFullScreenWindowBehindTheActiveOneHoldsNothingBack)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    OtherWindow film;
    ASSERT_TRUE(WaitForActive(film.window));
    AskFullScreen(film.window, true);
    ASSERT_TRUE(WaitUntil([&] { return FullScreenByWindowManager(film.window); }));
    OtherWindow editor;
    ASSERT_TRUE(WaitForActive(editor.window));
    EXPECT_TRUE(FullScreenByWindowManager(film.window));
    EXPECT_FALSE(ActiveWindowFullScreen());
    WhileAsked(nullptr);
    AskNow();
    EXPECT_EQ(showings, 1);
}

// The user types a stream of digits into another window, a key every 40 ms as fast typing
// goes: the tick that comes meanwhile waits, and the question comes by itself at the
// first pause of 1.5 s, with every digit in the other window and none in the answer box.
TEST_F(DesktopProgram, TypingInAnotherWindowHoldsTheQuestionUntilThePause)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        if (InContinuousIntegration())
            FAIL() << "xdotool is not installed";
        GTEST_SKIP() << "xdotool is not installed";
    }
    ASSERT_TRUE(InputIdleMilliseconds()) << "the X server has no XScreenSaver extension";
    QuizControl& quiz = *Inside(*form).quizControl;
    quiz.SetDesktop({ ActiveWindowFullScreen, InputIdleMilliseconds });
    OtherWindow other;
    ASSERT_TRUE(WaitForActive(other.window));

    const QString digits = QStringLiteral("1234567890").repeated(6);
    QProcess typing;
    typing.start(QStringLiteral("xdotool"),
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), digits });
    ASSERT_TRUE(typing.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return !other.field->text().isEmpty(); }))
        << "the typing did not reach the other window";
    AskNow();
    EXPECT_EQ(showings, 0) << "the question came in the middle of the typing";
    EXPECT_TRUE(Inside(*form).Timer1->isActive());
    EXPECT_EQ(Inside(*form).Timer1->interval(), 500);

    qsizetype typedBefore = -1;
    QString answerBox = QStringLiteral("?");
    std::optional<uint32_t> idleThen;
    WhileAsked([&](TForm3& window) {
        typedBefore = other.field->text().size();
        answerBox = window.Memo1->toPlainText();
        idleThen = InputIdleMilliseconds();
    });
    // The timer's own ticks, every half second, until the pause.
    ASSERT_TRUE(WaitUntil([&] { return showings == 1 && !quizWindow->isVisible(); }))
        << "the question never came after the typing";
    ASSERT_TRUE(WaitUntil([&] { return typing.state() == QProcess::NotRunning; }));
    EXPECT_EQ(typing.exitCode(), 0);
    EXPECT_EQ(typedBefore, digits.size());
    EXPECT_EQ(other.field->text(), digits);
    EXPECT_TRUE(answerBox.isEmpty()) << answerBox.toStdString();
    ASSERT_TRUE(idleThen);
    EXPECT_GE(*idleThen, 1500u);
    EXPECT_EQ(Inside(*form).Timer1->interval(), 300000);
}

} // namespace
} // namespace memoral::test::x11
