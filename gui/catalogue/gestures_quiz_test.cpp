// The quiz window's entry points, while a question is up.
#include "gui/catalogue/gestures_test.h"

#include <QSignalSpy>

namespace memoral::test {
namespace {

// The pointer itself is captured, not the text, so the caller must pass a string that outlives the
// table, such as a literal.
Gesture Answer(const char* typed, bool waitForTheCloseTimer = false)
{
    return { "typed into the answer box while the question is up", [=](GestureTable& t) {
                t.AskAndDo([=](TForm3& asked) {
                    TypeText(asked.Memo1, QString::fromUtf8(typed));
                    if (waitForTheCloseTimer) {
                        // The wait is made inside the showing, while the window can still be
                        // looked at. Only the right answer makes the window close by itself; after
                        // a give-up it stays up, and waiting there would run to the limit and
                        // fail.
                        EXPECT_TRUE(
                            QTest::qWaitFor([&asked] { return !asked.isVisible(); }, EventWaitMs));
                    }
                });
            } };
}

// A gesture made while the question is up.
Gesture WhileUp(const char* how, std::function<void(TForm3&)> gesture)
{
    // The gesture is handed to AskAndDo, which brings the question up and runs it on the quiz
    // window. The captured copy keeps it alive until then.
    return { how, [gesture](GestureTable& t) { t.AskAndDo(gesture); } };
}

// "Показать ответ" pressed with the mouse while the question is up.
void ShowTheAnswer(TForm3& asked)
{
    PointerMove(asked.ShowAnswerButton, asked.ShowAnswerButton->rect().center());
    PointerClick(asked.ShowAnswerButton, asked.ShowAnswerButton->rect().center());
}

// The answer shown, labelled, and the score lowered as by a give-up.
void ExpectTheAnswerShown(GestureTable& t)
{
    // The score starts at 0, as the rows that close the window unanswered show, so a single
    // give-up gives -1.
    EXPECT_EQ(t.Asked(0, 0).Sco, -1);
    EXPECT_EQ(t.QuizWindow().RightAnswerBox->toPlainText(), QStringLiteral("root"));
}

// Only "Эверест" of "Горы" is asked, its answer "Непал" enciphered under "secret1".
void QuizOnTheEncipheredAnswer(GestureTable& t)
{
    // The marks of whole sections are cleared first and the one question is marked afterwards; the
    // other way round, the loop would clear that mark again.
    for (int section = 0; section < t.f->Bank.SectionCount(); ++section)
        t.f->Bank.SetSectionChecks(section, false);
    // Section 4, question 0. It is marked before the quiz starts, so that the quiz has no other
    // question to pick.
    t.f->Bank.SetChecked({ 4, 0 }, true);
    t.StartQuiz();
    // Queued for the password dialog that the lock brings up later; nothing is typed at this
    // point.
    t.script.password.push_back(
        [](TForm8& dialog) { EnterPassword(dialog, QStringLiteral("secret1")); });
}

// The check steps look at the score in two places: Asked reads it from the catalogue in memory and
// SavedScore from the file. A difference between them shows whether the quiz has saved yet.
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
            EXPECT_EQ(t.QuizWindow().RightAnswerBox->toPlainText(), QStringLiteral("root"));
            // Giving up lowers the score in memory but leaves the window up and the file alone.
            // The saving comes with the closing, as the next row shows.
            EXPECT_FALSE(t.quizWindowClosed);
            EXPECT_FALSE(t.Written());
        } },
    { "Memo1_Leave", "\"выход\" typed after giving up", Answer("выход"),
        [](GestureTable& t) {
            t.StartQuiz();
            // The hook gives up first, inside the same showing, and the gesture then types "выход"
            // into a window that already shows the answer.
            t.inShowing = [](TForm3& asked) { TypeText(asked.Memo1, QStringLiteral("корень")); };
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            // Still -1 and not -2: leaving after a give-up costs nothing more, and the lowered
            // score is now in the file.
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
            // Closing without an answer counts neither way, and with no score changed there is
            // nothing to write.
            EXPECT_EQ(t.Asked(0, 0).Sco, 0);
            EXPECT_FALSE(t.Written());
            // The next period began when the window closed.
            EXPECT_TRUE(t.f->Timer1->isActive());
        } },
    { "ShowAnswerButton_Click", "the quiz window's \"Показать ответ\"",
        WhileUp("a click on the button while the question is up", ShowTheAnswer),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            ExpectTheAnswerShown(t);
            EXPECT_FALSE(t.quizWindowClosed);
        } },
    { "F2_ShowAnswer", "F2 in the quiz window",
        WhileUp("F2 pressed while the question is up",
            [](TForm3& asked) {
                // The spy must be in place before the key is pressed, or a click made at once
                // would be missed.
                QSignalSpy clicked(asked.ShowAnswerButton, &QPushButton::clicked);
                PressKey(asked.Memo1, Qt::Key_F2);
                // The count is looked at first, because wait() only notices a signal that comes
                // after it is called. If F2 clicks the button at once, the count is 1 already; if
                // the click comes later, the wait catches it.
                EXPECT_TRUE(clicked.count() > 0 || clicked.wait(EventWaitMs));
            }),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            ExpectTheAnswerShown(t);
            EXPECT_FALSE(t.quizWindowClosed);
        } },
    { "Key_AfterTheAnswer", "a key after the answer was shown",
        WhileUp("a letter typed after the answer was shown",
            [](TForm3& asked) { PressKey(asked.Memo1, Qt::Key_A); }),
        [](GestureTable& t) {
            t.StartQuiz();
            // The answer is shown by the hook, before the gesture's letter arrives; the same
            // letter typed earlier would just be the start of an answer.
            t.inShowing = ShowTheAnswer;
        },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.SavedScore(0, 0), -1);
        } },
    { "Escape_Skip", "Escape in the quiz window",
        WhileUp("Escape pressed while the question is up",
            [](TForm3& asked) {
                // Half of "root" is typed first, so the row also shows that an unfinished answer
                // isn't scored when Escape skips the question.
                TypeText(asked.Memo1, QStringLiteral("ro"));
                PressKey(asked.Memo1, Qt::Key_Escape);
            }),
        [](GestureTable& t) { t.StartQuiz(); },
        [](GestureTable& t) {
            EXPECT_TRUE(t.quizWindowClosed);
            EXPECT_EQ(t.Asked(0, 0).Sco, 0);
            EXPECT_FALSE(t.Written());
            // The next period began when the window closed.
            EXPECT_TRUE(t.f->Timer1->isActive());
        } },
    { "LockButton_Click", "the quiz window's lock",
        WhileUp("a click on the lock, the password, then the answer typed",
            [](TForm3& asked) {
                // If the lock weren't on show, the click would have nothing to open and the queued
                // password would stay unused.
                ASSERT_TRUE(asked.LockButton->isVisible());
                PointerMove(asked.LockButton, asked.LockButton->rect().center());
                PointerClick(asked.LockButton, asked.LockButton->rect().center());
                TypeText(asked.Memo1, QStringLiteral("Непал"));
            }),
        QuizOnTheEncipheredAnswer,
        [](GestureTable& t) {
            EXPECT_EQ(t.Asked(4, 0).Sco, 1);
            // The stored answer must still be in cipher after the lock was opened and the plain
            // word accepted. The bank's text is CP1251, so the literal is converted before it is
            // enciphered for the comparison.
            EXPECT_EQ(t.Asked(4, 0).Ans, EncipherText(Utf8ToCp1251("Непал"), "secret1"));
            EXPECT_EQ(t.script.passwordOpenings, 1);
        } },
    { "Tab_ShowAnswerButton", "Tab to \"Показать ответ\" and Space",
        WhileUp("Tab from the answer box, then Space",
            [](TForm3& asked) {
                PressKey(asked.Memo1, Qt::Key_Tab);
                // Checked before the next key, because Space is sent straight to the button and
                // would press it even if Tab had failed to move the focus there.
                ASSERT_EQ(QApplication::focusWidget(), asked.ShowAnswerButton);
                PressKey(asked.ShowAnswerButton, Qt::Key_Space);
            }),
        [](GestureTable& t) { t.StartQuiz(); }, ExpectTheAnswerShown },
    { "RichEdit1_Click", "a click on the question box",
        { "a click on the question box while the question is up",
            [](GestureTable& t) {
                t.AskAndDo([](TForm3& asked) {
                    // A text box receives its mouse events through its viewport, so the click goes
                    // there, at a point just inside the top left corner.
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

// The window under test is a fresh one for each row only as far as the fixture makes it so; the
// rows themselves prepare their own quiz and don't lean on an earlier row's outcome.
INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(QuizWindowRows), RowName);

} // namespace memoral::test
