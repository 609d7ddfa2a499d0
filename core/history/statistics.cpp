/*
 * Joins the stored history with the current catalogue into the figures for the statistics window.
 * StatsCatalogueOf first reduces the sections to paths and question hashes; LoadStatistics then
 * looks these hashes up among the store's memories, sorts questions by ProgressOf and builds the
 * day, week and forecast series. All dates hang on the one "now" passed in.
 */
#include "core/history/statistics.h"

#include "core/history/questionkey.h"
#include "core/quiz/activehours.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace memoral {

StatsCatalogue StatsCatalogueOf(const Sections& sections)
{
    StatsCatalogue catalogue;
    catalogue.reserve(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        StatsSection section { SectionPath(sections, static_cast<int32_t>(i)), {} };
        section.Questions.reserve(sections[i].Tests.size());
        for (const TTest& question : sections[i].Tests)
            section.Questions.push_back({ QuestionHash(question.Que, question.Ans), question.Ena });
        catalogue.push_back(std::move(section));
    }
    return catalogue;
}

Progress ProgressOf(const MemoryState* memory)
{
    // A question with no memory counts the same as one merely skipped or closed.
    if (!memory || memory->Phase == MemoryPhase::New)
        return Progress::New;
    if (memory->Phase == MemoryPhase::Review && memory->ScheduledDays >= KnownIntervalDays)
        return Progress::Known;
    return Progress::Learning;
}

StatisticsData LoadStatistics(
    HistoryStore& store, const StatsCatalogue& catalogue, const QDateTime& now)
{
    StatisticsData data;
    data.Today = now.date();
    const int64_t today = data.Today.toJulianDay();
    // Today is included, so the range starts 364 days back.
    const int64_t first = today - StatisticsData::YearDays + 1;

    // Every day of the year, those without outcomes as zeros.
    data.Days.resize(StatisticsData::YearDays);
    for (int i = 0; i < StatisticsData::YearDays; ++i)
        data.Days[static_cast<size_t>(i)].JulianDay = first + i;
    // The offset from the first day is the index, which holds because the store was asked for this
    // range alone.
    for (const DayTally& day : store.Days(first, today))
        data.Days[static_cast<size_t>(day.JulianDay - first)] = day;

    for (const DayTally& day : data.Days) {
        const QDate date = QDate::fromJulianDay(day.JulianDay);
        // dayOfWeek runs from 1 for Monday to 7, so a Wednesday goes back two days.
        const QDate monday = date.addDays(1 - date.dayOfWeek());
        if (data.Weeks.empty() || data.Weeks.back().Monday != monday)
            data.Weeks.push_back({ monday, 0, 0 });
        data.Weeks.back().Answered += day.Answered();
        data.Weeks.back().Right += day.Right + day.Typo;
    }

    const std::vector<QuestionMemory> memories = store.Memories();
    std::unordered_map<int64_t, const MemoryState*> memoryOf;
    memoryOf.reserve(memories.size());
    // The map points into "memories", which must stay alive and unchanged while it is used.
    for (const QuestionMemory& memory : memories)
        memoryOf.emplace(memory.Hash, &memory.Memory);
    auto find = [&](int64_t hash) -> const MemoryState* {
        const auto it = memoryOf.find(hash);
        return it == memoryOf.end() ? nullptr : it->second;
    };

    // The beginnings of the next days on the wall clock, for the forecast's buckets.
    std::vector<Millis> dayEnds;
    for (int i = 1; i <= StatisticsData::ForecastDays; ++i)
        dayEnds.push_back(WallClockAt(data.Today.addDays(i), QTime(0, 0), now).toMSecsSinceEpoch());
    data.Forecast.assign(StatisticsData::ForecastDays, 0);
    std::unordered_set<int64_t> forecast;

    for (const StatsSection& section : catalogue) {
        if (section.Questions.empty())
            continue;
        SectionProgress progress { section.Path, 0, 0, 0 };
        for (const StatsQuestion& question : section.Questions) {
            const MemoryState* memory = find(question.Hash);
            switch (ProgressOf(memory)) {
            case Progress::New:
                ++progress.New;
                // Leaves the question out of the forecast; past the switch, memory is therefore
                // not null.
                continue;
            case Progress::Learning:
                ++progress.Learning;
                break;
            case Progress::Known:
                ++progress.Known;
                break;
            }
            // Checked is tested first, so an unchecked copy does not use up the hash of a checked
            // one elsewhere.
            if (!question.Checked || !forecast.insert(question.Hash).second)
                continue;
            // Finds the first midnight after the due time: overdue questions fall in bucket 0, one
            // due exactly at midnight in the day it begins, and those past the last bucket are
            // dropped.
            const auto day = std::upper_bound(dayEnds.begin(), dayEnds.end(), memory->Due);
            if (day != dayEnds.end())
                ++data.Forecast[static_cast<size_t>(day - dayEnds.begin())];
        }
        data.Sections.push_back(std::move(progress));
    }
    data.MostFailed = store.MostFailed(StatisticsData::MostFailedCount);
    return data;
}

} // namespace memoral
