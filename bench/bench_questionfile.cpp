// Speed of writing and reading question files of realistic catalogues.
//
// The whole-process modes at the end time the same work against other tools.

#include "bench/generate.h"
#include "core/bank/questionfile.h"

#include "core/system/cp1251.h"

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

void BM_SaveBank(benchmark::State& state)
{
    const Sections sections = bench::MakeCatalogue(static_cast<int>(state.range(0)));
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
    const Sections sections = bench::MakeCatalogue(static_cast<int>(state.range(0)));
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
        SaveBank(bench::MakeCatalogue(questions), file);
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
