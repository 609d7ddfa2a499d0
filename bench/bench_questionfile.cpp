// Speed of writing and reading question files of realistic catalogues.
//
// The whole-process modes at the end time the same work against other tools.

#include "bench/generate.h"
#include "core/bank/questionfile.h"
#include "core/bank/questionfile_p.h"
#include "tests/support/spellings.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"

#include <benchmark/benchmark.h>

#include <QFile>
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

// How a file of the same catalogue is spelled.
enum class Spelling
{
    Own, // as SaveBank writes it
    CrLf, // every element on a line of its own, CR LF line ends
    Indented, // every element on a line of its own, indented by two spaces a level
    Foreign, // with a comment after the declaration, which only libxml2 reads
};

// The bytes of sections in a spelling.
QByteArray Spelled(const Sections& sections, Spelling spelling)
{
    std::string bytes = questionfile::Serialise(sections);
    switch (spelling) {
    case Spelling::Own:
        break;
    case Spelling::CrLf:
        bytes = test::Relined(bytes, "\r\n", "");
        break;
    case Spelling::Indented:
        bytes = test::Relined(bytes, "\n", "  ");
        break;
    case Spelling::Foreign:
        bytes.insert(bytes.find("?>\n") + 3, "<!-- written elsewhere -->\n");
        break;
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

void LoadBankFile(benchmark::State& state, Spelling spelling)
{
    const Sections sections = bench::MakeCatalogue(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.qls"));
    if (!WriteFile(path, Spelled(sections, spelling))) {
        state.SkipWithError("the file could not be written");
        return;
    }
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

void BM_LoadBankFile(benchmark::State& state)
{
    LoadBankFile(state, Spelling::Own);
}

void BM_LoadCrLfBankFile(benchmark::State& state)
{
    LoadBankFile(state, Spelling::CrLf);
}

void BM_LoadIndentedBankFile(benchmark::State& state)
{
    LoadBankFile(state, Spelling::Indented);
}

void BM_LoadForeignBankFile(benchmark::State& state)
{
    LoadBankFile(state, Spelling::Foreign);
}

// A file of nothing but nested elements (never closed), as large as the argument in MiB:
// refused once the depth passes the reader's limit, so the time is that of reading the
// bytes, whatever the size.
void BM_LoadDeeplyNestedFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.xml"));
    {
        std::string bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>";
        const size_t size = static_cast<size_t>(state.range(0)) * 1024 * 1024;
        bytes.reserve(size + 3);
        while (bytes.size() < size) {
            bytes += "<a>";
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), static_cast<qint64>(bytes.size()))
                != static_cast<qint64>(bytes.size())) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    const auto bytes = QFileInfo(path).size();
    Sections loaded;
    for (auto _ : state) {
        try {
            LoadBankFile(path, loaded);
            state.SkipWithError("a nested file was read as a catalogue");
            return;
        } catch (const Error&) {
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// A section with as many attributes as the argument (3 000 000 take 38 MB): refused before
// libxml2 parses the element, whose attributes it would compare pairwise (300 000 took 26 s),
// so the time is that of reading the bytes.
void BM_LoadCrowdedElement(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crowded.xml"));
    {
        std::string bytes = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>"
                            "<t Name=\"a\" Size=\"0\" Enabled=\"0\" Root=\"0\"";
        for (int64_t i = 0; i < state.range(0); ++i) {
            bytes += " a" + std::to_string(i) + "=\"\"";
        }
        bytes += "/></Interrogation>";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), static_cast<qint64>(bytes.size()))
                != static_cast<qint64>(bytes.size())) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    const auto bytes = QFileInfo(path).size();
    Sections loaded;
    for (auto _ : state) {
        try {
            LoadBankFile(path, loaded);
            state.SkipWithError("a crowded file was read as a catalogue");
            return;
        } catch (const Error&) {
        }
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
// The 1 000 000 case is generated for the run, never kept.
BENCHMARK(BM_LoadBankFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadCrLfBankFile)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadIndentedBankFile)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadForeignBankFile)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadDeeplyNestedFile)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCrowdedElement)
    ->Arg(300000)
    ->Arg(3000000)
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
        try {
            LoadBankFile(QString::fromLocal8Bit(value), loaded);
        } catch (const Error& e) {
            std::printf("refused: %s\n", e.what());
            std::exit(0);
        }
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
