/*
 * Checks the quiz's quiet-time rules: when a snooze ends and how long a timer must wait for it,
 * which words and icon a state gets, and when idle time counts as typing. Snooze cases and state
 * words run from tables whose rows carry the expected result, so a new case is a new row. The
 * dates are fixed and built in one named zone, so results depend neither on today's date nor on
 * the machine's zone. Texts are produced in Windows-1251 and decoded before they are compared.
 */
#include "core/quiz/quiet.h"

#include "core/system/cp1251.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace memoral {
namespace {

// A zone with summer time, so the night the clocks change is in the table whatever zone
// the machine has.
QDateTime Berlin(int year, int month, int day, int hour, int minute, int second = 0)
{
    // The zone is looked up by its IANA name in the system's time zone data. Without that data the
    // zone is invalid, which the snooze table test asserts against before it compares anything.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
        QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// One row of the snooze table. The end and the wait are written out separately because they can
// disagree with a naive sum: over a clock change, 22:00 to 06:00 reads as eight hours but lasts
// seven or nine.
struct SnoozeCase
{
    const char* name;
    QDateTime chosen;
    SnoozeLength length;
    QDateTime ends;
    qint64 milliseconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SnoozeCase. A failing row is then reported by its name instead of as a dump of bytes.
void PrintTo(const SnoozeCase& c, std::ostream* out)
{
    *out << c.name;
}

// The table's tests are registered with the instantiation's prefix, as Lengths/Snooze, so the
// plain TEST(Snooze, ...) below can share the name without mixing fixtures in one suite.
class Snooze : public ::testing::TestWithParam<SnoozeCase>
{
};

TEST_P(Snooze, EndsWhenAskedAndTheTimerWaitsUntilThen)
{
    // ASSERT ends the case here, since the comparisons below mean nothing with an invalid zone.
    ASSERT_TRUE(GetParam().chosen.timeZone().isValid()) << "no time zone data";
    const QDateTime ends = SnoozeEnd(GetParam().chosen, GetParam().length);
    EXPECT_EQ(ends, GetParam().ends);
    // QDateTime's == compares instants, so an end given in UTC would pass the check above. The
    // zone needs a check of its own.
    EXPECT_EQ(ends.timeZone(), GetParam().chosen.timeZone());
    EXPECT_EQ(MillisecondsUntil(GetParam().chosen, ends), GetParam().milliseconds);
}

constexpr qint64 Hour = 3600 * 1000;

// The waits are elapsed time, not clock difference: from 23:59:59 to 06:00 is 6 * Hour + 1000 =
// 21601000 ms. The rows at 05:59:59 and 06:00 fix the boundary: a second before six waits 1000 ms,
// six sharp waits a whole day. Row names become test names, so they must be unique and hold
// nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lengths, Snooze,
    ::testing::Values(SnoozeCase { "QuarterHour", Berlin(2026, 12, 25, 14, 20),
                          SnoozeLength::QuarterHour, Berlin(2026, 12, 25, 14, 35), 15 * 60 * 1000 },
        SnoozeCase { "QuarterHourOverMidnight", Berlin(2026, 12, 31, 23, 50),
            SnoozeLength::QuarterHour, Berlin(2027, 1, 1, 0, 5), 15 * 60 * 1000 },
        SnoozeCase { "Hour", Berlin(2026, 12, 25, 14, 20, 30), SnoozeLength::Hour,
            Berlin(2026, 12, 25, 15, 20, 30), Hour },
        SnoozeCase { "TomorrowInTheAfternoon", Berlin(2026, 12, 25, 14, 0),
            SnoozeLength::UntilMorning, Berlin(2026, 12, 26, 6, 0), 16 * Hour },
        SnoozeCase { "TomorrowJustBeforeMidnight", Berlin(2026, 12, 25, 23, 59, 59),
            SnoozeLength::UntilMorning, Berlin(2026, 12, 26, 6, 0), 6 * Hour + 1000 },
        SnoozeCase { "TomorrowAtTwoInTheNightIsThisMorning", Berlin(2026, 12, 26, 2, 0),
            SnoozeLength::UntilMorning, Berlin(2026, 12, 26, 6, 0), 4 * Hour },
        SnoozeCase { "TomorrowASecondBeforeSix", Berlin(2026, 12, 26, 5, 59, 59),
            SnoozeLength::UntilMorning, Berlin(2026, 12, 26, 6, 0), 1000 },
        SnoozeCase { "TomorrowAtSixSharpIsTheNextDay", Berlin(2026, 12, 26, 6, 0),
            SnoozeLength::UntilMorning, Berlin(2026, 12, 27, 6, 0), 24 * Hour },
        // The clocks go forward at two: the night is an hour shorter, and back at three:
        // an hour longer. The snooze ends at six on the clock either way.
        SnoozeCase { "TomorrowOverTheSpringChange", Berlin(2027, 3, 27, 22, 0),
            SnoozeLength::UntilMorning, Berlin(2027, 3, 28, 6, 0), 7 * Hour },
        SnoozeCase { "TomorrowOverTheAutumnChange", Berlin(2027, 10, 30, 22, 0),
            SnoozeLength::UntilMorning, Berlin(2027, 10, 31, 6, 0), 9 * Hour }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Snooze, AnEndThatHasComeLeavesNoInterval)
{
    const QDateTime now = Berlin(2026, 12, 25, 14, 0);
    EXPECT_EQ(MillisecondsUntil(now, now), 0u);
    // An end a minute ago gives 0, not -60000.
    EXPECT_EQ(MillisecondsUntil(now, now.addSecs(-60)), 0u);
}

struct WordsCase
{
    QuizState state;
    const char* words;
};

class StateWords : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(StateWords, SayWhatTheQuizDoes)
{
    const QDateTime now = Berlin(2026, 12, 25, 14, 20);
    // The same end, 14:20 plus an hour, is passed with every state, but just the Snoozed row shows
    // it, as 15:20.
    EXPECT_EQ(FromCp1251(QuizStateWords(GetParam().state, now, SnoozeEnd(now, SnoozeLength::Hour))),
        QString::fromUtf8(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(States, StateWords,
    ::testing::Values(WordsCase { QuizState::Stopped, "остановлен" },
        WordsCase { QuizState::Running, "идет" },
        WordsCase { QuizState::WatchedProgram, "ждет: запущена программа из списка" },
        WordsCase { QuizState::FullScreen, "ждет: активное окно во весь экран" },
        WordsCase { QuizState::Snoozed, "отложен до 15:20" },
        WordsCase { QuizState::OutsideHours, "ждет: вне часов опроса" },
        WordsCase { QuizState::NothingDue, "ждет: нет вопросов к повторению" }));

TEST(StateWords, TheWaitsForTheHoursAndForADueQuestionShowTheHeldIcon)
{
    EXPECT_TRUE(HeldBack(QuizState::OutsideHours));
    EXPECT_TRUE(HeldBack(QuizState::NothingDue));
    EXPECT_FALSE(HeldBack(QuizState::Running));
}

TEST(StateWords, ASnoozeEndingOnAnotherDayNamesTheDate)
{
    const QDateTime now = Berlin(2026, 12, 25, 14, 20);
    // The morning after 14:20 on the 25th is 06:00 on the 26th, so the time alone would be
    // ambiguous and the date follows it.
    EXPECT_EQ(FromCp1251(QuizStateWords(
                  QuizState::Snoozed, now, SnoozeEnd(now, SnoozeLength::UntilMorning))),
        QStringLiteral("отложен до 06:00 26.12"));
}

TEST(Typing, IsInputWithinThePauseAndNeverAnUnknownIdleTime)
{
    // The pause is a half-open range: an idle time of TypingPauseMs - 1 is still typing,
    // TypingPauseMs is not. An unknown idle time counts as not typing.
    EXPECT_TRUE(UserIsTyping(0));
    EXPECT_TRUE(UserIsTyping(TypingPauseMs - 1));
    EXPECT_FALSE(UserIsTyping(TypingPauseMs));
    EXPECT_FALSE(UserIsTyping(std::nullopt));
}

TEST(QuietDiagnostic, TellsTheFullScreenWindowTheIdleTimeAndTheState)
{
    // Each part begins with a carriage return, the first included. An unknown idle time is told by
    // a word and drops the unit.
    EXPECT_EQ(FromCp1251(QuietDiagnostic(true, 2400, Utf8ToCp1251("идет"))),
        QStringLiteral("\rПолноэкранное окно: есть\rПростой клавиатуры и мыши: 2400 мс"
                       "\rОпрос: идет"));
    EXPECT_EQ(FromCp1251(QuietDiagnostic(false, std::nullopt, Utf8ToCp1251("остановлен"))),
        QStringLiteral("\rПолноэкранное окно: нет\rПростой клавиатуры и мыши: неизвестен"
                       "\rОпрос: остановлен"));
}

} // namespace
} // namespace memoral
