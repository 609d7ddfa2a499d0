// Speed of printing: the page breaks of a long list at printer resolution, the drawing of
// one page with its preview, and a whole job of the print window through the printer seam
// onto a PDF file, at 300 and 600 dpi. The job's peak memory is the process's VmHWM: run
// the job alone (--benchmark_filter=BM_PrintJob/600) to read it.
#include "bench/benchprogram.h"
#include "core/print/pagelayout.h"
#include "gui/print/pagepainter.h"
#include "gui/print/printerseam.h"
#include "gui/print/tform9.h"
#include "gui/widgets/dialogs.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <random>
#include <string>

namespace memoral {
namespace {

// Texts of `shortest` to `longest` characters, Cyrillic words with some Latin, digits and
// signs.
QString Text(std::mt19937& random, int shortest = 50, int longest = 500)
{
    static const QStringList words { QStringLiteral("что"), QStringLiteral("такое"),
        QStringLiteral("столица"), QStringLiteral("Франции"), QStringLiteral("химический"),
        QStringLiteral("элемент"), QStringLiteral("«Война"), QStringLiteral("и"),
        QStringLiteral("мир»"), QStringLiteral("ёлка"), QStringLiteral("a²+b²=c²"),
        QStringLiteral("H2O"), QStringLiteral("1812"), QStringLiteral("—"),
        QStringLiteral("треугольника"), QStringLiteral("answer") };
    const int length = std::uniform_int_distribution<int>(shortest, longest)(random);
    QString text;
    while (text.size() < length)
        text += words[static_cast<int>(random() % words.size())] + QLatin1Char(' ');
    text.truncate(length);
    return text;
}

PrintRows Rows(int count, int shortest = 50, int longest = 500)
{
    std::mt19937 random(2024);
    PrintRows rows;
    for (int r = 0; r < count; ++r)
        rows.push_back({ Text(random, shortest, longest), Text(random, shortest, longest) });
    return rows;
}

// An A4 page at 600 dpi, as printed when no printer is installed.
PrintArea A4At600Dpi()
{
    const QRect page = PdfPrinter(QString())->pageLayout().paintRectPixels(600);
    return { page.width(), page.height(), CellPadAt(600) };
}

void BM_PaginateList(benchmark::State& state)
{
    bench::Application();
    const PrintRows rows = Rows(static_cast<int>(state.range(0)));
    const PrintArea area = A4At600Dpi();
    std::size_t pages = 0;
    for (auto _ : state) {
        // The font and its measures are made anew for each layout, as the window makes them.
        const PageFont font(600);
        pages = PaginateList(rows, area, font.Measure()).size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaginateList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DrawPageWithPreview(benchmark::State& state)
{
    bench::Application();
    const PrintRows rows = Rows(200);
    const PrintArea area = A4At600Dpi();
    const PageFont font(600);
    QImage image = NewPageImage(area);
    for (auto _ : state) {
        image.fill(Qt::white);
        const PageDrawing page = RenderPage(rows, area, font.Measure(), { 0, 0 });
        PaintPage(image, page, rows, font);
        benchmark::DoNotOptimize(PagePreview(image, { 840, 1188 }));
    }
}
BENCHMARK(BM_DrawPageWithPreview)->Unit(benchmark::kMillisecond);

// The queue of a printer at the benchmark's resolution: the job goes to a PDF file.
class FilePrinters final : public PrinterSeam
{
public:
    FilePrinters(int dpi, QString file)
        : dpi_(dpi)
        , file_(std::move(file))
    {
        SetPrinters(this);
    }
    ~FilePrinters() override { SetPrinters(nullptr); }

    std::unique_ptr<QPrinter> DefaultPrinter() override
    {
        auto printer = PdfPrinter(QString());
        printer->setResolution(dpi_);
        return printer;
    }
    bool ChoosePrinter(QWidget*, QPrinter&, int, int) override { return true; }
    std::unique_ptr<PrintJob> StartJob(QPrinter& printer) override
    {
        return PdfFileJob(printer, file_, QStringLiteral("bench"));
    }

private:
    int dpi_;
    QString file_;
};

// Nothing is asked while the job runs; an error box fails the benchmark.
class NoQuestions final : public DialogSeam
{
public:
    NoQuestions() { SetDialogs(this); }
    ~NoQuestions() override { SetDialogs(nullptr); }
    QMessageBox::StandardButton MessageBox(const QString& text, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        shown = text;
        return QMessageBox::Ok;
    }
    int ShowModal(QWidget&) override { return 0; }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString shown;
};

double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// 5 000 questions of 20 to 90 characters, one or two lines a row: 140 pages of A4.
void BM_PrintJob(benchmark::State& state)
{
    bench::Application();
    const int dpi = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    FilePrinters printers(dpi, file);
    NoQuestions dialogs;
    QStandardItemModel list(0, 2);
    for (const PrintRow& row : Rows(5000, 20, 90))
        list.appendRow({ new QStandardItem(row.Question), new QStandardItem(row.Answer) });
    QWidget frame;
    TForm9 window;
    window.Attach(
        frame, list, [] { return QStringLiteral("Раздел"); }, nullptr);
    window.N51Click();
    for (auto _ : state) {
        window.Button4Click();
        if (!dialogs.shown.isEmpty()) {
            state.SkipWithError(dialogs.shown.toStdString().c_str());
            break;
        }
    }
    window.hide();
    state.counters["pages"] = window.PageCount;
    state.counters["s/page"]
        = benchmark::Counter(static_cast<double>(window.PageCount) * state.iterations(),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["MB file"] = static_cast<double>(QFile(file).size()) / (1 << 20);
    state.counters["MB peak"] = PeakMegabytes();
}
BENCHMARK(BM_PrintJob)->Arg(300)->Arg(600)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace memoral
