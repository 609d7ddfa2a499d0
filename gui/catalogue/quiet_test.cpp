// The quiet of the quiz: a snooze from the tray, a full-screen window and typing in
// another program holding a tick back, and the tray icon telling the quiz's state. The
// desktop and the clock are the test's own; no test waits for either.
#include "core/quiz/quiet.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/desktopstate.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/programfixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimeZone>
#include <QTimer>
#include <optional>

namespace memoral::test {
namespace {

// The clock, the full-screen state and the idle time are members which the quiz reads through
// lambdas, so a test changes one and the next reading sees it. As set up, nothing holds a tick
// back: no full-screen window and a minute without input.
class Quiet : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The tests count on this order: the first question asked is "Франция", the next "Италия".
        StartOn({ Section("Все", 0),
            Section("Столицы", 0,
                { Question("Франция", "Париж"), Question("Италия", "Рим"),
                    Question("Испания", "Мадрид") }) });
        form = &Inside(*program->Form1);
        quiz = form->quizControl.get();
        quiz->SetClock([this] { return now; });
        quiz->SetDesktop({ [this] { return fullScreen; }, [this] { return idle; } });
        // Stands in for showing the question window: its question is noted and the call returns at
        // once. The cast is unchecked, so a window that comes here must be a TForm3.
        dialogs.onModal = [this](QWidget& window) {
            shown.push_back(FromCp1251(static_cast<TForm3&>(window).showing.ShownQuestion));
            return 0;
        };
    }

    // N14 works as a switch: triggered again while the quiz runs, it stops it. This name hides
    // ProgramFixture::Start, which has to be called with its class name.
    void Start()
    {
        form->N14->trigger();
        ASSERT_TRUE(quiz->Running());
    }
    // The timer's tick, as it comes when its interval has passed.
    void Tick()
    {
        // Stopped first, so that a timer found active after the tick was started again by the tick
        // itself.
        form->Timer1->stop();
        quiz->Timer1Timer();
    }
    QString Tip() const { return form->tray->Icon()->toolTip(); }
    bool IconIs(const QIcon& icon) const
    {
        // QIcon has no equality operator. Equal cache keys mean copies of one icon; a separate
        // icon with the same picture would not match.
        return form->tray->Icon()->icon().cacheKey() == icon.cacheKey();
    }

    TForm1Parts* form = nullptr;
    QuizControl* quiz = nullptr;
    QDateTime now { QDate(2026, 12, 25), QTime(14, 20), QTimeZone::systemTimeZone() };
    bool fullScreen = false;
    std::optional<uint32_t> idle = 60000;
    QStringList shown;
};

// The tip is compared with the whole name, which holds only while the name is within the 63
// characters Tray::Tip keeps.
QString Title()
{
    return QCoreApplication::applicationName();
}

TEST_F(Quiet, TheIconAndItsTipTellAStoppedARunningAndAHeldBackQuiz)
{
    EXPECT_TRUE(IconIs(StoppedTrayIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос остановлен"));
    Start();
    EXPECT_TRUE(IconIs(ApplicationIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос идет"));
    fullScreen = true;
    Tick();
    EXPECT_TRUE(IconIs(HeldTrayIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос ждет: активное окно во весь экран"));
    fullScreen = false;
    Tick();
    EXPECT_TRUE(IconIs(ApplicationIcon()));
    form->N14->trigger();
    EXPECT_TRUE(IconIs(StoppedTrayIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос остановлен"));
}

TEST_F(Quiet, AWatchedProgramShowsTheHeldIconToo)
{
    // The list is given the bare file name, which section() cuts out as the part after the last
    // slash.
    Start();
    // This test program itself is running.
    program->Form4->ListBox1->addItem(
        QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(IconIs(HeldTrayIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос ждет: запущена программа из списка"));
}

TEST_F(Quiet, AFullScreenWindowHoldsTheTickAsAWatchedProgramDoes)
{
    Start();
    fullScreen = true;
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 180000); // the default 0:03:00
    // The answer must be there before the column click, which brings up a message.
    dialogs.answers = { QMessageBox::Ok };
    quiz->ListView1ColumnClick(2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Only the end of the text is compared, so the lines before these three may change freely.
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(
        QStringLiteral("\rПолноэкранное окно: есть\rПростой клавиатуры и мыши: 60000 мс"
                       "\rОпрос: ждет: активное окно во весь экран")))
        << dialogs.messages[0].text.toStdString();

    fullScreen = false;
    Tick();
    // The held tick used up no question: the first one is still next. Once it is asked, the usual
    // period of five minutes follows instead of the three of the hold.
    EXPECT_EQ(shown, QStringList { "Франция" });
    EXPECT_EQ(form->Timer1->interval(), 300000);
}

// What holds a tick back, first things first: the question waits for each.
struct HoldCase
{
    // Names the test case through the generator at the end of the suite, so it must be unique and
    // made of letters, digits or underscores.
    const char* name;
    bool watched;
    bool fullScreen;
    std::optional<uint32_t> idle;
    bool asked;
    int interval;
    // The state after the tick. Typing leaves it at Running, so for that case only asked and
    // interval tell of the hold.
    QuizState state;
};

class TickHolds : public Quiet, public ::testing::WithParamInterface<HoldCase>
{
};

// The interval shows which hold won: 180000 for a watched program or a full-screen window, 500 for
// typing, 300000 after a question. State tells the first two apart.
TEST_P(TickHolds, ComeInTheirOrder)
{
    const HoldCase& c = GetParam();
    Start();
    if (c.watched)
        program->Form4->ListBox1->addItem(
            QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
    fullScreen = c.fullScreen;
    idle = c.idle;
    Tick();
    EXPECT_EQ(shown.size(), c.asked ? 1 : 0);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), c.interval);
    EXPECT_EQ(quiz->State(), c.state);
}

// The limit lies between 1499 and 1500 ms without input, and an unknown idle time doesn't hold.
// Where several holds apply, the expected state gives the order: with a full-screen window and
// idle 0 the wait is 180000, not 500, and a watched program comes before both.
INSTANTIATE_TEST_SUITE_P(Holds, TickHolds,
    ::testing::Values(HoldCase { "Nothing", false, false, 60000, true, 300000, QuizState::Running },
        HoldCase {
            "IdleTimeUnknown", false, false, std::nullopt, true, 300000, QuizState::Running },
        HoldCase { "PauseJustLongEnough", false, false, 1500, true, 300000, QuizState::Running },
        HoldCase { "Typing", false, false, 1499, false, 500, QuizState::Running },
        HoldCase { "FullScreen", false, true, 60000, false, 180000, QuizState::FullScreen },
        HoldCase { "FullScreenWhileTyping", false, true, 0, false, 180000, QuizState::FullScreen },
        HoldCase { "WatchedProgram", true, false, 60000, false, 180000, QuizState::WatchedProgram },
        HoldCase { "WatchedProgramOverFullScreenAndTyping", true, true, 0, false, 180000,
            QuizState::WatchedProgram }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Quiet, TypingHoldsTheTickUntilThePauseAndTheNextQuestionStaysNext)
{
    Start();
    // Repeated ticks check that each short wait is followed by another and that none of them moves
    // on to the next question.
    for (const uint32_t typing : { 0u, 800u, 1499u }) {
        idle = typing;
        Tick();
        EXPECT_TRUE(shown.isEmpty()) << typing;
        EXPECT_EQ(form->Timer1->interval(), 500);
        EXPECT_TRUE(form->Timer1->isActive());
    }
    idle = 1500;
    Tick();
    EXPECT_EQ(shown, QStringList { "Франция" });
    EXPECT_EQ(form->Timer1->interval(), 300000);
}

TEST_F(Quiet, ASnoozeFiresOnceAtItsEndWithTheQuestionThatWasNext)
{
    Start();
    Tick(); // "Франция"; "Италия" is next
    form->snoozeQuarterHourAction->trigger();
    EXPECT_TRUE(quiz->Snoozed());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 15 * 60 * 1000);
    EXPECT_TRUE(IconIs(HeldTrayIcon()));
    // 14:20 on the test's clock and a quarter of an hour.
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос отложен до 14:35"));
    EXPECT_TRUE(form->resumeAction->isVisible());

    // A tick before the end (let through by a hold) waits for the rest.
    now = now.addSecs(10 * 60);
    Tick();
    EXPECT_EQ(shown.size(), 1);
    // The five minutes left from 14:30 equal the usual period of 300000 ms, so the interval alone
    // can't prove the snooze goes on; the count of questions and Snoozed() do.
    EXPECT_EQ(form->Timer1->interval(), 5 * 60 * 1000);
    EXPECT_TRUE(quiz->Snoozed());

    now = now.addSecs(5 * 60);
    Tick();
    EXPECT_EQ(shown, (QStringList { "Франция", "Италия" }));
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_EQ(form->Timer1->interval(), 300000);
    EXPECT_TRUE(IconIs(ApplicationIcon()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос идет"));
    EXPECT_FALSE(form->resumeAction->isVisible());
}

TEST_F(Quiet, AtTheSnoozesEndTheOtherHoldsStillCome)
{
    Start();
    form->snoozeHourAction->trigger();
    EXPECT_EQ(form->Timer1->interval(), 60 * 60 * 1000);
    now = now.addSecs(60 * 60);
    fullScreen = true;
    // The clock is at the snooze's end, so the tick ends it, and only then does the full-screen
    // window hold the question. Snoozed() is false though nothing was asked.
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_EQ(quiz->State(), QuizState::FullScreen);
    EXPECT_EQ(form->Timer1->interval(), 180000);
}

TEST_F(Quiet, UntilTomorrowChosenAtTwoInTheNightEndsThatMorningAtSix)
{
    now = QDateTime(QDate(2026, 12, 26), QTime(2, 0), QTimeZone::systemTimeZone());
    Start();
    form->snoozeUntilMorningAction->trigger();
    EXPECT_EQ(quiz->SnoozedUntil(), QDateTime(QDate(2026, 12, 26), QTime(6, 0), now.timeZone()));
    // Reckoned from the dates rather than written as four hours, so a clock change in the system's
    // time zone that night doesn't fail the test.
    EXPECT_EQ(form->Timer1->interval(), now.msecsTo(quiz->SnoozedUntil()));
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос отложен до 06:00"));
    // Now it is 14:00 and six o'clock is on the next day, so the tip adds the date. No tick came
    // in between: the new choice replaces a snooze whose end has passed.
    now = now.addSecs(12 * 3600);
    form->snoozeUntilMorningAction->trigger();
    EXPECT_EQ(Tip(), Title() + QStringLiteral("\nОпрос отложен до 06:00 27.12"));
}

TEST_F(Quiet, ContinueEndsTheSnoozeAndStartsTheUsualPeriodAtOnce)
{
    Start();
    form->snoozeUntilMorningAction->trigger();
    form->resumeAction->trigger();
    EXPECT_FALSE(quiz->Snoozed());
    // Continuing doesn't ask at once; the question comes with the tick after a full period.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 300000);
    EXPECT_EQ(quiz->State(), QuizState::Running);
    EXPECT_FALSE(form->resumeAction->isVisible());
    Tick();
    EXPECT_EQ(shown, QStringList { "Франция" });
}

TEST_F(Quiet, StopEndsTheSnoozeAndAStoppedQuizCannotBeSnoozed)
{
    EXPECT_FALSE(form->snoozeMenu->menuAction()->isEnabled());
    Start();
    EXPECT_TRUE(form->snoozeMenu->menuAction()->isEnabled());
    form->snoozeQuarterHourAction->trigger();
    form->N29->trigger();
    EXPECT_FALSE(quiz->Running());
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->snoozeMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->resumeAction->isVisible());
    // Called directly, since the disabled menu would not let the click through: the method itself
    // must refuse when the quiz is stopped.
    quiz->SnoozeClick(SnoozeLength::Hour);
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_FALSE(form->Timer1->isActive());
    // The next start is not snoozed.
    Start();
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_EQ(form->Timer1->interval(), 300000);
}

TEST_F(Quiet, ASnoozeIsNotStoredSoARestartEndsIt)
{
    Start();
    form->snoozeUntilMorningAction->trigger();
    ASSERT_TRUE(program->Shutdown());
    // form and quiz point into the program destroyed here, so the checks below fetch both afresh
    // from the new one.
    program.reset();
    // With the argument "start" the quiz is running without a click. The new quiz has not been
    // given the test's clock, and the checks don't depend on the time.
    ProgramFixture::Start({ QStringLiteral("start") });
    QuizControl& again = *Inside(*program->Form1).quizControl;
    EXPECT_TRUE(again.Running());
    EXPECT_FALSE(again.Snoozed());
    EXPECT_EQ(Inside(*program->Form1).Timer1->interval(), 300000);
}

} // namespace
} // namespace memoral::test

namespace memoral::test {
namespace {

// The offscreen platform has no X server: nothing is full-screen and the idle time is
// unknown, so a tick waits for neither.
TEST(DesktopState, WithoutAnXServerNothingIsFullScreenAndTheIdleTimeIsUnknown)
{
    // Checked first: on a real desktop the two answers would depend on its windows and its user.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(ActiveWindowFullScreen());
    EXPECT_FALSE(InputIdleMilliseconds().has_value());
}

TEST(TrayTip, KeepsTheTitleCutTo63CharactersAndPutsTheStateBelow)
{
    // 80 characters are cut to 63, and the state stays whole. Tip puts the word "Опрос" before the
    // state itself, so callers pass only what follows it.
    EXPECT_EQ(Tray::Tip(QString(80, QLatin1Char('x')), QStringLiteral("идет")),
        QString(63, QLatin1Char('x')) + QStringLiteral("\nОпрос идет"));
}

} // namespace
} // namespace memoral::test
