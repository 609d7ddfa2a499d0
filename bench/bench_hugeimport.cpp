// A huge table through "Импорт из таблицы…" in the window: 200 MB of 50 000 000 short lines
// into an empty section, the working file saved. Reported: the memory the process took at
// its peak during the command beyond what it held before (VmHWM, reset before the command),
// the longest time the window's thread gave no turn to its events (a 10 ms timer's largest
// gap), and whether the file written reads back, as the next start reads it. Run it alone, since
// the peak is the process's:
//   memoral_bench --benchmark_filter=BM_ImportHugeTableCommand
// The line count can be lowered with MEMORAL_BENCH_HUGE_LINES.
#include "bench/benchprogram.h"
#include "core/bank/questionfile.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/tablefiles.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/dialogs.h"
#include "tests/support/form1inside.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace memoral {
namespace {

// VmHWM and VmRSS of the process, in bytes.
qint64 StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    }
    return -1;
}

// The peak set back to what the process holds now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class HugeImportSeam final : public DialogSeam
{
public:
    explicit HugeImportSeam(QString path)
        : path_(std::move(path))
    {
    }
    QMessageBox::StandardButton MessageBox(const QString& text, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        last = text;
        ++messages;
        return QMessageBox::Ok;
    }
    int ShowModal(QWidget&) override { return 0; }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return path_; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    int messages = 0;
    QString last;

private:
    QString path_;
};

void BM_ImportHugeTableCommand(benchmark::State& state)
{
    const qint64 lines = qEnvironmentVariableIsSet("MEMORAL_BENCH_HUGE_LINES")
        ? qEnvironmentVariable("MEMORAL_BENCH_HUGE_LINES").toLongLong()
        : 50'000'000;
    bench::EmptyProgram run;
    TForm1Parts& form = test::Inside(*run.program->Form1);
    const QString table = run.folder.filePath(QStringLiteral("huge.tsv"));
    {
        QFile file(table);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the table cannot be written");
            return;
        }
        // Four bytes a line, as the smallest question a table can give.
        const QByteArray block = QByteArray("a\tb\n").repeated(1 << 20);
        for (qint64 written = 0; written < lines; written += 1 << 20) {
            const qint64 now = std::min<qint64>(1 << 20, lines - written);
            file.write(block.constData(), now * 4);
        }
    }
    HugeImportSeam seam(table);
    SetDialogs(&seam);
    form.catalogueView->RebuildExpanded();
    form.catalogueView->RefreshQuestionList(0);
    QCoreApplication::processEvents();

    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout,
        [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    qint64 before = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        before = StatusBytes("VmRSS");
        ResetPeak();
        ticks.start();
        sinceTick.start();
        // Started from the event loop, as the menu item starts it, so the timer's gaps show
        // how long the window's thread stayed away from its events.
        QTimer::singleShot(0, [&] {
            form.tableFiles->ImportClick();
            QCoreApplication::exit();
        });
        QCoreApplication::exec();
        longestStall = std::max(longestStall, sinceTick.elapsed());
        ticks.stop();
        peak = StatusBytes("VmHWM");
    }
    SetDialogs(nullptr);
    if (form.Bank.Themes().front().Size() != lines || seam.messages != 1)
        state.SkipWithError(("not imported: " + seam.last.toStdString()).c_str());
    const qint64 input = QFile(table).size();
    state.counters["input_MB"] = static_cast<double>(input) / 1e6;
    state.counters["rss_before_MB"] = static_cast<double>(before) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_over_input"]
        = static_cast<double>(peak - before) / static_cast<double>(input);
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
    const QString working = run.folder.filePath(QStringLiteral("questions.qls"));
    state.counters["file_MB"] = static_cast<double>(QFile(working).size()) / 1e6;
    // What was written comes back, as the next start reads it.
    Sections back;
    QElapsedTimer reading;
    reading.start();
    LoadBankFile(working, back);
    state.counters["read_back_s"] = static_cast<double>(reading.elapsed()) / 1000.0;
    state.counters["read_back_questions"]
        = back.empty() ? 0.0 : static_cast<double>(back.front().Tests.size());
}
BENCHMARK(BM_ImportHugeTableCommand)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace memoral
