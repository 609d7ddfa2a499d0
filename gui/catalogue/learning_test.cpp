// The learning history in the quiz: each showing's outcome recorded, "по интервалам" choosing
// and spacing the questions, the active hours holding the tick, and the waits for a time of
// day following the wall clock. The clocks and the desktop are the test's own; no test
// waits for either.
#include "core/history/historystore.h"
#include "core/history/questionkey.h"
#include "core/quiz/quiet.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <ostream>
#include <sqlite3.h>

namespace memoral::test {
namespace {

// One outcome as "history.db" holds it.
struct Recorded
{
    int outcome = 0;
    double seconds = 0;
    std::string section;
    std::string question;
};

class Learning : public ProgramFixture
{
protected:
    void StartOn(const Sections& sections)
    {
        ProgramFixture::StartOn(sections);
        form = &Inside(*program->Form1);
        quiz = form->quizControl.get();
        quiz->SetClock([this] { return now; });
        quiz->SetSteadyClock([this] { return steady; });
        quiz->SetDesktop({ [] { return false; }, [] { return std::optional<uint32_t>(60000); } });
        dialogs.onModal = [this](QWidget& window) {
            auto& asked = static_cast<TForm3&>(window);
            shown.push_back(FromCp1251(asked.showing.ShownQuestion));
            window.show();
            if (answer)
                answer(asked);
            // The close timer's second after a right answer.
            if (asked.Timer1->isActive()) {
                steady += 1000;
                asked.Timer1Timer();
            }
            window.hide();
            return 0;
        };
    }
    void StartOnCapitals()
    {
        StartOn({ Section("Все", 0),
            Section("Столицы", 0,
                { Question("Франция", "Париж"), Question("Италия", "Рим"),
                    Question("Испания", "Мадрид") }) });
    }
    void Start()
    {
        form->N14->trigger();
        ASSERT_TRUE(quiz->Running());
    }
    void Tick()
    {
        form->Timer1->stop();
        quiz->Timer1Timer();
    }
    // Every question answered right after `seconds`.
    void AnswerRight(int seconds = 2)
    {
        answer = [this, seconds](TForm3& asked) {
            steady += seconds * 1000;
            TypeText(asked.Memo1, FromCp1251(asked.showing.ExpectedAnswer));
        };
    }
    TForm4& Dialog() const { return *program->Form4; }
    void Intervals(int newPerDay)
    {
        Dialog().intervalsBox->setChecked(true);
        Dialog().newPerDayBox->setValue(newPerDay);
    }
    void Hours(QTime from, QTime to)
    {
        Dialog().hoursBox->setChecked(true);
        Dialog().hoursFrom->SetDateTime(QTime(0, 0).secsTo(from) / 86400.0);
        Dialog().hoursTo->SetDateTime(QTime(0, 0).secsTo(to) / 86400.0);
    }
    QString Tip() const { return form->tray->Icon()->toolTip(); }
    QString StateTip(const char* words) const
    {
        return QCoreApplication::applicationName() + QStringLiteral("\nОпрос ")
            + QString::fromUtf8(words);
    }
    bool HeldIcon() const
    {
        return form->tray->Icon()->icon().cacheKey() == HeldTrayIcon().cacheKey();
    }
    std::vector<Recorded> RecordedOutcomes() const
    {
        std::vector<Recorded> rows;
        sqlite3* db = nullptr;
        const QByteArray path = FilePath(QStringLiteral("history.db")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            ADD_FAILURE() << "history.db does not open";
            return rows;
        }
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT o.outcome, o.seconds, s.path, q.question FROM outcomes o JOIN sections s ON "
            "s.id = o.section JOIN questions q ON q.id = o.question ORDER BY o.id",
            -1, &query, nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW) {
            const auto text = [query](int column) {
                return std::string(static_cast<const char*>(sqlite3_column_blob(query, column)),
                    static_cast<size_t>(sqlite3_column_bytes(query, column)));
            };
            rows.push_back({ sqlite3_column_int(query, 0), sqlite3_column_double(query, 1), text(2),
                text(3) });
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        return rows;
    }
    MemoryState MemoryOf(const char* question, const char* answerText)
    {
        const std::optional<MemoryState> memory
            = program->History().MemoryOf(Utf8ToCp1251(question), Utf8ToCp1251(answerText));
        EXPECT_TRUE(memory.has_value());
        return memory.value_or(MemoryState {});
    }

    TForm1Parts* form = nullptr;
    QuizControl* quiz = nullptr;
    QDateTime now { QDate(2026, 12, 25), QTime(14, 20), QTimeZone::systemTimeZone() };
    int64_t steady = 0;
    std::function<void(TForm3&)> answer;
    QStringList shown;
};

// Thirty letters and more: the answer forgives one typo.
constexpr const char* LongAnswer = "абвгдежзийклмнопрстуфхцчшщъыьэюя";

struct OutcomeCase
{
    const char* name;
    std::vector<const char*> typed; // into the answer box, one after the other; "" closes
    Outcome outcome;
    double seconds; // until the answer, or the close
};

void PrintTo(const OutcomeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShowingOutcomes : public Learning, public ::testing::WithParamInterface<OutcomeCase>
{
};

// Each showing's outcome goes to "history.db" with the question's texts, its section's path
// and the seconds until the answer (not the close timer's second after it).
TEST_P(ShowingOutcomes, AreRecordedWithTheSecondsUntilTheAnswer)
{
    const OutcomeCase& c = GetParam();
    StartOn({ Section("Все", 0), Section("Слова", 0), Section("Азбука", 1),
        Section("Буквы", 2, { Question("Алфавит", LongAnswer) }) });
    answer = [this, &c](TForm3& asked) {
        for (const char* text : c.typed) {
            steady += 3000;
            TypeText(asked.Memo1, QString::fromUtf8(text));
        }
        steady += 500;
    };
    Start();
    Tick();
    ASSERT_EQ(shown, QStringList { "Алфавит" });
    const std::vector<Recorded> recorded = RecordedOutcomes();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].outcome, static_cast<int>(c.outcome));
    EXPECT_DOUBLE_EQ(recorded[0].seconds, c.seconds);
    EXPECT_EQ(recorded[0].section, Utf8ToCp1251("Слова / Азбука / Буквы"));
    EXPECT_EQ(recorded[0].question, Utf8ToCp1251("Алфавит"));
    const DayTally today
        = program->History().Days(now.date().toJulianDay(), now.date().toJulianDay()).at(0);
    EXPECT_EQ(today.Right + today.Typo + today.GaveUp + today.Closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowingOutcomes,
    ::testing::Values(OutcomeCase { "RightAtOnce", { LongAnswer }, Outcome::RightAtOnce, 3 },
        // One letter left out in the middle.
        OutcomeCase {
            "RightWithTheTypo", { "абвгдежзийклмнопрстуфхцчшщъыэюя" }, Outcome::RightWithTypo, 3 },
        OutcomeCase { "GaveUpThenClosed", { "Алфавит" }, Outcome::GaveUp, 3 },
        OutcomeCase { "GaveUpThenLeft", { "Алфавит", "выход" }, Outcome::GaveUp, 3 },
        OutcomeCase { "GaveUpThenTypedTheQuestion", { "Алфавит", "Алфавит" }, Outcome::GaveUp, 3 },
        OutcomeCase { "ClosedWithoutAnAnswer", {}, Outcome::Closed, 0.5 },
        OutcomeCase { "ClosedAfterAWrongAnswer", { "нет" }, Outcome::Closed, 3.5 }),
    [](const auto& info) { return std::string(info.param.name); });

// The quiz window's own endings reach the history too: Escape is a skip, "Показать ответ" a
// give-up whose seconds end at the press, not at the key that closes the window after it.
TEST_F(Learning, ASkipAndAShownAnswerAreRecordedAsTheQuizWindowTellsThem)
{
    StartOnCapitals();
    Start();
    answer = [this](TForm3& asked) {
        steady += 4000;
        QTest::keyClick(asked.Memo1, Qt::Key_Escape);
    };
    Tick();
    answer = [this](TForm3& asked) {
        steady += 2000;
        QTest::mouseClick(asked.ShowAnswerButton, Qt::LeftButton);
        steady += 1500;
        QTest::keyClick(asked.Memo1, Qt::Key_A);
    };
    Tick();
    const std::vector<Recorded> recorded = RecordedOutcomes();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].outcome, static_cast<int>(Outcome::Skipped));
    EXPECT_DOUBLE_EQ(recorded[0].seconds, 4);
    EXPECT_EQ(recorded[0].question, Utf8ToCp1251("Франция"));
    EXPECT_EQ(recorded[1].outcome, static_cast<int>(Outcome::GaveUp));
    EXPECT_DOUBLE_EQ(recorded[1].seconds, 2);
    EXPECT_EQ(recorded[1].question, Utf8ToCp1251("Италия"));
}

// A damaged history is moved aside and told at the start through the error box; the quiz
// records into the new one.
TEST_F(Learning, ADamagedHistoryIsMovedAsideAndToldAndTheQuizGoesOn)
{
    WriteFile(QStringLiteral("history.db"), QByteArray(5000, 'x'));
    dialogs.answers = { QMessageBox::Ok };
    StartOnCapitals();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("«history.db.bad»")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(ReadFile(QStringLiteral("history.db.bad")), QByteArray(5000, 'x'));
    AnswerRight();
    Start();
    Tick();
    EXPECT_EQ(RecordedOutcomes().size(), 1u);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// A disk that runs full is told once; every showing still comes and the quiz runs on.
TEST_F(Learning, AFullDiskIsToldOnceAndTheQuizGoesOn)
{
    Sections catalogue { Section("Все", 0) };
    for (int i = 0; i < 60; ++i) {
        const std::string text = std::string(1500, 'q') + std::to_string(i);
        catalogue[0].Tests.push_back({ text, "a", 0, true });
    }
    StartOn(catalogue);
    AnswerRight();
    Start();
    program->History().LimitGrowthForTest(0);
    dialogs.allowUnscripted = true;
    for (int tick = 0; tick < 60; ++tick)
        Tick();
    EXPECT_EQ(shown.size(), 60);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("на диске нет места")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(quiz->Running());
    EXPECT_TRUE(form->Timer1->isActive());
    const size_t kept = RecordedOutcomes().size();
    EXPECT_LT(kept, 60u);
    program->History().LimitGrowthForTest(-1);
    Tick();
    EXPECT_EQ(RecordedOutcomes().size(), kept + 1);
}

// "По интервалам": new questions in list order up to the day's limit, then nothing until
// the first is due again; the tip says when, and the wall clock brings it.
TEST_F(Learning, IntervalsAskNewQuestionsUpToTheLimitThenWaitForTheNextDue)
{
    StartOnCapitals();
    Intervals(2);
    AnswerRight();
    Start();
    Tick();
    now = now.addSecs(60);
    Tick();
    EXPECT_EQ(shown, (QStringList { "Франция", "Италия" }));
    EXPECT_EQ(program->History().IntroducedOn(now.date()), 2);

    now = now.addSecs(60);
    Tick();
    EXPECT_EQ(shown.size(), 2);
    const QDateTime due = QDateTime::fromMSecsSinceEpoch(MemoryOf("Франция", "Париж").Due)
                              .toTimeZone(now.timeZone());
    ASSERT_GT(due, now);
    EXPECT_EQ(quiz->State(), QuizState::NothingDue);
    EXPECT_EQ(Tip(), StateTip("ждет: следующий вопрос в ") + due.toString(QStringLiteral("HH:mm")));
    EXPECT_TRUE(HeldIcon());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), now.msecsTo(due));

    // Asleep meanwhile: the timer has not fired, the wall clock shows the time.
    now = due;
    quiz->ClockChanged();
    EXPECT_EQ(shown, (QStringList { "Франция", "Италия", "Франция" }));
    EXPECT_EQ(quiz->State(), QuizState::Running);
}

// The most overdue question comes first, then the next, then the new one.
TEST_F(Learning, IntervalsAskTheMostOverdueQuestionFirst)
{
    StartOnCapitals();
    const std::string capitals = Utf8ToCp1251("Столицы");
    ASSERT_TRUE(program->History().RecordAll(
        { { now.addDays(-20), Utf8ToCp1251("Франция"), Utf8ToCp1251("Париж"), capitals,
              Outcome::RightAtOnce, 2 },
            { now.addDays(-30), Utf8ToCp1251("Италия"), Utf8ToCp1251("Рим"), capitals,
                Outcome::RightAtOnce, 2 } },
        FsrsParameters {}));
    Intervals(20);
    AnswerRight();
    Start();
    for (int tick = 0; tick < 3; ++tick) {
        now = now.addSecs(5);
        Tick();
    }
    EXPECT_EQ(shown, (QStringList { "Италия", "Франция", "Испания" }));
}

TEST_F(Learning, IntervalsWithNoNewQuestionAllowedAndNothingReviewedWaitAndSaySo)
{
    StartOnCapitals();
    Intervals(0);
    Start();
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(Tip(), StateTip("ждет: нет вопросов к повторению"));
    EXPECT_TRUE(form->Timer1->isActive());
}

// "Повторять вопрос пока нет верного ответа" holds in "по интервалам" too.
TEST_F(Learning, IntervalsAskAQuestionAgainUntilItIsAnsweredRightWhenAskedTo)
{
    StartOnCapitals();
    Intervals(20);
    Dialog().CheckBox3->setChecked(true);
    Start();
    Tick(); // closed without an answer
    now = now.addSecs(5);
    AnswerRight();
    Tick();
    now = now.addSecs(5);
    Tick();
    EXPECT_EQ(shown, (QStringList { "Франция", "Франция", "Италия" }));
}

struct SpreadCase
{
    const char* name;
    int checked; // new questions, all allowed today
    bool fixedPeriod;
    int expectedSeconds;
};

void PrintTo(const SpreadCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpreadPeriod : public Learning, public ::testing::WithParamInterface<SpreadCase>
{
};

// With the random period, "по интервалам" spreads the questions still to ask over what is
// left of the active hours (14:20 to 21:00: 24 000 s), within the period's bounds (1 to 30
// minutes); "каждые" keeps its fixed period.
TEST_P(SpreadPeriod, FollowsTheQuestionsLeftWithinTheBounds)
{
    const SpreadCase& c = GetParam();
    Sections catalogue { Section("Все", 0) };
    for (int i = 0; i < c.checked; ++i)
        catalogue[0].Tests.push_back({ "q" + std::to_string(i), "a", 0, true });
    StartOn(catalogue);
    Intervals(1000);
    Hours(QTime(9, 0), QTime(21, 0));
    if (!c.fixedPeriod) {
        Dialog().RadioButton2->setChecked(true);
        Dialog().DateTimePicker2->SetDateTime(TimeValue(0, 1, 0));
        Dialog().DateTimePicker3->SetDateTime(TimeValue(0, 30, 0));
    }
    Start();
    EXPECT_EQ(form->Timer1->interval(), c.expectedSeconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadPeriod,
    ::testing::Values(SpreadCase { "FewQuestionsTheLongestPeriod", 3, false, 1800 },
        SpreadCase { "SomeQuestionsTheTimeShared", 100, false, 240 },
        SpreadCase { "ManyQuestionsTheShortestPeriod", 1000, false, 60 },
        SpreadCase { "TheFixedPeriodStays", 100, true, 300 }),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase
{
    const char* name;
    std::function<void(TForm4&)> choose;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class OutsideTheHours : public Learning, public ::testing::WithParamInterface<ModeCase>
{
};

// Outside "Часы опроса" no question pops up, whatever the way of choosing; the tip says
// until when, and the wall clock ends the wait.
TEST_P(OutsideTheHours, NoQuestionComesUntilTheyBegin)
{
    StartOnCapitals();
    GetParam().choose(Dialog());
    Hours(QTime(9, 0), QTime(21, 0));
    now = QDateTime(QDate(2026, 12, 25), QTime(22, 15), QTimeZone::systemTimeZone());
    Start();
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(quiz->State(), QuizState::OutsideHours);
    EXPECT_EQ(Tip(), StateTip("ждет: вне часов опроса до 09:00"));
    EXPECT_TRUE(HeldIcon());
    const QDateTime nine(QDate(2026, 12, 26), QTime(9, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(form->Timer1->interval(), now.msecsTo(nine));

    now = nine.addSecs(30);
    quiz->ClockChanged();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(quiz->State(), QuizState::Running);
}

INSTANTIATE_TEST_SUITE_P(Modes, OutsideTheHours,
    ::testing::Values(ModeCase { "InOrder", [](TForm4&) {} },
        ModeCase { "Random", [](TForm4& d) { d.RadioButton4->setChecked(true); } },
        ModeCase { "RandomWithoutRepeats",
            [](TForm4& d) {
                d.RadioButton4->setChecked(true);
                d.CheckBox2->setChecked(true);
            } },
        ModeCase { "LowScoreFirst", [](TForm4& d) { d.CheckBox4->setChecked(true); } },
        ModeCase { "Intervals", [](TForm4& d) { d.intervalsBox->setChecked(true); } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Learning, HoursThatCrossMidnightBelongToTheDayTheyBegin)
{
    StartOnCapitals();
    Hours(QTime(22, 0), QTime(2, 0));
    // Friday's hours only: the night into Saturday, not the one into Friday.
    for (QCheckBox* box : Dialog().weekdayBoxes)
        box->setChecked(box == Dialog().weekdayBoxes[4]);
    now = QDateTime(QDate(2026, 12, 25), QTime(1, 0), QTimeZone::systemTimeZone()); // Friday
    Start();
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(Tip(), StateTip("ждет: вне часов опроса до 22:00"));
    now = QDateTime(QDate(2026, 12, 26), QTime(1, 30), QTimeZone::systemTimeZone());
    Tick();
    EXPECT_EQ(shown.size(), 1);
}

// The hours come after a snooze and before the other holds.
TEST_F(Learning, TheHoursHoldComesAfterTheSnoozeAndBeforeAWatchedProgram)
{
    StartOnCapitals();
    Hours(QTime(9, 0), QTime(21, 0));
    now = QDateTime(QDate(2026, 12, 25), QTime(20, 0), QTimeZone::systemTimeZone());
    Start();
    form->snoozeUntilMorningAction->trigger();
    EXPECT_EQ(quiz->State(), QuizState::Snoozed);
    // This test program itself is running.
    Dialog().ListBox1->addItem(
        QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
    now = QDateTime(QDate(2026, 12, 26), QTime(6, 0), QTimeZone::systemTimeZone());
    quiz->ClockChanged();
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_EQ(quiz->State(), QuizState::OutsideHours);
    now = QDateTime(QDate(2026, 12, 26), QTime(9, 0), QTimeZone::systemTimeZone());
    quiz->ClockChanged();
    EXPECT_EQ(quiz->State(), QuizState::WatchedProgram);
    EXPECT_TRUE(shown.isEmpty());
}

// Hours turned off in the dialog while the quiz waits for them: the question comes at once.
TEST_F(Learning, HoursTurnedOffWhileTheQuizWaitsForThemLetTheQuestionComeAtOnce)
{
    StartOnCapitals();
    Hours(QTime(9, 0), QTime(21, 0));
    now = QDateTime(QDate(2026, 12, 25), QTime(22, 0), QTimeZone::systemTimeZone());
    Start();
    Tick();
    ASSERT_EQ(quiz->State(), QuizState::OutsideHours);
    Dialog().hoursBox->setChecked(false);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown.isEmpty(); }, EventWaitMs));
}

// "До завтра" chosen at 23:00 on a laptop asleep until 08:00: at the wake-up the snooze has
// ended and the question comes, not hours later.
TEST_F(Learning, ASnoozeEndsByTheWallClockAcrossASleep)
{
    StartOnCapitals();
    now = QDateTime(QDate(2026, 12, 25), QTime(23, 0), QTimeZone::systemTimeZone());
    Start();
    form->snoozeUntilMorningAction->trigger();
    EXPECT_EQ(Tip(), StateTip("отложен до 06:00 26.12"));
    now = QDateTime(QDate(2026, 12, 26), QTime(8, 0), QTimeZone::systemTimeZone());
    quiz->ClockChanged();
    EXPECT_EQ(shown, QStringList { "Франция" });
    EXPECT_FALSE(quiz->Snoozed());
    EXPECT_EQ(Tip(), StateTip("идет"));
}

// A clock set back under a wait for a time of day: the timer's tick finds the time not come
// and waits for the rest.
TEST_F(Learning, AClockSetBackKeepsTheWaitForATimeOfDay)
{
    StartOnCapitals();
    Start();
    form->snoozeHourAction->trigger();
    now = now.addSecs(-30 * 60);
    Tick();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(quiz->Snoozed());
    EXPECT_EQ(form->Timer1->interval(), 90 * 60 * 1000);
}

} // namespace
} // namespace memoral::test
