// Speed of the catalogue's own editing logic: a search over a large catalogue and the move
// of a run of sections inside a large tree.
#include "bench/generate.h"
#include "core/editing/search.h"
#include "core/editing/sectionmoves.h"
#include "core/system/cp1251.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace memoral {
namespace {

// 100 000 questions; one in a hundred holds a word the generator never writes, in mixed
// case, in its question or its answer.
const Sections& SearchCatalogue()
{
    static const Sections sections = [] {
        Sections s = bench::MakeCatalogue(100000);
        const std::string forms[]
            = { Utf8ToCp1251("Эйнштейн"), Utf8ToCp1251("эйнштейна"), Utf8ToCp1251("ЭЙНШТЕЙНОМ") };
        std::mt19937 rng(99);
        int n = 0;
        for (TTheme& theme : s) {
            for (TTest& test : theme.Tests) {
                if (n++ % 100 != 0)
                    continue;
                std::string& text = rng() % 2 ? test.Que : test.Ans;
                text.insert(rng() % (text.size() + 1), " " + forms[rng() % 3] + " ");
            }
        }
        return s;
    }();
    return sections;
}

void BM_SearchAllSections(benchmark::State& state)
{
    const Sections& sections = SearchCatalogue();
    const std::string needle = Utf8ToCp1251("эЙнШтЕйН");
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = SearchQuestions(sections, needle, 0, false);
        hits = found->size();
        benchmark::DoNotOptimize(found->data());
    }
    if (hits != 1000)
        state.SkipWithError("the needle should be in 1000 questions");
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SearchAllSections)->Unit(benchmark::kMillisecond);

// 10 000 sections holding 100 000 questions, with one top-level section of 99 subsections
// in the middle: its run of 100 moves to the top and back.
struct MoveCatalogue
{
    Sections sections;
    SectionMove up;
    SectionMove down;
};

MoveCatalogue MakeMoveCatalogue()
{
    MoveCatalogue c;
    c.sections = bench::MakeCatalogue(100000, 9900);
    // A run can only be inserted before a top-level section.
    int32_t at = 5000;
    while (c.sections[static_cast<size_t>(at)].Root != 0)
        ++at;
    for (TTheme& theme : c.sections) {
        if (theme.Root >= at)
            theme.Root += 100;
    }
    Sections run = bench::MakeCatalogue(1000, 100);
    run[0].Root = 0;
    for (size_t i = 1; i < run.size(); ++i)
        run[i].Root = at;
    c.sections.insert(c.sections.begin() + at, run.begin(), run.end());
    c.up = *DropTarget(c.sections, at, 1);
    c.down = { 1, at + 100, 0, 100 };
    return c;
}

void BM_MoveRunOf100In10000Sections(benchmark::State& state)
{
    MoveCatalogue c = MakeMoveCatalogue();
    if (c.sections.size() != 10000 || SectionRunLength(c.sections, c.up.From) != 100) {
        state.SkipWithError("the catalogue is not built as intended");
        return;
    }
    bool atTop = false;
    for (auto _ : state) {
        const SectionMove& move = atTop ? c.down : c.up;
        MoveSections(c.sections, move.From, move.To, move.NewParent, move.Count);
        atTop = !atTop;
        benchmark::DoNotOptimize(c.sections.data());
    }
    if (atTop)
        MoveSections(c.sections, c.down.From, c.down.To, c.down.NewParent, c.down.Count);
    if (SectionRunLength(c.sections, c.up.From) != 100)
        state.SkipWithError("the run did not come back whole");
}
BENCHMARK(BM_MoveRunOf100In10000Sections)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace memoral
