// The whole start-up as a user meets it: a new process that builds the program on a working
// file of this many questions, up to the catalogue window's first paint, timed against
// `xmllint --noout` on the same file in the same run, with the process's peak memory; and
// the same catalogue in three spellings side by side.
//
// Whole-process mode (runs before any benchmark and exits):
//   MEMORAL_BENCH_START=PATH  starts the program as main() does, with PATH as its working
//                             file, and prints "painted NS VMHWM_KIB" once the catalogue
//                             window has painted (NS: CLOCK_MONOTONIC), then ends at once.

#include "app/program.h"
#include "bench/generate.h"
#include "core/bank/questionfile.h"
#include "core/bank/questionfile_p.h"
#include "core/system/programfolder.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/look.h"
#include "tests/support/spellings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace memoral {
namespace {

int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// VmHWM of this process in KiB, 0 when /proc does not say.
long PeakMemoryKib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// Ends the process once the catalogue window has painted, saying when; the program's folder
// goes first.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(QTemporaryDir& folder)
        : folder_(folder)
    {
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            const auto* widget = qobject_cast<QWidget*>(receiver);
            if (widget != nullptr && widget->isWindow()
                && dynamic_cast<const TForm1*>(widget) != nullptr) {
                seen_ = true;
                // After this paint has been delivered and the window flushed.
                QTimer::singleShot(0, [this] {
                    const int64_t painted = MonotonicNs();
                    const long peak = PeakMemoryKib();
                    folder_.remove();
                    std::printf("painted %lld %ld\n", static_cast<long long>(painted), peak);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    QTemporaryDir& folder_;
    bool seen_ = false;
};

[[noreturn]] void StartProgram(const QString& workingFile)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program's folder holds only a link to the file: nothing is written at start-up.
    QTemporaryDir folder;
    if (!folder.isValid()
        || !QFile::link(QFileInfo(workingFile).absoluteFilePath(),
            folder.filePath(QStringLiteral("questions.qls")))) {
        folder.remove();
        std::printf("no program folder\n");
        std::_Exit(1);
    }
    SetProgramFolder(folder.path());
    static int argc = 1;
    static char name[] = "memoral";
    static char* argv[] = { name, nullptr };
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FirstPaint paint(folder);
    application.installEventFilter(&paint);
    InstallFontSubstitutes();
    InstallRussianTranslation(application);
    // Never destroyed: the process ends at the first paint.
    new Program(QApplication::arguments());
    QApplication::exec();
    folder.remove();
    std::printf("no paint\n");
    std::_Exit(1);
}

const bool StartModeRan = [] {
    if (const char* value = std::getenv("MEMORAL_BENCH_START")) {
        StartProgram(QString::fromLocal8Bit(value));
    }
    return false;
}();

// Seconds from the start of the command to its end.
double RunSeconds(const QString& program, const QStringList& arguments)
{
    QProcess process;
    const int64_t start = MonotonicNs();
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) {
        return -1;
    }
    return double(MonotonicNs() - start) / 1e9;
}

// One start of the program on file, in a new process, up to the catalogue window's first
// paint: its seconds and peak memory. Null, or why it failed.
const char* StartOnce(const QString& file, double& seconds, long& peakKib)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MEMORAL_BENCH_START"), file);
    program.setProcessEnvironment(environment);
    const int64_t start = MonotonicNs();
    program.start(QStringLiteral("/proc/self/exe"), {});
    if (!program.waitForFinished(-1) || program.exitCode() != 0) {
        return "the program did not paint its window";
    }
    long long paintedNs = 0;
    const QByteArray line = program.readAllStandardOutput();
    if (std::sscanf(line.constData(), "painted %lld %ld", &paintedNs, &peakKib) != 2) {
        return "the program said no time";
    }
    seconds = double(paintedNs - start) / 1e9;
    return nullptr;
}

void BM_StartUpAgainstXmllint(benchmark::State& state)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint not found (package libxml2-utils)");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("questions.qls"));
    SaveBank(bench::MakeCatalogue(static_cast<int>(state.range(0)), 300), file);
    const double fileMib = double(QFileInfo(file).size()) / (1024 * 1024);
    double startUp = 0;
    double reference = 0;
    double peakMib = 0;
    for (auto _ : state) {
        double seconds = 0;
        long peakKib = 0;
        if (const char* error = StartOnce(file, seconds, peakKib); error != nullptr) {
            state.SkipWithError(error);
            return;
        }
        const double xmllintSeconds = RunSeconds(xmllint, { QStringLiteral("--noout"), file });
        state.SetIterationTime(seconds);
        startUp += seconds;
        reference += xmllintSeconds;
        peakMib = std::max(peakMib, double(peakKib) / 1024);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["startup_s"] = startUp / n;
    state.counters["xmllint_s"] = reference / n;
    state.counters["ratio"] = startUp / reference;
    state.counters["file_MiB"] = fileMib;
    state.counters["VmHWM_MiB"] = peakMib;
    state.counters["VmHWM_per_file"] = peakMib / fileMib;
}
BENCHMARK(BM_StartUpAgainstXmllint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same catalogue in three spellings, each started and read by `xmllint --noout` in turn
// in every iteration: the program's own bytes, every element on a line of its own with CR LF
// line ends, and indented by two spaces a level with LF (as another writer or an editor
// leaves a file). One row: the start-up of each, its ratio to the own bytes' start-up and to
// xmllint on the same file.
void BM_StartUpInThreeSpellings(benchmark::State& state)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint not found (package libxml2-utils)");
        return;
    }
    struct Spelling
    {
        const char* name;
        std::string lineEnd; // after each tag; none: the program's own bytes
        std::string indent;
        QString file;
        double startUp = 0;
        double xmllint = 0;
    };
    Spelling spellings[]
        = { { "own", "", "" }, { "crlf", "\r\n", "" }, { "indented", "\n", "  " } };
    QTemporaryDir dir;
    const std::string own
        = questionfile::Serialise(bench::MakeCatalogue(static_cast<int>(state.range(0)), 300));
    for (Spelling& spelling : spellings) {
        const std::string bytes = spelling.lineEnd.empty()
            ? own
            : test::Relined(own, spelling.lineEnd, spelling.indent);
        spelling.file = dir.filePath(QLatin1StringView(spelling.name) + QStringLiteral(".qls"));
        QFile file(spelling.file);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    for (auto _ : state) {
        double total = 0;
        for (Spelling& spelling : spellings) {
            double seconds = 0;
            long peakKib = 0;
            if (const char* error = StartOnce(spelling.file, seconds, peakKib); error != nullptr) {
                state.SkipWithError(error);
                return;
            }
            spelling.startUp += seconds;
            spelling.xmllint += RunSeconds(xmllint, { QStringLiteral("--noout"), spelling.file });
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    for (const Spelling& spelling : spellings) {
        const std::string name = spelling.name;
        const auto n = static_cast<double>(state.iterations());
        state.counters[name + "_s"] = spelling.startUp / n;
        state.counters[name + "_per_xmllint"] = spelling.startUp / spelling.xmllint;
        state.counters[name + "_per_own"] = spelling.startUp / spellings[0].startUp;
        state.counters["xmllint_" + name + "_s"] = spelling.xmllint / n;
    }
}
BENCHMARK(BM_StartUpInThreeSpellings)
    ->Arg(1000000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace memoral
