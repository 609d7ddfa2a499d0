// Speed of the print layout: the page breaks of a long list at printer resolution, and
// the drawing of one page with its preview.
#include "bench/benchprogram.h"
#include "core/print/pagelayout.h"
#include "gui/print/pagepainter.h"
#include "gui/print/printerseam.h"

#include <QPageLayout>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <random>

namespace memoral {
namespace {

// Texts of 50 to 500 characters, Cyrillic words with some Latin, digits and signs.
QString Text(std::mt19937& random)
{
    static const QStringList words { QStringLiteral("что"), QStringLiteral("такое"),
        QStringLiteral("столица"), QStringLiteral("Франции"), QStringLiteral("химический"),
        QStringLiteral("элемент"), QStringLiteral("«Война"), QStringLiteral("и"),
        QStringLiteral("мир»"), QStringLiteral("ёлка"), QStringLiteral("a²+b²=c²"),
        QStringLiteral("H2O"), QStringLiteral("1812"), QStringLiteral("—"),
        QStringLiteral("треугольника"), QStringLiteral("answer") };
    const int length = std::uniform_int_distribution<int>(50, 500)(random);
    QString text;
    while (text.size() < length)
        text += words[static_cast<int>(random() % words.size())] + QLatin1Char(' ');
    text.truncate(length);
    return text;
}

PrintRows Rows(int count)
{
    std::mt19937 random(2024);
    PrintRows rows;
    for (int r = 0; r < count; ++r)
        rows.push_back({ Text(random), Text(random) });
    return rows;
}

// An A4 page at 600 dpi, as printed when no printer is installed.
PrintArea A4At600Dpi()
{
    const QRect page = PdfPrinter(QString())->pageLayout().paintRectPixels(600);
    return { page.width(), page.height() };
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
        const PageDrawing page = RenderPage(rows, area, font.Measure(), 0);
        PaintPage(image, page, rows, font);
        benchmark::DoNotOptimize(PagePreview(image, { 840, 1188 }));
    }
}
BENCHMARK(BM_DrawPageWithPreview)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace memoral
