// The learning history at the size a heavy user reaches in years: 1 000 000 recorded
// outcomes over 50 000 questions. How long the statistics window's data takes to open,
// the window itself with its first painting, and what recording one more outcome costs.
#include "bench/benchprogram.h"
#include "bench/generate.h"
#include "core/history/historystore.h"
#include "core/history/questionkey.h"
#include "core/history/statistics.h"
#include "gui/stats/statisticswindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace memoral {
namespace {

constexpr int Questions = 50000;
constexpr int Outcomes = 1000000;

// The history, made once for the whole run of the benchmarks.
struct LargeHistory
{
    LargeHistory()
        : catalogue(bench::MakeCatalogue(Questions, 1000))
        , now(QDate(2026, 6, 30), QTime(18, 0))
    {
        for (size_t s = 0; s < catalogue.size(); ++s) {
            for (const TTest& question : catalogue[s].Tests)
                questions.push_back({ &question, SectionPath(catalogue, static_cast<int32_t>(s)) });
        }
        store = std::make_unique<HistoryStore>(folder.path());
        std::mt19937 rng(7);
        // A year of use, the outcomes in time order; some questions come far more often.
        const QDateTime start = now.addDays(-365);
        const double pitch = 365.0 * 86400 / Outcomes;
        std::vector<ShowingOutcome> batch;
        const FsrsParameters fsrs;
        for (int i = 0; i < Outcomes; ++i) {
            const size_t pick = rng() % 4 == 0 ? rng() % 2000 : rng() % questions.size();
            const auto& [question, section] = questions[pick];
            const unsigned roll = rng() % 100;
            const Outcome outcome = roll < 70 ? Outcome::RightAtOnce
                : roll < 82                   ? Outcome::RightWithTypo
                : roll < 95                   ? Outcome::GaveUp
                : roll < 98                   ? Outcome::Skipped
                                              : Outcome::Closed;
            batch.push_back({ start.addSecs(static_cast<qint64>(i * pitch)), question->Que,
                question->Ans, section, outcome, 3.5 });
            if (batch.size() == 50000) {
                if (!store->RecordAll(batch, fsrs))
                    std::abort();
                batch.clear();
            }
        }
        if (!store->RecordAll(batch, fsrs))
            std::abort();
    }

    QTemporaryDir folder;
    Sections catalogue;
    std::vector<std::pair<const TTest*, std::string>> questions;
    QDateTime now;
    std::unique_ptr<HistoryStore> store;
};

LargeHistory& History()
{
    static LargeHistory history;
    return history;
}

void BM_StatisticsData(benchmark::State& state)
{
    LargeHistory& history = History();
    for (auto _ : state) {
        const StatisticsData data
            = LoadStatistics(*history.store, StatsCatalogueOf(history.catalogue), history.now);
        benchmark::DoNotOptimize(data.Forecast.data());
    }
    state.counters["outcomes"] = static_cast<double>(history.store->OutcomeTotal());
    state.counters["questions"] = static_cast<double>(history.store->Memories().size());
}
BENCHMARK(BM_StatisticsData)->Unit(benchmark::kMillisecond)->MinTime(2);

// The window's opening as the user sees it: the data, and the first painting of it all.
void BM_StatisticsWindowOpen(benchmark::State& state)
{
    bench::Application();
    LargeHistory& history = History();
    StatisticsWindow window(
        *history.store, [&] { return StatsCatalogueOf(history.catalogue); },
        [&] { return history.now; });
    window.resize(1000, 980);
    for (auto _ : state) {
        window.Refresh();
        const QImage shown = window.grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_StatisticsWindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_RecordOneOutcome(benchmark::State& state)
{
    LargeHistory& history = History();
    const FsrsParameters fsrs;
    std::mt19937 rng(11);
    QDateTime at = history.now;
    for (auto _ : state) {
        const auto& [question, section] = history.questions[rng() % history.questions.size()];
        at = at.addSecs(30);
        const auto memory = history.store->Record(
            ShowingOutcome { at, question->Que, question->Ans, section, Outcome::RightAtOnce, 4 },
            fsrs);
        if (!memory)
            state.SkipWithError("not recorded");
    }
}
BENCHMARK(BM_RecordOneOutcome)->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace
} // namespace memoral
