// The quiz window's entry points, while a question is up.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

Gesture Answer(const char* typed, bool waitForTheCloseTimer = false)
{
    return { "typed into the answer box while the question is up", [=](GestureTable& t) {
                t.AskAndDo([=](TForm3& asked) {
                    TypeText(asked.Memo1, QString::fromUtf8(typed));
                    if (waitForTheCloseTimer) {
                        EXPECT_TRUE(
                            QTest::qWaitFor([&asked] { return !asked.isVisible(); }, EventWaitMs));
                    }
                });
            } };
}

const EntryPoint QuizWindowRows[] = {
    // The quiz window, while its question "корень" (answer "root") is up.
    { "Memo1_RightAnswer", "the answer typed", Answer("root", true),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(0, 0).Sco, 1);
            // The close timer closed the window, and its refresh saved the score.
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.SavedScore(0, 0), 1);
        } },
    { "Memo1_QuestionText", "the question's own text typed (giving up)", Answer("корень"),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(0, 0).Sco, -1);
            EXPECT_EQ(t.QuizWindow().RichEdit1->toPlainText(), QStringLiteral("root"));
            EXPECT_FALSE(t.quizWindowClosed);
            EXPECT_FALSE(t.Written());
        } },
    { "Memo1_Leave", "\"выход\" typed after giving up", Answer("выход"),
        [](GestureTable& t) {
            t.StartQuiz();
            t.inShowing = [](TForm3& asked) { TypeText(asked.Memo1, QStringLiteral("корень")); };
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.SavedScore(0, 0), -1);
        } },
    { "TForm3_Close", "the quiz window's close button",
        { "the window manager's close while the question is up",
            [](GestureTable& t) {
                t.AskAndDo([](TForm3& asked) { CloseByWindowManager(&asked); });
            } },
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.Asked(0, 0).Sco, 0);
            EXPECT_FALSE(t.Written());
            // The next period began when the window closed.
            EXPECT_TRUE(t.f->Timer1->isActive());
        } },
    { "RichEdit1_Click", "a click on the question box",
        { "a click on the question box while the question is up",
            [](GestureTable& t) {
                t.AskAndDo([](TForm3& asked) {
                    PointerClick(asked.RichEdit1->viewport(), QPoint(20, 10));
                });
            } },
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            // The answer box keeps the keyboard.
            EXPECT_EQ(t.focusInShowing, t.QuizWindow().Memo1);
        } },
};

} // namespace

INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(QuizWindowRows), RowName);

} // namespace memoral::test
