// Speed of the quiz's logic: a whole no-repeat cycle, the low-score list, the answer check
// and the watched-program check against the real process list.
#include "bench/generate.h"
#include "core/history/questionkey.h"
#include "core/quiz/answer.h"
#include "core/quiz/selection.h"
#include "core/quiz/spaced.h"
#include "core/quiz/watch.h"

#include <benchmark/benchmark.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>

namespace memoral {
namespace {

// A catalogue whose every question is checked, so the count is the number of candidates.
Sections AllChecked(int questions)
{
    Sections bank = bench::MakeCatalogue(questions);
    for (TTheme& theme : bank) {
        for (TTest& test : theme.Tests)
            test.Ena = true;
    }
    return bank;
}

void BM_NoRepeatCycle(benchmark::State& state)
{
    const Sections bank = AllChecked(static_cast<int>(state.range(0)));
    const SelectionMode mode { true, true, false };
    std::mt19937 generator(1);
    const Chance chance = ChanceFrom(generator);
    QuizSelection selection;
    selection.Start(bank, mode, chance);
    for (auto _ : state) {
        selection.Stop();
        for (int64_t i = 0; i < state.range(0); ++i)
            selection.MoveOn(bank, mode, chance);
        benchmark::DoNotOptimize(selection.QuizCursor);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NoRepeatCycle)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildLowScoreCandidates(benchmark::State& state)
{
    const Sections bank = AllChecked(static_cast<int>(state.range(0)));
    QuizSelection selection;
    selection.Candidates = BuildCandidates(bank);
    for (auto _ : state) {
        selection.BuildLowScoreCandidates(bank);
        benchmark::DoNotOptimize(selection.LowScoreCandidates.data());
    }
    state.counters["low"] = static_cast<double>(selection.LowScoreCandidates.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildLowScoreCandidates)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What a tick of "по интервалам" does beside the history's one query: every checked
// question's memory found by its texts' hash among those the history knows (half of them),
// then the choice.
void BM_SpacedChoice(benchmark::State& state)
{
    const Sections bank = AllChecked(static_cast<int>(state.range(0)));
    const std::vector<Position> candidates = BuildCandidates(bank);
    std::unordered_map<int64_t, MemoryState> known;
    const Millis now = 1772357400000;
    for (size_t i = 0; i < candidates.size(); i += 2) {
        const TTest& test = bank[static_cast<size_t>(candidates[i].Section)]
                                .Tests[static_cast<size_t>(candidates[i].Question)];
        MemoryState memory = NewMemory(now);
        memory.Phase = MemoryPhase::Review;
        memory.Due = now + static_cast<Millis>(i) * MillisPerMinute;
        known[QuestionHash(test.Que, test.Ans)] = memory;
    }
    std::vector<const MemoryState*> memories;
    for (auto _ : state) {
        memories.clear();
        for (const Position& at : candidates) {
            const TTest& test
                = bank[static_cast<size_t>(at.Section)].Tests[static_cast<size_t>(at.Question)];
            const auto found = known.find(QuestionHash(test.Que, test.Ans));
            memories.push_back(found == known.end() ? nullptr : &found->second);
        }
        benchmark::DoNotOptimize(ChooseSpaced(memories, now, 20, 20, now + MillisPerDay));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpacedChoice)->Arg(50000)->Unit(benchmark::kMillisecond);

// The typed text lacks one inner character, so the tolerant comparison runs to the end.
void BM_AnswerMatches(benchmark::State& state)
{
    std::string answer;
    for (const TTheme& theme : bench::MakeCatalogue(200, 1)) {
        for (const TTest& test : theme.Tests)
            answer += test.Que;
    }
    answer.resize(static_cast<size_t>(state.range(0)));
    const std::string typed = std::string(answer).erase(answer.size() / 2, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnswerMatches(answer, typed, 0));
}
BENCHMARK(BM_AnswerMatches)->Arg(200);

// Extra processes of this user for the length of a benchmark, so that the figures hold for
// a machine with a few hundred processes whatever else runs here. Each is a sleep whose
// command line differs from its executable's path, so each gives two names.
class ExtraProcesses
{
public:
    explicit ExtraProcesses(int64_t count)
    {
        for (int64_t i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid > 0)
                children_.push_back(pid);
        }
    }
    ~ExtraProcesses()
    {
        for (pid_t pid : children_)
            kill(pid, SIGKILL);
        for (pid_t pid : children_)
            waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> children_;
};

void BM_GetProcessList(benchmark::State& state)
{
    const ExtraProcesses extra(state.range(0));
    size_t count = 0;
    for (auto _ : state) {
        std::vector<ProcessEntry> list;
        GetProcessList(&list);
        count = list.size();
    }
    state.counters["names"] = static_cast<double>(count);
}
BENCHMARK(BM_GetProcessList)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// None of the entries runs, so every one of them takes and searches a whole list.
void BM_AnyWatchedProgramRunning(benchmark::State& state)
{
    const ExtraProcesses extra(state.range(1));
    std::vector<std::string> watchList;
    for (int64_t i = 0; i < state.range(0); ++i)
        watchList.push_back("memoral-absent-program-" + std::to_string(i) + ".exe");
    for (auto _ : state)
        benchmark::DoNotOptimize(AnyWatchedProgramRunning(watchList));
}
BENCHMARK(BM_AnyWatchedProgramRunning)
    ->Args({ 10, 0 })
    ->Args({ 10, 300 })
    ->Unit(benchmark::kMillisecond);

// The same entries each with a list of its own, as separate checks would take them.
void BM_IsProgramRunningPerEntry(benchmark::State& state)
{
    const ExtraProcesses extra(state.range(1));
    std::vector<std::string> watchList;
    for (int64_t i = 0; i < state.range(0); ++i)
        watchList.push_back("memoral-absent-program-" + std::to_string(i) + ".exe");
    for (auto _ : state) {
        bool running = false;
        for (const std::string& entry : watchList)
            running = IsProgramRunning(entry, false) || running;
        benchmark::DoNotOptimize(running);
    }
}
BENCHMARK(BM_IsProgramRunningPerEntry)
    ->Args({ 10, 0 })
    ->Args({ 10, 300 })
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace memoral
