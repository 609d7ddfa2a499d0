// Speed of the save and of the exit, each against copying the same file in the same run.
//
// The reference is what the save can at best cost: `cp` of the file that was written,
// followed by `sync`, run as processes between the saves. The exit is the whole program:
// started on a working file of this many questions, sent SIGTERM once it waits for input,
// timed until it is gone; the save of the same catalogue in this process is its reference.

#include "bench/generate.h"
#include "core/bank/questionfile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>

namespace memoral {
namespace {

double Milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// `cp from to` and then `sync`, in milliseconds; negative when either failed.
double CopyAndSync(const QString& from, const QString& to)
{
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("cp"), { from, to }) != 0
        || QProcess::execute(QStringLiteral("sync"), {}) != 0)
        return -1;
    return Milliseconds(timer);
}

// SaveBank of a generated catalogue over its own file; `cp` + `sync` of that file between the
// saves. The time is the save's; the counters give the reference and the ratio.
void BM_SaveBankAgainstCopy(benchmark::State& state)
{
    const Sections sections = bench::MakeCatalogue(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.qls"));
    const QString copy = dir.filePath(QStringLiteral("copy.qls"));
    SaveBank(sections, path);
    const auto bytes = QFileInfo(path).size();
    double saved = 0;
    double copied = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        SaveBank(sections, path);
        const double save = Milliseconds(timer);
        state.SetIterationTime(save / 1e3);
        saved += save;
        const double reference = CopyAndSync(path, copy);
        if (reference < 0) {
            state.SkipWithError("cp or sync failed");
            return;
        }
        copied += reference;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saved / n;
    state.counters["cp_sync_ms"] = copied / n;
    state.counters["ratio"] = saved / copied;
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_SaveBankAgainstCopy)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The program's main thread sits in poll() of its event loop: the start-up is over.
bool WaitsForInput(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!wchan.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state > 1 && state < line.size() && line[state] == 'S'
        && wchan.readAll().contains("poll");
}

// The built program, copied into a folder of its own (it keeps its files beside itself), on
// a working file of this many questions.
class ProgramRun
{
public:
    explicit ProgramRun(const Sections& sections)
    {
        QDir(home_.path()).mkpath(QStringLiteral("bin"));
        QDir(home_.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ok_ = QFile::copy(QStringLiteral(MEMORAL_EXECUTABLE), Executable());
        SaveBank(sections, WorkingFile());
    }

    QString WorkingFile() const { return home_.filePath(QStringLiteral("bin/questions.qls")); }

    // Started, and waiting for input with the catalogue loaded; false when it did not get
    // there.
    bool Start()
    {
        if (!ok_)
            return false;
        process_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
        process_->setProcessEnvironment(environment);
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        process_->start(Executable(), {});
        if (!process_->waitForStarted(10000))
            return false;
        // Idle for a tenth of a second on end: not a pause between two steps of the start.
        int idle = 0;
        QElapsedTimer waited;
        waited.start();
        while (idle < 10 && waited.elapsed() < 120000) {
            if (process_->state() != QProcess::Running)
                return false;
            idle = WaitsForInput(process_->processId()) ? idle + 1 : 0;
            QThread::msleep(10);
        }
        return idle >= 10;
    }

    // SIGTERM to the process gone, in milliseconds; negative when it did not end well.
    double Terminate()
    {
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(process_->processId()), SIGTERM);
        if (!process_->waitForFinished(120000) || process_->exitStatus() != QProcess::NormalExit
            || process_->exitCode() != 0)
            return -1;
        return Milliseconds(timer);
    }

private:
    QString Executable() const { return home_.filePath(QStringLiteral("bin/memoral")); }
    QString Runtime() const { return home_.filePath(QStringLiteral("runtime")); }

    QTemporaryDir home_;
    bool ok_ = false;
    std::unique_ptr<QProcess> process_;
};

// The exit of the whole program, which saves the catalogue on its way out; the save of the
// same catalogue here, and `cp` + `sync` of the file, are measured in the same run.
void BM_ExitAgainstSave(benchmark::State& state)
{
    const Sections sections = bench::MakeCatalogue(static_cast<int>(state.range(0)));
    ProgramRun run(sections);
    const QString spare = run.WorkingFile() + QStringLiteral(".saved");
    const QString copy = run.WorkingFile() + QStringLiteral(".copy");
    double exited = 0;
    double saved = 0;
    double copied = 0;
    for (auto _ : state) {
        if (!run.Start()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const double exit = run.Terminate();
        if (exit < 0) {
            state.SkipWithError("the program did not end with code 0");
            return;
        }
        state.SetIterationTime(exit / 1e3);
        exited += exit;
        QElapsedTimer timer;
        timer.start();
        SaveBank(sections, spare);
        saved += Milliseconds(timer);
        copied += CopyAndSync(run.WorkingFile(), copy);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exited / n;
    state.counters["save_ms"] = saved / n;
    state.counters["exit_beyond_save_ms"] = (exited - saved) / n;
    state.counters["cp_sync_ms"] = copied / n;
}
BENCHMARK(BM_ExitAgainstSave)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
} // namespace memoral
