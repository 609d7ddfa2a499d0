#pragma once

#include "core/bank/questionbank.h"
#include "core/history/historystore.h"

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <string>
#include <vector>

namespace memoral {

// The catalogue as the statistics see it: each section's path and its questions' keys.
struct StatsQuestion
{
    int64_t Hash = 0; // QuestionHash of its texts
    bool Checked = false;
};
struct StatsSection
{
    std::string Path; // Windows-1251, as SectionPath gives it
    std::vector<StatsQuestion> Questions;
};
using StatsCatalogue = std::vector<StatsSection>;

StatsCatalogue StatsCatalogueOf(const Sections& sections);

// How far a question is: never reviewed; in its first steps or at intervals under three
// weeks; at intervals of three weeks or more.
enum class Progress
{
    New,
    Learning,
    Known
};
constexpr int32_t KnownIntervalDays = 21;
Progress ProgressOf(const MemoryState* memory);

struct WeekShare
{
    QDate Monday;
    int32_t Answered = 0; // right, with the typo, gave up
    int32_t Right = 0; // right, with the typo or without
};

struct SectionProgress
{
    std::string Path;
    int32_t New = 0;
    int32_t Learning = 0;
    int32_t Known = 0;
};

// Everything the statistics window shows.
struct StatisticsData
{
    QDate Today;
    // The last YearDays days, one a day, oldest first, today last.
    std::vector<DayTally> Days;
    // The weeks (Monday to Sunday) that overlap those days, oldest first.
    std::vector<WeekShare> Weeks;
    // Sections that hold questions, in catalogue order.
    std::vector<SectionProgress> Sections;
    // Checked questions due on each of the next ForecastDays days, today first (what is
    // overdue counts today); each question once.
    std::vector<int32_t> Forecast;
    // The questions whose answer had to be shown most often.
    std::vector<FailedQuestion> MostFailed;

    static constexpr int YearDays = 365;
    static constexpr int ForecastDays = 30;
    static constexpr int MostFailedCount = 20;
};

StatisticsData LoadStatistics(
    HistoryStore& store, const StatsCatalogue& catalogue, const QDateTime& now);

} // namespace memoral
