// Every command that moves a question, or moves the questions around it, made as the user
// makes it: afterwards the written file holds every other question with its text, answer,
// score and check mark as they were before, in the section it was in, and the list shows
// the marks that are stored.
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "tests/support/catalogues.h"
#include "tests/support/editing.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"

#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace memoral::test {
namespace {

// Where a question stands in a catalogue: its section's name and its own values.
struct Stored
{
    std::string Section;
    TTest Values;

    friend bool operator==(const Stored&, const Stored&) = default;
};

void PrintTo(const Stored& stored, std::ostream* out)
{
    *out << "in \"" << Cp1251ToUtf8(stored.Section) << "\": ";
    memoral::PrintTo(stored.Values, out);
}

// Every question of a catalogue by its text (the texts here are all different).
std::map<std::string, Stored> ByText(const Sections& sections)
{
    std::map<std::string, Stored> questions;
    for (const TTheme& section : sections) {
        for (const TTest& question : section.Tests) {
            EXPECT_TRUE(questions.emplace(question.Que, Stored { section.Name, question }).second)
                << Cp1251ToUtf8(question.Que) << " is in the file twice";
        }
    }
    return questions;
}

class QuestionMoves : public EditingProgram
{
public:
    // "Все"(0) › { Столицы(1) › Европа(2), Реки(3), Горы(4) }; the check marks and the
    // scores differ from each question to the next.
    static Sections Catalogue()
    {
        return { Section("Все", 0, { Question("корень", "root", 10) }),
            Section("Столицы", 0,
                { Question("Франция", "Париж", 2), Question("Италия", "Рим", 3),
                    Question("Испания", "Мадрид", 1, false), Question("Россия", "Москва", 4),
                    Question("Польша", "Варшава", 5, false) }),
            Section("Европа", 1, { Question("Австрия", "Вена", 6, false) }),
            Section(
                "Реки", 0, { Question("Волга", "Каспий", 7), Question("Нил", "Море", 8, false) }),
            Section("Горы", 0, { Question("Эльбрус", "Кавказ", 9) }) };
    }

    void SetUp() override
    {
        EditingProgram::SetUp();
        Open(Catalogue());
    }

    // A section's node dragged onto another's, as a hand does it.
    void DragSection(int from, int to)
    {
        TTreeView& tree = *f->TreeView1;
        QWidget* viewport = tree.viewport();
        const auto at = [&tree](int section, int dx) {
            return tree.visualItemRect(tree.Node(section)).center() + QPoint(dx, 0);
        };
        PointerMove(viewport, at(from, 0));
        PointerPress(viewport, at(from, 0));
        for (const QPoint& step : { at(from, 6), at(to, 0), at(to, 3) })
            PointerMove(viewport, step);
        PointerRelease(viewport, at(to, 3));
    }

    // A command of the tree's menu on a section, opened with a right click on its node.
    void SectionMenu(int section, TMenuItem* TForm1Parts::*item)
    {
        ASSERT_TRUE(ClickNode(*f, section, Qt::RightButton));
        ASSERT_TRUE(ChooseFromMenu(*f->PopupMenu2, f->*item));
    }

    // "Удалить вопрос" of the tool bar, answered "Да".
    void DeleteSelected()
    {
        dialogs.answers = { QMessageBox::Yes };
        ASSERT_TRUE(ClickToolButton(*f->ToolBar1, f->ToolButton3));
    }

    // "Импорт из таблицы…" of the menu "Файл" on a table of tab-separated lines.
    void Import(const QByteArray& table)
    {
        WriteFile(QStringLiteral("more.tsv"), table);
        dialogs.fileNames = { FilePath(QStringLiteral("more.tsv")) };
        dialogs.answers = { QMessageBox::Ok };
        ASSERT_TRUE(ChooseFromMenuBar(
            *program->Form1->menuBar(), { f->N1->menuAction(), f->importTableAction }));
    }

    // The list's marks are the stored ones, row by row.
    void ExpectListShowsTheStoredMarks(const Sections& saved) const
    {
        for (int row = 0; row < f->ListModel->rowCount(); ++row) {
            const std::optional<Position> at = f->catalogueView->QuestionOfRow(row);
            ASSERT_TRUE(at) << "row " << row;
            ASSERT_LT(static_cast<std::size_t>(at->Section), saved.size());
            const TTheme& section = saved[static_cast<std::size_t>(at->Section)];
            ASSERT_LT(static_cast<std::size_t>(at->Question), section.Tests.size());
            const TTest& stored = section.Tests[static_cast<std::size_t>(at->Question)];
            EXPECT_EQ(f->ListModel->Checked(row), stored.Ena)
                << "row " << row << ", " << Cp1251ToUtf8(stored.Que);
            EXPECT_EQ(f->ListModel->Row(row).Que, stored.Que) << "row " << row;
        }
    }
};

// A command that moves questions: what the user does, whether the file is written at once,
// the questions it takes away or changes on purpose (by text) and where each of those, and
// any question it adds, stands afterwards (nothing for one that is gone).
struct MoveCase
{
    const char* name;
    std::function<void(QuestionMoves&)> act;
    bool writesAtOnce;
    std::map<std::string, std::optional<Stored>> changed;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class EveryMove : public QuestionMoves, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(EveryMove, LeavesEveryOtherQuestionAsItWasInTheFile)
{
    const MoveCase& c = GetParam();
    const std::map<std::string, Stored> before = ByText(Catalogue());
    c.act(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Written(), c.writesAtOnce);
    if (!c.writesAtOnce) {
        ASSERT_TRUE(program->SaveAtExit());
    }
    ASSERT_TRUE(Written());
    const Sections saved = Saved();
    std::map<std::string, Stored> after = ByText(saved);

    for (const auto& [text, was] : before) {
        const auto found = after.find(text);
        const auto change = c.changed.find(text);
        if (change == c.changed.end()) {
            ASSERT_NE(found, after.end()) << Cp1251ToUtf8(text) << " is gone";
            EXPECT_EQ(found->second, was) << Cp1251ToUtf8(text);
        } else if (!change->second) {
            EXPECT_EQ(found, after.end()) << Cp1251ToUtf8(text) << " is still there";
        } else {
            ASSERT_NE(found, after.end()) << Cp1251ToUtf8(text) << " is gone";
            EXPECT_EQ(found->second, *change->second) << Cp1251ToUtf8(text);
        }
        if (found != after.end())
            after.erase(found);
    }
    // What is left was added by the command.
    for (const auto& [text, now] : after) {
        const auto change = c.changed.find(text);
        ASSERT_NE(change, c.changed.end()) << Cp1251ToUtf8(text) << " came from nowhere";
        ASSERT_TRUE(change->second);
        EXPECT_EQ(now, *change->second) << Cp1251ToUtf8(text);
    }
    ExpectListShowsTheStoredMarks(saved);
}

Stored At(const char* section, const TTest& question)
{
    return { Utf8ToCp1251(section), question };
}

std::string W(const char* text)
{
    return Utf8ToCp1251(text);
}

// The hits of "ия" with Испания (row 2) selected: Франция, Италия, Испания, Россия, Австрия.
void SelectSpainAmongHits(QuestionMoves& t)
{
    t.Choose(3);
    t.Find(QStringLiteral("ия"));
    ASSERT_EQ(t.Listed(), (QStringList { "Франция", "Италия", "Испания", "Россия", "Австрия" }));
    t.Select(2);
}

void SelectSpain(QuestionMoves& t)
{
    t.Choose(1);
    t.Select(2);
}

// "Изменить" with another section chosen: the question goes there with score 0.
void EditIntoSection(QuestionMoves& t, int section)
{
    t.OpenEdit([section](TForm2& editor) {
        ChooseSection(editor, section);
        Commit(editor);
    });
}

const MoveCase MoveCases[] = {
    { "EditorCommitIntoAnotherSection",
        [](QuestionMoves& t) {
            SelectSpain(t);
            EditIntoSection(t, 3);
        },
        true, { { W("Испания"), At("Реки", Question("Испания", "Мадрид", 0, false)) } } },
    { "EditorCommitOfAHitIntoAnotherSection",
        [](QuestionMoves& t) {
            SelectSpainAmongHits(t);
            EditIntoSection(t, 4);
        },
        true, { { W("Испания"), At("Горы", Question("Испания", "Мадрид", 0, false)) } } },
    { "EditorCommitIntoANewSection",
        [](QuestionMoves& t) {
            SelectSpain(t);
            t.OpenEdit([](TForm2& editor) {
                TypeSection(editor, QStringLiteral("Полуостров"));
                Commit(editor);
            });
        },
        true, { { W("Испания"), At("Полуостров", Question("Испания", "Мадрид", 0, false)) } } },
    { "Delete",
        [](QuestionMoves& t) {
            SelectSpain(t);
            t.DeleteSelected();
        },
        true, { { W("Испания"), std::nullopt } } },
    { "DeleteOfAHit",
        [](QuestionMoves& t) {
            SelectSpainAmongHits(t);
            t.DeleteSelected();
        },
        true, { { W("Испания"), std::nullopt } } },
    { "ListUp",
        [](QuestionMoves& t) {
            SelectSpain(t);
            ASSERT_TRUE(ClickToolButton(*t.f->ToolBar1, t.f->ToolButton6));
            EXPECT_EQ(
                t.Listed(), (QStringList { "Франция", "Испания", "Италия", "Россия", "Польша" }));
        },
        false, {} },
    { "ListDown",
        [](QuestionMoves& t) {
            SelectSpain(t);
            ASSERT_TRUE(ClickToolButton(*t.f->ToolBar1, t.f->ToolButton7));
            EXPECT_EQ(
                t.Listed(), (QStringList { "Франция", "Италия", "Россия", "Испания", "Польша" }));
        },
        false, {} },
    { "TreeUp",
        [](QuestionMoves& t) {
            SelectSpain(t);
            t.SectionMenu(3, &TForm1Parts::N39); // "Реки" into "Столицы", before "Европа"
        },
        false, {} },
    { "TreeDown",
        [](QuestionMoves& t) {
            t.Choose(3);
            t.SectionMenu(1, &TForm1Parts::N40); // "Столицы" with "Европа" before "Горы"
        },
        false, {} },
    { "DragOfASection",
        [](QuestionMoves& t) {
            SelectSpain(t);
            t.f->TreeView1->expandAll();
            t.DragSection(4, 1); // "Горы" before "Столицы"
            EXPECT_EQ(t.f->TreeView1->Node(1)->text(), QStringLiteral("Горы"));
        },
        false, {} },
    { "ImportIntoTheShownSection",
        [](QuestionMoves& t) {
            SelectSpain(t);
            t.Import("Германия\tБерлин\nАнглия\tЛондон\n");
            EXPECT_EQ(t.Listed().size(), 7);
        },
        true,
        { { W("Германия"), At("Столицы", Question("Германия", "Берлин", 0, true)) },
            { W("Англия"), At("Столицы", Question("Англия", "Лондон", 0, true)) } } },
};

INSTANTIATE_TEST_SUITE_P(Table, EveryMove, ::testing::ValuesIn(MoveCases),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral::test
