/*
 * Checks the choice of the next question, the count of questions left, the period between pop-ups
 * and the words for an empty wait. The choice tests share a fixture of memories placed around one
 * fixed moment and pass lists of pointers to them, with nullptr for a question never reviewed. The
 * period runs from a table; the words and the time left are checked on Berlin dates, one of them
 * the night of a clock change.
 */
#include "core/quiz/spaced.h"

#include "core/system/cp1251.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace memoral {
namespace {

constexpr Millis Now = 1772357400000; // 2026-03-01 09:30 UTC
constexpr Millis Minute = MillisPerMinute;

// The functions under test read just Phase and Due of a memory, so the other values merely make it
// look reviewed and do not sway a result.
MemoryState ReviewedDue(Millis due)
{
    MemoryState memory = NewMemory(due);
    memory.Phase = MemoryPhase::Review;
    memory.Stability = 3;
    memory.Difficulty = 5;
    memory.Reps = 2;
    memory.LastReview = due - 3 * MillisPerDay;
    return memory;
}

// The lists hold addresses of these members, which live as long as the running test. Their due
// times are ordered on purpose: later_ (30 minutes) comes before midnight_ (14 hours), which comes
// before muchLater_ (5 days), so each can be the nearest event in some test.
class Spaced : public ::testing::Test
{
protected:
    std::vector<const MemoryState*> Candidates(std::initializer_list<const MemoryState*> list)
    {
        return std::vector<const MemoryState*>(list);
    }

    const MemoryState overdueLong_ = ReviewedDue(Now - 3 * MillisPerDay);
    const MemoryState overdueShort_ = ReviewedDue(Now - Minute);
    const MemoryState dueNow_ = ReviewedDue(Now);
    const MemoryState later_ = ReviewedDue(Now + 30 * Minute);
    const MemoryState muchLater_ = ReviewedDue(Now + 5 * MillisPerDay);
    // Its due time is a day past, yet it must not be chosen as due, because its phase is still
    // New.
    const MemoryState onlySkipped_ = NewMemory(Now - MillisPerDay);
    const Millis midnight_ = Now + 14 * 60 * Minute;
};

TEST_F(Spaced, TheMostOverdueComesFirstAndEqualsInListOrder)
{
    // Index 3 is three days overdue and beats index 1, a minute overdue, and index 4, due now. The
    // nullptr in front shows that a new question does not win by its place.
    const auto list = Candidates({ nullptr, &overdueShort_, &later_, &overdueLong_, &dueNow_ });
    const SpacedChoice choice = ChooseSpaced(list, Now, 0, 20, midnight_);
    EXPECT_EQ(choice.What, SpacedChoice::Kind::Due);
    EXPECT_EQ(choice.Index, 3u);
    // A copy has the same due time but another address, so the tie can be settled by list order
    // alone.
    const MemoryState twin = overdueShort_;
    EXPECT_EQ(
        ChooseSpaced(Candidates({ &later_, &twin, &overdueShort_ }), Now, 0, 20, midnight_).Index,
        1u);
    // Due at this very moment counts as due.
    EXPECT_EQ(ChooseSpaced(Candidates({ &later_, &dueNow_ }), Now, 99, 20, midnight_).Index, 1u);
}

TEST_F(Spaced, WithNothingDueANewQuestionComesWithinTheDaysLimit)
{
    // A question only ever skipped or closed is still new.
    const auto list = Candidates({ &later_, &onlySkipped_, nullptr });
    // With 19 of 20 introduced one place is left, and it goes to the first new question in the
    // list, index 1.
    const SpacedChoice choice = ChooseSpaced(list, Now, 19, 20, midnight_);
    EXPECT_EQ(choice.What, SpacedChoice::Kind::New);
    EXPECT_EQ(choice.Index, 1u);
    // One more introduced and the limit holds both new questions back. later_ is due in 30
    // minutes, before midnight_, so it sets the next time.
    const SpacedChoice held = ChooseSpaced(list, Now, 20, 20, midnight_);
    EXPECT_EQ(held.What, SpacedChoice::Kind::None);
    EXPECT_EQ(held.NextDue, later_.Due);
}

TEST_F(Spaced, WithNothingToAskItSaysWhenTheNextIsDue)
{
    // muchLater_ stands first, so taking the first future question instead of the earliest would
    // fail here.
    const SpacedChoice laterFirst
        = ChooseSpaced(Candidates({ &muchLater_, &later_ }), Now, 0, 20, midnight_);
    EXPECT_EQ(laterFirst.What, SpacedChoice::Kind::None);
    EXPECT_EQ(laterFirst.NextDue, later_.Due);
    // New questions held by the limit come again at midnight, if nothing is due before.
    const SpacedChoice tomorrow
        = ChooseSpaced(Candidates({ &muchLater_, nullptr }), Now, 20, 20, midnight_);
    EXPECT_EQ(tomorrow.NextDue, midnight_);
    // No limit at all: new ones never come.
    EXPECT_EQ(ChooseSpaced(Candidates({ nullptr }), Now, 0, 0, midnight_).NextDue, std::nullopt);
    // An empty list has no next time, even with the whole limit free.
    EXPECT_EQ(ChooseSpaced({}, Now, 0, 20, midnight_).NextDue, std::nullopt);
}

TEST_F(Spaced, TheDaysQuestionsAreTheDueOnesAndTheNewOnesLeft)
{
    const auto list
        = Candidates({ &overdueLong_, &later_, &muchLater_, nullptr, nullptr, nullptr });
    // Within the hour overdueLong_ and later_ fall due, and all three new ones fit the limit. With
    // 18 introduced two of them fit. In the last check just overdueLong_ is due, and 25 over a
    // limit of 20 adds nothing.
    EXPECT_EQ(QuestionsToAskBy(list, Now + 60 * Minute, 0, 20), 2 + 3);
    EXPECT_EQ(QuestionsToAskBy(list, Now + 60 * Minute, 18, 20), 2 + 2);
    EXPECT_EQ(QuestionsToAskBy(list, Now, 25, 20), 1);
}

struct PeriodCase
{
    const char* name;
    int64_t questions;
    int64_t secondsLeft;
    int64_t bound1;
    int64_t bound2;
    int64_t period;
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpreadPeriod : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(SpreadPeriod, SpreadsTheQuestionsOverTheTimeLeft)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(SpreadPeriodSeconds(c.questions, c.secondsLeft, c.bound1, c.bound2), c.period);
}

// The window is 21600 s: 12 questions give 1800, 360 give exactly the lower bound of 60, and 2
// give 10800, which is cut to 3600. No time left divides to 0 and is raised to 60. Swapped bounds
// must give the same 1800.
INSTANTIATE_TEST_SUITE_P(Cases, SpreadPeriod,
    ::testing::Values(PeriodCase { "EvenlyOverTheHours", 12, 6 * 3600, 60, 3600, 1800 },
        PeriodCase { "ManyDueIsShorter", 360, 6 * 3600, 60, 3600, 60 },
        PeriodCase { "FewDueIsLonger", 2, 6 * 3600, 60, 3600, 3600 },
        PeriodCase { "NoneDueIsTheLongest", 0, 6 * 3600, 60, 3600, 3600 },
        PeriodCase { "NoTimeLeftIsTheShortest", 5, 0, 60, 3600, 60 },
        PeriodCase { "BoundsInTheWrongOrder", 12, 6 * 3600, 3600, 60, 1800 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextDueWords, SayWhenTheNextQuestionIsDueWithTheDateOnAnotherDay)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2026, 3, 1), QTime(10, 30), berlin);
    // 10:30 plus 35 minutes is on the same day, so no date is added.
    EXPECT_EQ(FromCp1251(NextDueWords(now.addSecs(35 * 60), now)),
        QStringLiteral("ждет: следующий вопрос в 11:05"));
    // A due time given in another zone is told in the user's.
    EXPECT_EQ(FromCp1251(NextDueWords(now.addSecs(14 * 3600).toUTC(), now)),
        QStringLiteral("ждет: следующий вопрос в 00:30 02.03"));
    // An invalid QDateTime stands for no next question.
    EXPECT_EQ(FromCp1251(NextDueWords(QDateTime(), now)),
        QStringLiteral("ждет: нет вопросов к повторению"));
}

TEST(SpreadTime, IsTheActiveWindowsRestOrTheDaysRest)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2026, 3, 28), QTime(20, 0), berlin);
    EXPECT_EQ(SpreadSecondsLeft(ActiveHours {}, now), 4 * 3600);
    const ActiveHours hours { true, QTime(9, 0), QTime(21, 30), ActiveHours::AllWeekdays };
    // From 20:00 to the window's end at 21:30 is 5400 s. Two hours later, at 22:00, the window is
    // over and nothing is left.
    EXPECT_EQ(SpreadSecondsLeft(hours, now), 5400);
    EXPECT_EQ(SpreadSecondsLeft(hours, now.addSecs(2 * 3600)), 0);
    // The night the clocks go forward is an hour shorter.
    const QDateTime night(QDate(2026, 3, 29), QTime(0, 0), berlin);
    EXPECT_EQ(SpreadSecondsLeft(ActiveHours {}, night), 23 * 3600);
}

} // namespace
} // namespace memoral
