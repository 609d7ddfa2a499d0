/*
 * Checks the numbers behind the statistics page against a small, hand-counted history. The fixture
 * builds a catalogue of two sections under a root and a store in a temporary folder. A test
 * records answers through the fixture, then calls LoadStatistics with the store, the catalogue and
 * a fixed "now", so what it expects does not depend on the day it runs. The last test needs
 * neither store nor catalogue and checks the borders between the learning stages on a bare memory
 * state.
 */
#include "core/history/statistics.h"

#include "core/history/questionkey.h"
#include "tests/support/files.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace memoral {
namespace {

QDateTime Moscow(const QDate& date, int hour, int minute = 0)
{
    // The zone is named rather than taken from the machine, and the forecast check turns a due
    // time back into a date in this same zone.
    return QDateTime(date, QTime(hour, minute), QTimeZone("Europe/Moscow"));
}

class Statistics : public ::testing::Test
{
protected:
    Statistics()
    {
        sections_.resize(3);
        sections_[0].Name = "Все";
        sections_[1].Name = "Города";
        sections_[2].Name = "Реки";
        // Root is the index of the parent section, so Реки hangs under Города and its path is
        // expected as "Города / Реки", without the name of the root.
        sections_[2].Root = 1;
        for (const char* q : { "Франция", "Италия", "Испания", "Перу" })
            sections_[1].Tests.push_back({ q, std::string("столица ") + q, 0, true });
        sections_[2].Tests.push_back({ "Волга", "Каспий", 0, false });
        sections_[2].Tests.push_back({ "Нил", "Средиземное", 0, true });
    }

    void Record(const QDateTime& at, const TTest& question, Outcome outcome)
    {
        // A failed ASSERT here only leaves this helper; the test that called it goes on.
        ASSERT_TRUE(store_.Record(
            ShowingOutcome { at, question.Que, question.Ans, "Города", outcome, 3 }, fsrs_));
    }

    const TTest& Question(int section, int index) const
    {
        return sections_[static_cast<size_t>(section)].Tests[static_cast<size_t>(index)];
    }

    // The folder must stay declared before the store: the store is built from its path, and
    // members are destroyed in reverse, so the store goes before its folder.
    test::TempFolder folder_;
    HistoryStore store_ { folder_.Path() };
    FsrsParameters fsrs_;
    Sections sections_;
    // A Wednesday.
    const QDate today_ { 2026, 3, 11 };
};

TEST_F(Statistics, DaysWeeksSectionsForecastAndTheMostFailed)
{
    const QDate monday = today_.addDays(-2);
    // Last week's Sunday: one right; this Monday: two right, a typo, a give-up, a skip.
    Record(Moscow(monday.addDays(-1), 12), Question(1, 0), Outcome::RightAtOnce);
    Record(Moscow(monday, 9), Question(1, 0), Outcome::RightAtOnce);
    Record(Moscow(monday, 9, 10), Question(1, 1), Outcome::RightAtOnce);
    Record(Moscow(monday, 9, 20), Question(1, 2), Outcome::RightWithTypo);
    Record(Moscow(monday, 9, 30), Question(2, 1), Outcome::GaveUp);
    // The second give-up on the same question puts Нил at two failures against one for Удалён,
    // which settles their order in the list of the most failed.
    Record(Moscow(monday, 9, 31), Question(2, 1), Outcome::GaveUp);
    Record(Moscow(monday, 9, 40), Question(1, 3), Outcome::Skipped);
    // The unchecked river is learnt too, and a question no longer in the catalogue.
    Record(Moscow(monday, 10), Question(2, 0), Outcome::RightAtOnce);
    Record(Moscow(monday, 10, 5), TTest { "Удалён", "x", 0, true }, Outcome::GaveUp);

    const StatisticsData data
        = LoadStatistics(store_, StatsCatalogueOf(sections_), Moscow(today_, 8));
    EXPECT_EQ(data.Today, today_);
    ASSERT_EQ(data.Days.size(), 365u);
    EXPECT_EQ(data.Days.back().JulianDay, today_.toJulianDay());
    EXPECT_EQ(data.Days.front().JulianDay, today_.toJulianDay() - 364);
    // The last entry is Wednesday, so Monday is the third from the end and Sunday the fourth.
    const DayTally& mondays = data.Days[data.Days.size() - 3];
    // Introduced: all but Франция, first reviewed on Sunday; the skip is no review.
    EXPECT_EQ(mondays, (DayTally { monday.toJulianDay(), 3, 1, 3, 1, 0, 5 }));
    EXPECT_EQ(data.Days[data.Days.size() - 4].Right, 1);
    // Nobody answered on Tuesday, yet the day keeps its own entry, with zero counts.
    EXPECT_EQ(data.Days[data.Days.size() - 2], DayTally { monday.toJulianDay() + 1 });

    ASSERT_FALSE(data.Weeks.empty());
    EXPECT_EQ(data.Weeks.back().Monday, monday);
    // Three right, one typo and three give-ups make seven; the skip is no answer. The typo counts
    // as right here, hence four below.
    EXPECT_EQ(data.Weeks.back().Answered, 7);
    EXPECT_EQ(data.Weeks.back().Right, 4);
    EXPECT_EQ(data.Weeks[data.Weeks.size() - 2].Answered, 1);
    EXPECT_EQ(data.Weeks.front().Monday.dayOfWeek(), 1);
    // 364 days are 52 whole weeks, so the first day is a Wednesday too and its week begins two
    // days before the first daily entry.
    EXPECT_LE(data.Weeks.front().Monday, QDate::fromJulianDay(data.Days.front().JulianDay));

    // The root holds no question and is left out.
    ASSERT_EQ(data.Sections.size(), 2u);
    EXPECT_EQ(data.Sections[0].Path, "Города");
    EXPECT_EQ(data.Sections[0].New, 1); // only skipped
    EXPECT_EQ(data.Sections[0].Learning, 3);
    EXPECT_EQ(data.Sections[0].Known, 0);
    EXPECT_EQ(data.Sections[1].Path, "Города / Реки");
    EXPECT_EQ(data.Sections[1].Learning, 2);

    // Италия, Испания and the Nile were still in their first steps, minutes apart, on
    // Monday: overdue now, so due today. Франция went on to intervals of days. The
    // unchecked Volga is no part of the forecast.
    ASSERT_EQ(data.Forecast.size(), 30u);
    int32_t total = 0;
    for (int32_t count : data.Forecast)
        total += count;
    // Италия, Испания, Нил and Франция; Перу was only skipped and adds nothing.
    EXPECT_EQ(total, 4);
    EXPECT_EQ(data.Forecast[0], 3);
    const std::optional<MemoryState> france = store_.MemoryOf("Франция", "столица Франция");
    ASSERT_TRUE(france);
    const int franceDay = static_cast<int>(today_.daysTo(
        QDateTime::fromMSecsSinceEpoch(france->Due, QTimeZone("Europe/Moscow")).date()));
    ASSERT_GE(franceDay, 0);
    ASSERT_LT(franceDay, 30);
    EXPECT_GE(data.Forecast[static_cast<size_t>(franceDay)], 1);

    ASSERT_EQ(data.MostFailed.size(), 2u);
    EXPECT_EQ(data.MostFailed[0].Question, "Нил");
    EXPECT_EQ(data.MostFailed[0].Failed, 2);
    EXPECT_EQ(data.MostFailed[1].Question, "Удалён");
}

TEST_F(Statistics, AnEmptyHistoryShowsEmptyCharts)
{
    const StatisticsData data
        = LoadStatistics(store_, StatsCatalogueOf(sections_), Moscow(today_, 8));
    EXPECT_EQ(data.Days.size(), 365u);
    for (const DayTally& day : data.Days)
        EXPECT_EQ(day.Answered() + day.Skipped + day.Closed, 0);
    EXPECT_EQ(data.Sections[0].New, 4);
    // The unchecked Volga is counted among the new questions, though the forecast leaves it out.
    EXPECT_EQ(data.Sections[1].New, 2);
    EXPECT_EQ(data.Forecast, std::vector<int32_t>(30, 0));
    EXPECT_TRUE(data.MostFailed.empty());
}

TEST(Progress, KnownFromThreeWeeks)
{
    MemoryState memory = NewMemory(0);
    EXPECT_EQ(ProgressOf(nullptr), Progress::New);
    EXPECT_EQ(ProgressOf(&memory), Progress::New);
    memory.Phase = MemoryPhase::Review;
    memory.ScheduledDays = 20;
    EXPECT_EQ(ProgressOf(&memory), Progress::Learning);
    memory.ScheduledDays = 21;
    EXPECT_EQ(ProgressOf(&memory), Progress::Known);
    // The interval is still 21 days here, so this shows that the phase is looked at as well as the
    // interval.
    memory.Phase = MemoryPhase::Relearning;
    EXPECT_EQ(ProgressOf(&memory), Progress::Learning);
}

} // namespace
} // namespace memoral
