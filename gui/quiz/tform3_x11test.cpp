// The quiz window as the window manager shows it: the buttons its hints ask for, and a
// question minimised by the window manager, which must not hold the quiz up.
#include "gui/quiz/tform3.h"

#include "core/protect/cipher.h"
#include "gui/catalogue/tform1.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace memoral::test::x11 {
namespace {

Sections TwoQuestions()
{
    return { Section("Все", 0, { Question("France", "Paris"), Question("Italy", "Rome") }) };
}

bool Has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// _MOTIF_WM_HINTS: the fields given, the functions allowed, the decorations drawn.
constexpr uint32_t GivesFunctions = 1;
constexpr uint32_t GivesDecorations = 2;
constexpr uint32_t AllFunctions = 1;
constexpr uint32_t MinimiseFunction = 8;
constexpr uint32_t MaximiseFunction = 16;
constexpr uint32_t AllDecorations = 1;
constexpr uint32_t MinimiseButton = 32;
constexpr uint32_t MaximiseButton = 64;

TEST_F(DesktopProgram, TheQuizWindowAsksForNeitherMinimiseNorMaximise)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions()));
    std::vector<uint32_t> hints;
    std::vector<std::string> actions;
    WhileAsked([&](TForm3& quiz) {
        hints = MotifHints(quiz);
        actions = AllowedActions(quiz);
    });
    AskNow();
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0] & (GivesFunctions | GivesDecorations), GivesFunctions | GivesDecorations);
    EXPECT_EQ(hints[1] & (AllFunctions | MinimiseFunction | MaximiseFunction), 0u) << hints[1];
    EXPECT_EQ(hints[2] & (AllDecorations | MinimiseButton | MaximiseButton), 0u) << hints[2];
    // openbox honours the fixed size (no maximising, no resizing) but keeps its minimise
    // button whatever the hints say; a minimised question comes back (below).
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE"));
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
}

TEST_F(DesktopProgram, AMinimisedQuestionComesBackOnTopAndActiveAndTheQuizGoesOn)
{
    bool minimised = false;
    bool back = false;
    bool answerBoxFocused = false;
    bool accepted = false;
    std::string nextQuestion;
    // The quiz's own ticks, a second apart, bring both questions.
    // Minimised and back, the first showing is still one showing, answered right.
    std::vector<Outcome> outcomes;
    WhileAsked([&](TForm3& quiz) {
        QObject::connect(&quiz, &TForm3::ShowingClosed,
            [&outcomes](const ShowingOutcome& outcome) { outcomes.push_back(outcome.Result); });
        QObject::connect(quiz.windowHandle(), &QWindow::windowStateChanged, &quiz,
            [&](Qt::WindowState state) { minimised = minimised || state == Qt::WindowMinimized; });
        MinimiseByWindowManager(quiz);
        ASSERT_TRUE(WaitUntil([&] { return minimised; })) << "the window manager never minimised";
        back = WaitUntil(
            [&] { return Mapped(quiz) && !Minimised(quiz) && Active(quiz) && OnTop(quiz); });
        answerBoxFocused = QApplication::focusWidget() == quiz.Memo1;
        ASSERT_TRUE(TypeOnKeyboard(QStringLiteral("Paris")));
        accepted = WaitUntil([&] { return quiz.Timer1->isActive(); });
        ASSERT_TRUE(WaitUntil([&] { return !quiz.isVisible(); }));
    });
    WhileAsked([&](TForm3& quiz) { nextQuestion = quiz.showing.ShownQuestion; });
    ASSERT_NO_FATAL_FAILURE(StartInTray(TwoQuestions(), 1));
    ASSERT_TRUE(WaitUntil([&] { return showings == 2 && !quizWindow->isVisible(); }))
        << "the quiz stalled after " << showings << " question(s)";
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back) << "the minimised question did not come back on top and active";
    EXPECT_TRUE(answerBoxFocused);
    EXPECT_TRUE(accepted) << "the answer typed on the keyboard never reached the question";
    EXPECT_EQ(Inside(*form).Bank.Themes()[0].Tests[0].Sco, 1);
    EXPECT_EQ(nextQuestion, "Italy");
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], Outcome::RightAtOnce);
    EXPECT_EQ(outcomes[1], Outcome::Closed);
}

bool Above(QWidget& upper, QWidget& lower)
{
    const std::vector<uint32_t> stacking = X().Property(X().Root(), "_NET_CLIENT_LIST_STACKING");
    const auto up = std::find(stacking.begin(), stacking.end(), IdOf(upper));
    const auto low = std::find(stacking.begin(), stacking.end(), IdOf(lower));
    return up != stacking.end() && low != stacking.end() && up > low;
}

// The quiz window stays on top of every window; the password its lock asks for comes
// above it, takes the keyboard, and gives it back to the answer box.
TEST_F(DesktopProgram, TheLocksPasswordIsAskedAboveTheQuestionAndTheAnswerIsJudgedDeciphered)
{
    ASSERT_NO_FATAL_FAILURE(StartInTray(
        { Section("Все", 0, { TTest { "France", EncipherText("Paris", "secret1"), 0, true } }) }));
    bool above = false;
    bool typed = false;
    WhileShown([&](QWidget& dialog) {
        above = WaitForActive(dialog) && WaitUntil([&] { return Above(dialog, *quizWindow); });
        typed = TypeOnKeyboard(QStringLiteral("secret1\n"));
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    });
    bool deciphered = false;
    bool keyboardBack = false;
    bool accepted = false;
    WhileAsked([&](TForm3& quiz) {
        ASSERT_TRUE(quiz.LockButton->isVisible());
        Click(quiz.LockButton->mapToGlobal(quiz.LockButton->rect().center()));
        deciphered = WaitUntil([&] { return !quiz.LockButton->isVisible(); });
        keyboardBack = WaitForActive(quiz) && QApplication::focusWidget() == quiz.Memo1;
        ASSERT_TRUE(TypeOnKeyboard(QStringLiteral("Paris")));
        accepted = WaitUntil([&] { return quiz.Timer1->isActive(); });
    });
    AskNow();
    EXPECT_TRUE(above) << "the password dialog was not above the question";
    EXPECT_TRUE(typed);
    EXPECT_TRUE(deciphered);
    EXPECT_TRUE(keyboardBack) << "the answer box did not get the keyboard back";
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Inside(*form).Bank.Themes()[0].Tests[0].Sco, 1);
}

} // namespace
} // namespace memoral::test::x11
