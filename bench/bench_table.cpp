// Speed of the table import: a tab-separated file of 100 000 lines read into a section and
// the catalogue saved, as the logic does it and as the window's command does it (with the
// list filled again).
#include "bench/benchprogram.h"
#include "bench/generate.h"
#include "core/bank/questionfile.h"
#include "core/table/questiontable.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/tablefiles.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/listview.h"
#include "tests/support/form1inside.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace memoral {
namespace {

// A table of realistic questions, written by the export.
QString WriteTable(const QTemporaryDir& dir, int lines)
{
    const TTheme source = bench::MakeSection(lines);
    std::vector<const TTest*> questions;
    for (const TTest& question : source.Tests)
        questions.push_back(&question);
    const QString path = dir.filePath(QStringLiteral("words.tsv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteQuestionTable(questions)) < 0)
        return {};
    return path;
}

// The file read, its lines added to an empty section behind 10 000 questions, the
// catalogue saved.
void BM_ImportTableAndSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString table = WriteTable(dir, static_cast<int>(state.range(0)));
    const QString working = dir.filePath(QStringLiteral("questions.qls"));
    Sections catalogue = bench::MakeCatalogue(10000, 100);
    catalogue.push_back({ "words", {}, 0, 0 });
    size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.back().Tests.clear();
        catalogue.back().EnabledCount = 0;
        state.ResumeTiming();
        TableImport import = ReadQuestionTable(ReadTableFile(table), QStringLiteral("tsv"));
        TTheme& section = catalogue.back();
        for (TTest& question : import.questions)
            section.Tests.push_back(std::move(question));
        section.EnabledCount = section.Size();
        SaveBank(catalogue, working);
        added = section.Tests.size();
    }
    if (added != static_cast<size_t>(state.range(0)))
        state.SkipWithError("not every line was imported");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportTableAndSave)->Arg(100000)->Unit(benchmark::kMillisecond);

// Names the table in the open dialog and takes the message.
class ImportSeam final : public DialogSeam
{
public:
    explicit ImportSeam(QString path)
        : path_(std::move(path))
    {
    }
    QMessageBox::StandardButton MessageBox(const QString&, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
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

private:
    QString path_;
};

// "Импорт из таблицы…" in the window: the file read into the chosen section, the list
// filled with its rows and laid out, the working file saved, the message.
void BM_ImportTableCommand(benchmark::State& state)
{
    bench::EmptyProgram run;
    TForm1Parts& form = test::Inside(*run.program->Form1);
    ImportSeam seam(WriteTable(run.folder, static_cast<int>(state.range(0))));
    SetDialogs(&seam);
    Sections catalogue = bench::MakeCatalogue(10000, 100);
    catalogue.push_back({ "words", {}, 0, 0 });
    form.Bank.AdoptLoadBuffer(Sections(catalogue));
    form.catalogueView->RebuildSectionTree();
    const int32_t last = form.Bank.SectionCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        // The section emptied again: taken away and made anew in its place, the last.
        form.Bank.DeleteSections(last, 1);
        form.Bank.InsertSection(0, "words");
        form.catalogueView->RefreshQuestionList(last);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.tableFiles->ImportClick();
        form.ListView1->doItemsLayout();
        QCoreApplication::processEvents();
    }
    SetDialogs(nullptr);
    if (form.Bank.Themes().back().Size() != state.range(0)
        || seam.messages != static_cast<int>(state.iterations()))
        state.SkipWithError("the table should have been imported");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportTableCommand)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace memoral
