// Speed of the catalogue window: refreshing a large list, rebuilding and opening a large
// tree (in every order of parents, again and for the first time), a click on a large
// section and away from it, deleting a large section, and the whole start-up with a large
// working file.
#include "app/program.h"
#include "bench/benchprogram.h"
#include "bench/generate.h"
#include "core/bank/questionfile.h"
#include "core/bank/treeparents.h"
#include "core/system/programfolder.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/form1inside.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <random>

namespace memoral {
namespace {

using bench::Application;
using bench::EmptyProgram;

void BM_RefreshQuestionList(benchmark::State& state)
{
    EmptyProgram run;
    TForm1Parts& form = test::Inside(*run.program->Form1);
    form.Bank.AdoptLoadBuffer({ bench::MakeSection(static_cast<int>(state.range(0))) });
    form.catalogueView->RebuildSectionTree();
    for (auto _ : state) {
        form.catalogueView->RefreshQuestionList(0);
        // The visible rows are laid out as the window would draw them.
        form.ListView1->doItemsLayout();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshQuestionList)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RebuildSectionTree(benchmark::State& state)
{
    EmptyProgram run;
    TForm1Parts& form = test::Inside(*run.program->Form1);
    form.Bank.AdoptLoadBuffer(bench::MakeCatalogue(0, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        form.catalogueView->RebuildSectionTree();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildSectionTree)->Arg(5000)->Unit(benchmark::kMillisecond);

// Every node of a large tree opened and laid out in the window: the column is fitted to the
// widest row shown.
void BM_ExpandSectionTree(benchmark::State& state)
{
    EmptyProgram run;
    TForm1& window = *run.program->Form1;
    TForm1Parts& form = test::Inside(window);
    window.show();
    form.Bank.AdoptLoadBuffer(bench::MakeCatalogue(0, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        form.catalogueView->RebuildExpanded();
        form.TreeView1->expandAll();
        form.TreeView1->doItemsLayout();
        QCoreApplication::processEvents();
    }
    window.hide();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExpandSectionTree)->Arg(5000)->Unit(benchmark::kMillisecond);

// How the sections name their parents; every order a question file may hold.
enum ParentOrder
{
    DepthFirst, // the program's own files: a parent on the path to the section before
    AnyEarlier, // any earlier section, so the sections are out of the tree's order
    Forward, // a later section: each becomes a child of the root
    Chain, // the section before: one branch as deep as the catalogue
};

Sections SectionsInOrder(int count, ParentOrder order)
{
    Sections sections = bench::MakeCatalogue(0, count);
    std::mt19937 rng(7);
    for (int i = 1; i < count; ++i) {
        int32_t& root = sections[static_cast<std::size_t>(i)].Root;
        if (order == AnyEarlier)
            root = static_cast<int32_t>(rng() % static_cast<unsigned>(i));
        else if (order == Forward)
            root = i + 1;
        else if (order == Chain)
            root = i - 1;
    }
    return sections;
}

// Only where each section's node goes, for each order of parents: the part of the tree's
// build that depends on the order.
void BM_TreeParents(benchmark::State& state)
{
    const Sections sections = SectionsInOrder(
        static_cast<int>(state.range(1)), static_cast<ParentOrder>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TreeParents(sections));
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_TreeParents)
    ->ArgNames({ "order", "sections" })
    ->ArgsProduct({ { DepthFirst, AnyEarlier, Forward, Chain }, { 5000, 50000, 500000 } })
    ->Unit(benchmark::kMillisecond);

// The tree of a catalogue built as a load builds it (the root opened) and laid out in the
// shown window, for each order of parents.
void BM_BuildSectionTree(benchmark::State& state)
{
    EmptyProgram run;
    TForm1& window = *run.program->Form1;
    TForm1Parts& form = test::Inside(window);
    window.show();
    form.Bank.AdoptLoadBuffer(SectionsInOrder(
        static_cast<int>(state.range(1)), static_cast<ParentOrder>(state.range(0))));
    for (auto _ : state) {
        form.catalogueView->RebuildExpanded();
        QCoreApplication::processEvents();
    }
    window.hide();
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_BuildSectionTree)
    ->ArgNames({ "order", "sections" })
    ->ArgsProduct({ { DepthFirst, AnyEarlier, Forward, Chain }, { 5000, 50000 } })
    ->Unit(benchmark::kMillisecond);

// The same, built once in a fresh window, as at start-up: no name of the tree has been
// measured before.
void BM_BuildSectionTreeFirst(benchmark::State& state)
{
    const Sections sections = SectionsInOrder(
        static_cast<int>(state.range(1)), static_cast<ParentOrder>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<EmptyProgram>();
        TForm1& window = *run->program->Form1;
        TForm1Parts& form = test::Inside(window);
        window.show();
        form.Bank.AdoptLoadBuffer(Sections(sections));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.catalogueView->RebuildExpanded();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.hide();
        run.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_BuildSectionTreeFirst)
    ->ArgNames({ "order", "sections" })
    ->ArgsProduct({ { DepthFirst, AnyEarlier, Forward, Chain }, { 5000, 50000 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Counts the paints of a widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A click on a section's node in the shown window, until the list has been painted and
// nothing more is pending.
void ClickSection(TForm1Parts& form, PaintCounter& listPaints, int section)
{
    TTreeNode* node = form.TreeView1->Node(section);
    const QPoint at = form.TreeView1->visualItemRect(node).center();
    const int before = listPaints.paints;
    QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, {}, at);
    while (listPaints.paints == before)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A click from a section of the first size to one of the second, to the list's last paint:
// entering a large section, leaving it for a small one, and a small one after another of
// the same size and of another (whose count and scroll bar change as when leaving a large
// one).
void BM_ClickSection(benchmark::State& state)
{
    EmptyProgram run;
    TForm1& window = *run.program->Form1;
    TForm1Parts& form = test::Inside(window);
    window.show();
    TTheme from = bench::MakeSection(static_cast<int>(state.range(0)));
    TTheme to = bench::MakeSection(static_cast<int>(state.range(1)));
    from.Name = "from";
    to.Name = "to";
    form.Bank.AdoptLoadBuffer({ form.Bank.Themes()[0], std::move(from), std::move(to) });
    form.catalogueView->RebuildExpanded();
    QCoreApplication::processEvents();
    PaintCounter listPaints(form.ListView1->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        ClickSection(form, listPaints, 1);
        state.ResumeTiming();
        ClickSection(form, listPaints, 2);
    }
    window.hide();
    if (form.ListModel->rowCount() != state.range(1))
        state.SkipWithError("the list does not show the section clicked");
}
BENCHMARK(BM_ClickSection)
    ->ArgNames({ "from", "to" })
    ->Args({ 100, 500000 })
    ->Args({ 500000, 100 })
    ->Args({ 100, 100 })
    ->Args({ 200, 100 })
    ->Unit(benchmark::kMillisecond);

// Says "Да" to every question, so a command runs whole without a box on the screen.
class AnswerYes final : public DialogSeam
{
public:
    QMessageBox::StandardButton MessageBox(const QString&, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        ++asked;
        return QMessageBox::Yes;
    }
    int ShowModal(QWidget&) override { return 0; }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    int asked = 0;
};

// "Удалить" of a section holding this many questions, behind 10 000 questions in 100 other
// sections: the question, the delete, the refresh of the root and the save of what is left.
void BM_DeleteSection(benchmark::State& state)
{
    EmptyProgram run;
    AnswerYes yes;
    SetDialogs(&yes);
    TForm1Parts& form = test::Inside(*run.program->Form1);
    Sections catalogue = bench::MakeCatalogue(10000, 100);
    TTheme big = bench::MakeSection(static_cast<int>(state.range(0)));
    big.Root = 0;
    catalogue.push_back(std::move(big));
    const int32_t last = static_cast<int32_t>(catalogue.size()) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        form.Bank.AdoptLoadBuffer(Sections(catalogue));
        form.catalogueView->RebuildSectionTree();
        form.TreeView1->setCurrentItem(form.TreeView1->Node(last));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form.sectionCommands->N12Click();
        form.ListView1->doItemsLayout();
        QCoreApplication::processEvents();
    }
    SetDialogs(nullptr);
    if (yes.asked != static_cast<int>(state.iterations())
        || form.Bank.SectionCount() != static_cast<int32_t>(catalogue.size()) - 1)
        state.SkipWithError("the section should have been deleted after one question");
}
BENCHMARK(BM_DeleteSection)->Arg(10000)->Unit(benchmark::kMillisecond);

// Program created, a working file of this many questions loaded, the window shown.
void BM_StartUp(benchmark::State& state)
{
    bench::Application();
    QTemporaryDir folder;
    SetProgramFolder(folder.path());
    SaveBank(bench::MakeCatalogue(static_cast<int>(state.range(0)), 300),
        folder.filePath(QStringLiteral("questions.qls")));
    for (auto _ : state) {
        auto program = std::make_unique<Program>(QStringList { QStringLiteral("memoral") });
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(program->Form1->isVisible());
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    SetProgramFolder(QString());
}
BENCHMARK(BM_StartUp)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace memoral
