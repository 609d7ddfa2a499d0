// Speed of writing and reading question files of realistic catalogues.
//
// The whole-process modes at the end time the same work against other tools.

#include "bank/questionfile.h"

#include "platform/cp1251.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace memoral {
namespace {

// Windows-1251 words for generated texts.
const std::vector<std::string>& Words()
{
    static const std::vector<std::string> words = [] {
        const char* utf8[] = { "что", "такое", "столица", "Франции", "как", "переводится", "слово",
            "год", "основания", "Москвы", "химический", "элемент", "формула", "воды", "автор",
            "романа", "«Война", "и", "мир»", "сколько", "будет", "квадратный", "корень", "из",
            "числа", "№", "глагол", "прошедшем", "времени", "ёлка", "объём", "площадь",
            "треугольника", "the", "answer", "is", "42", "H2O", "1812", "Толстой", "Париж", "—",
            "теорема", "Пифагора", "a²+b²=c²", "«кавычки»", "&", "<тег>" };
        std::vector<std::string> out;
        for (const char* w : utf8) {
            out.push_back(Utf8ToCp1251(w));
        }
        return out;
    }();
    return words;
}

std::string Phrase(std::mt19937& rng, int minLength, int maxLength, bool mayBreakLines)
{
    const auto& words = Words();
    const int target = std::uniform_int_distribution<int>(minLength, maxLength)(rng);
    std::string s;
    while (static_cast<int>(s.size()) < target) {
        if (!s.empty()) {
            s += (mayBreakLines && rng() % 12 == 0) ? "\r\n" : " ";
        }
        s += words[rng() % words.size()];
    }
    s.resize(static_cast<size_t>(target));
    return s;
}

// A catalogue of `questions` questions spread over a few hundred sections. Questions are
// made section by section, so their texts lie in memory in the order a loaded file has them.
Sections MakeCatalogue(int questions)
{
    std::mt19937 rng(12345);
    const int sectionCount = std::max(3, std::min(300, questions / 30));
    std::vector<int> sizes(static_cast<size_t>(sectionCount), 0);
    for (int q = 0; q < questions; ++q) {
        ++sizes[rng() % sizes.size()];
    }
    Sections sections(static_cast<size_t>(sectionCount));
    for (int i = 0; i < sectionCount; ++i) {
        TTheme& theme = sections[static_cast<size_t>(i)];
        theme.Name = i == 0 ? Utf8ToCp1251("Все") : Phrase(rng, 5, 30, false);
        theme.Root = i == 0 ? 0 : static_cast<int32_t>(rng() % static_cast<unsigned>(i));
        theme.Tests.reserve(static_cast<size_t>(sizes[static_cast<size_t>(i)]));
        for (int q = 0; q < sizes[static_cast<size_t>(i)]; ++q) {
            TTest test;
            test.Que = Phrase(rng, 30, 120, true);
            test.Ans = Phrase(rng, 5, 60, rng() % 10 == 0);
            test.Sco = static_cast<int32_t>(rng() % 21) - 10;
            test.Ena = rng() % 4 != 0;
            theme.EnabledCount += test.Ena ? 1 : 0;
            theme.Tests.push_back(std::move(test));
        }
    }
    return sections;
}

void BM_SaveBank(benchmark::State& state)
{
    const Sections sections = MakeCatalogue(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.qls"));
    SaveBank(sections, path);
    const auto bytes = QFileInfo(path).size();
    for (auto _ : state) {
        SaveBank(sections, path);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_LoadBankFile(benchmark::State& state)
{
    const Sections sections = MakeCatalogue(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.qls"));
    SaveBank(sections, path);
    const auto bytes = QFileInfo(path).size();
    Sections loaded;
    for (auto _ : state) {
        LoadBankFile(path, loaded);
        benchmark::DoNotOptimize(loaded.data());
    }
    if (loaded != sections) {
        state.SkipWithError("the file did not read back as written");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// Wall time: the save includes writing and syncing the file.
BENCHMARK(BM_SaveBank)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadBankFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whole-process modes, for timing against other tools on the same file; each runs before any
// benchmark and exits:
//   MEMORAL_BENCH_WRITE_CATALOGUE=PATH[,QUESTIONS]  writes a generated catalogue to PATH;
//   MEMORAL_BENCH_LOAD_FILE=PATH                     reads PATH once with LoadBankFile.
const bool WholeProcessModeRan = [] {
    if (const char* value = std::getenv("MEMORAL_BENCH_WRITE_CATALOGUE")) {
        std::string path = value;
        int questions = 100000;
        if (const auto comma = path.rfind(','); comma != std::string::npos) {
            questions = std::atoi(path.c_str() + comma + 1);
            path.resize(comma);
        }
        const QString file = QString::fromStdString(path);
        SaveBank(MakeCatalogue(questions), file);
        std::printf("wrote %s: %d questions, %lld bytes\n", path.c_str(), questions,
            static_cast<long long>(QFileInfo(file).size()));
        std::exit(0);
    }
    if (const char* value = std::getenv("MEMORAL_BENCH_LOAD_FILE")) {
        Sections loaded;
        LoadBankFile(QString::fromLocal8Bit(value), loaded);
        size_t questions = 0;
        for (const TTheme& theme : loaded) {
            questions += theme.Tests.size();
        }
        std::printf("read %zu sections, %zu questions\n", loaded.size(), questions);
        std::exit(0);
    }
    return false;
}();

} // namespace
} // namespace memoral
