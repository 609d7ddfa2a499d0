// The search bar as the user works it: Ctrl+F, typing, Enter, the button, the panel, and
// the hits that take the list's place until a section is chosen or the bar is hidden.
#include "gui/catalogue/search.h"

#include "core/bank/questionfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/sectioncommands.h"
#include "gui/catalogue/tform1.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace memoral::test {
namespace {

class SearchBar : public ProgramFixture
{
protected:
    // The catalogue as start-up loading leaves it, shown and active, with a section chosen
    // (-1: none yet).
    TForm1Parts& Show(Sections sections, int section)
    {
        StartOn(sections);
        QFile::remove(FilePath(QStringLiteral("questions.qls")));
        program->Form1->show();
        QApplication::setActiveWindow(program->Form1);
        TForm1Parts& form = Inside(*program->Form1);
        if (section >= 0)
            form.TreeView1->setCurrentItem(form.TreeView1->Node(section));
        return form;
    }

    static void CtrlF(TForm1Parts& form)
    {
        QWidget* target
            = QApplication::focusWidget() ? QApplication::focusWidget() : form.ListView1->window();
        QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
    }

    // Opens the bar if needed, types the text and presses Enter.
    static void Find(TForm1Parts& form, const QString& text)
    {
        if (form.CoolBar1->isHidden())
            CtrlF(form);
        form.SearchEd->clear();
        // Typed where the user types it: in the field, which has the focus then (the
        // list's own keys are the list's while it has the focus).
        form.SearchEd->setFocus();
        TypeText(form.SearchEd, text + QStringLiteral("\n"));
    }

    static QColor FieldColour(const TForm1Parts& form)
    {
        return form.SearchEd->palette().color(QPalette::Base);
    }

    static QColor WindowColour() { return QPalette().color(QPalette::Base); }

    static QStringList Rows(const TForm1Parts& form, int column = 0)
    {
        QStringList rows;
        for (int row = 0; row < form.ListModel->rowCount(); ++row)
            rows.push_back(form.ListModel->data(form.ListModel->index(row, column), Qt::DisplayRole)
                               .toString());
        return rows;
    }

    // 0 Все; 1 Звери (under Все), 2 Кошки (under Звери), 3 Птицы (under Все).
    static Sections Catalogue()
    {
        return { Section("Все", 0, { Question("кот в корне", "root") }),
            Section("Звери", 0,
                { Question("Кот", "cat", 2), Question("пёс", "собака, не кот", 1, false),
                    Question("ёж", "hedgehog") }),
            Section("Кошки", 1, { Question("  рыжий кот  ", "  ginger  ", 5) }),
            Section("Птицы", 0, { Question("котёнок совы", "owlet"), Question("ЁЖИК", "x") }) };
    }
};

TEST_F(SearchBar, CapitalsFindSmallLettersInSectionThenQuestionOrder)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    CtrlF(form);
    ASSERT_FALSE(form.CoolBar1->isHidden());
    EXPECT_TRUE(form.SearchEd->hasFocus());
    TypeText(form.SearchEd, QStringLiteral("КОТ\n"));
    // Enter is swallowed: nothing typed.
    EXPECT_EQ(form.SearchEd->text(), QStringLiteral("КОТ"));
    EXPECT_TRUE(form.view.SearchMode);
    // "пёс" is a hit by its answer.
    EXPECT_EQ(
        Rows(form), (QStringList { "кот в корне", "Кот", "пёс", "рыжий кот", "котёнок совы" }));
    EXPECT_EQ(form.view.SearchHits,
        (std::vector<Position> { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 3, 0 } }));
    // Texts are shown without their blanks; the score as a number.
    EXPECT_EQ(Rows(form, 1)[3], QStringLiteral("ginger"));
    EXPECT_EQ(Rows(form, 2)[3], QStringLiteral("5"));
    EXPECT_FALSE(form.ListModel->Checked(2));
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 5"));
    EXPECT_EQ(FieldColour(form), QColor(215, 255, 215));
    // No row is selected, so every row command is off, and check-all as well.
    for (TMenuItem* item : { form.N8, form.N9, form.N16, form.N18, form.N22, form.N35, form.N34 })
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    for (auto [twin, greyed] : { std::pair { form.N6, 25 }, { form.N7, 26 }, { form.N17, 27 },
             { form.N23, 30 }, { form.N37, 28 }, { form.N38, 29 } })
        EXPECT_EQ(twin->ImageIndex(), greyed) << twin->objectName().toStdString();
    // The section stays current; only its highlight is gone.
    EXPECT_EQ(form.catalogueView->CurrentSection(), 1);
    EXPECT_TRUE(form.TreeView1->selectedItems().isEmpty());
    // A search changes nothing and writes nothing.
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
}

// A section command ends the search and lists the current section again, with its
// highlight back, as a section the user chose.
TEST_F(SearchBar, ASectionCommandAfterASearchShowsTheSectionHighlightedAgain)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("КОТ"));
    ASSERT_TRUE(form.TreeView1->selectedItems().isEmpty());
    form.N24->trigger(); // "Сбросить счет темы"
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_EQ(Rows(form), (QStringList { "Кот", "пёс", "ёж" }));
    ASSERT_EQ(form.TreeView1->selectedItems().size(), 1);
    EXPECT_EQ(form.TreeView1->selectedItems().constFirst(), form.TreeView1->Node(1));
}

// The tree's menu opened from the keyboard chooses the current section again, which ends
// the search and brings the section's highlight back.
TEST_F(SearchBar, TheTreesMenuFromTheKeyboardEndsTheSearch)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("КОТ"));
    ASSERT_TRUE(form.view.SearchMode);
    form.sectionCommands->PopupMenu2Popup(true);
    form.PopupMenu2->hide();
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_TRUE(form.TreeView1->Node(1)->isSelected());
    EXPECT_EQ(Rows(form), (QStringList { "Кот", "пёс", "ёж" }));
}

// After an answer the hits are refreshed by the search that made them, not by what the
// field holds now.
TEST_F(SearchBar, TheRefreshAfterAQuizRepeatsTheSearchThatWasRun)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("ЁЖ"));
    ASSERT_EQ(Rows(form), (QStringList { "ёж", "ЁЖИК" }));
    TypeText(form.SearchEd, QStringLiteral("zzz")); // typed, never searched
    form.catalogueView->RefreshAfterQuiz();
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(Rows(form), (QStringList { "ёж", "ЁЖИК" }));
}

TEST_F(SearchBar, YoFoldsAndAQuestionMatchingTwiceIsListedOnce)
{
    Sections catalogue = Catalogue();
    catalogue[1].Tests.push_back(Question("ёлка", "ёлка зелёная"));
    TForm1Parts& form = Show(catalogue, 0);
    Find(form, QStringLiteral("Ё"));
    EXPECT_EQ(Rows(form), (QStringList { "пёс", "ёж", "ёлка", "котёнок совы", "ЁЖИК" }));
}

TEST_F(SearchBar, WithoutHitsTheFieldTurnsRedAndAnyKeyButEnterTurnsItBack)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("жираф"));
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 0"));
    EXPECT_EQ(FieldColour(form), QColor(255, 215, 215));
    TypeText(form.SearchEd, QStringLiteral("\n"));
    EXPECT_EQ(FieldColour(form), QColor(255, 215, 215));
    TypeText(form.SearchEd, QStringLiteral("ы"));
    EXPECT_EQ(FieldColour(form), WindowColour());
    EXPECT_EQ(form.SearchEd->text(), QStringLiteral("жирафы"));
}

TEST_F(SearchBar, ACharacterWithoutAWindows1251ByteShowsAndIsLookedForAsAQuestionMark)
{
    // Such a character cannot be stored: the field shows at once the "?" it is compared as.
    Sections catalogue = Catalogue();
    catalogue[3].Tests.push_back(Question("Кто там?", "?"));
    TForm1Parts& form = Show(catalogue, 1);
    Find(form, QStringLiteral("?"));
    const QStringList marked = Rows(form);
    ASSERT_TRUE(marked.contains(QStringLiteral("Кто там?")));
    const std::pair<QString, QString> needles[] = {
        { QStringLiteral("中"), QStringLiteral("?") },
        { QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("?") },
        { QStringLiteral(" кто там中 "), QStringLiteral(" кто там? ") },
    };
    for (const auto& [typed, shown] : needles) {
        SCOPED_TRACE(typed.toStdString());
        Find(form, typed);
        ASSERT_EQ(form.SearchEd->text(), shown);
        EXPECT_TRUE(form.view.SearchMode);
        EXPECT_EQ(Rows(form), shown == QStringLiteral("?") ? marked : QStringList { "Кто там?" });
        EXPECT_EQ(FieldColour(form), QColor(215, 255, 215));
    }
}

TEST_F(SearchBar, AWholeLongTextPastedIsLookedForWhole)
{
    // Two questions alike in their first 35 000 characters.
    const std::string common(35000, 'a');
    Sections catalogue = Catalogue();
    catalogue[3].Tests.push_back(TTest { common + "b", "1", 0, true });
    catalogue[3].Tests.push_back(TTest { common + "c", "2", 0, true });
    TForm1Parts& form = Show(catalogue, 1);
    CtrlF(form);
    PasteText(form.SearchEd, QString::fromStdString(common + "c"));
    TypeText(form.SearchEd, QStringLiteral("\n"));
    EXPECT_EQ(form.SearchEd->text().size(), 35001);
    EXPECT_EQ(form.view.SearchHits, (std::vector<Position> { { 3, 3 } }));
}

TEST_F(SearchBar, ATextOfBlanksChangesNothing)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("ёж"));
    const QStringList hits = Rows(form);
    ASSERT_EQ(hits.size(), 2);
    // Typed blanks would turn the field back; a pasted text does not.
    form.SearchEd->setText(QStringLiteral("  \t "));
    TypeText(form.SearchEd, QStringLiteral("\n"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Rows(form), hits);
    EXPECT_EQ(FieldColour(form), QColor(215, 255, 215));
    EXPECT_TRUE(form.view.SearchMode);

    // Before any search the list keeps the section and search mode stays off.
    form.N42->trigger();
    form.N42->trigger();
    TypeText(form.SearchEd, QStringLiteral("  \n"));
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_EQ(form.ListModel->rowCount(), 3);
}

struct RangeCase
{
    const char* name;
    int current;
    bool inSelected;
    QStringList hits;
};

class SearchRangeOfTheBox : public SearchBar, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(SearchRangeOfTheBox, SearchesTheSectionsItSays)
{
    TForm1Parts& form = Show(Catalogue(), GetParam().current);
    CtrlF(form);
    if (GetParam().inSelected)
        QTest::mouseClick(
            form.CheckBox1, Qt::LeftButton, {}, QPoint(8, form.CheckBox1->height() / 2));
    ASSERT_EQ(form.CheckBox1->isChecked(), GetParam().inSelected);
    TypeText(form.SearchEd, QStringLiteral("кот"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Rows(form), GetParam().hits);
}

const QStringList AllHits { "кот в корне", "Кот", "пёс", "рыжий кот", "котёнок совы" };

INSTANTIATE_TEST_SUITE_P(Ranges, SearchRangeOfTheBox,
    ::testing::ValuesIn(std::vector<RangeCase> {
        { "LeafInSelected", 2, true, { "рыжий кот" } },
        { "SectionWithItsSubsection", 1, true, { "Кот", "пёс", "рыжий кот" } },
        { "LastSectionInSelected", 3, true, { "котёнок совы" } },
        { "RootInSelected", 0, true, AllHits },
        { "LeafEverywhere", 2, false, AllHits },
        { "NoSectionChosen", -1, false, AllHits },
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchBar, TheSelectedHitMarksItsSectionAndANewSearchTakesTheMarkAway)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("кот"));
    ASSERT_TRUE(ClickRow(form, 3));
    EXPECT_EQ(form.view.HitSection, 2);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(2)), 1);
    ASSERT_TRUE(ClickRow(form, 4));
    EXPECT_EQ(form.view.HitSection, 3);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(2)), 0);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(3)), 1);
    // The row commands follow the selected hit.
    EXPECT_EQ(form.N7->ImageIndex(), 2);
    Find(form, QStringLiteral("ёж"));
    EXPECT_EQ(form.view.HitSection, -1);
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(3)), 0);
    EXPECT_EQ(form.N7->ImageIndex(), 26);
}

TEST_F(SearchBar, HidingTheBarBringsBackTheSectionAndShowingItStartsClean)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("кот"));
    ASSERT_TRUE(ClickRow(form, 3));
    ASSERT_EQ(form.view.HitSection, 2);
    CtrlF(form);
    EXPECT_TRUE(form.CoolBar1->isHidden());
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_TRUE(form.N18->isEnabled());
    EXPECT_EQ(TTreeView::StateImage(form.TreeView1->Node(2)), 0);
    EXPECT_EQ(Rows(form), (QStringList { "Кот", "пёс", "ёж" }));
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 3"));
    // The current section's highlight is back.
    EXPECT_EQ(form.TreeView1->selectedItems(), QList { form.TreeView1->Node(1) });
    CtrlF(form);
    EXPECT_FALSE(form.CoolBar1->isHidden());
    EXPECT_TRUE(form.SearchEd->text().isEmpty());
    EXPECT_EQ(FieldColour(form), WindowColour());
}

TEST_F(SearchBar, HidingTheBarAfterASearchWithNoSectionChosenEmptiesTheList)
{
    TForm1Parts& form = Show(Catalogue(), -1);
    Find(form, QStringLiteral("кот"));
    ASSERT_EQ(form.ListModel->rowCount(), 5);
    CtrlF(form);
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_TRUE(form.view.SearchHits.empty());
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Вопросов: 0"));
}

TEST_F(SearchBar, ClickingASectionEndsTheSearchEvenTheOneThatWasCurrent)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    Find(form, QStringLiteral("кот"));
    ASSERT_TRUE(ClickNode(form, 3));
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_EQ(Rows(form), (QStringList { "котёнок совы", "ЁЖИК" }));
    EXPECT_EQ(FieldColour(form), WindowColour());

    Find(form, QStringLiteral("кот"));
    ASSERT_TRUE(form.view.SearchMode);
    ASSERT_TRUE(ClickNode(form, 3));
    EXPECT_FALSE(form.view.SearchMode);
    EXPECT_TRUE(form.N18->isEnabled());
    EXPECT_EQ(Rows(form), (QStringList { "котёнок совы", "ЁЖИК" }));
}

TEST_F(SearchBar, ClicksOnThePanelNarrowThenWidenIt)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    CtrlF(form);
    EXPECT_EQ(form.Panel1->width(), 36);
    // Above the check box, on the panel itself.
    QTest::mouseClick(form.Panel1, Qt::LeftButton, {}, QPoint(10, 4));
    EXPECT_EQ(form.Panel1->width(), 23);
    QTest::mouseClick(form.Panel1, Qt::LeftButton, {}, QPoint(10, 4));
    // 225, or wider where the font that stands in for the design's needs it for the whole
    // caption of the check box.
    EXPECT_GE(form.Panel1->width(), 225);
    const QRect box = form.CheckBox1->geometry();
    EXPECT_TRUE(form.Panel1->rect().contains(box)) << box.right() << " " << form.Panel1->width();
    EXPECT_GE(box.width(), form.CheckBox1->sizeHint().width()) << "the caption is cut";
    // Widened, it lies over the field's left part.
    EXPECT_GT(form.Panel1->geometry().right(), form.SearchEd->geometry().left());
    QWidget* over
        = form.SearchEd->parentWidget()->childAt(form.SearchEd->geometry().left() + 5, 20);
    EXPECT_TRUE(over == form.Panel1 || form.Panel1->isAncestorOf(over));
    QTest::mouseClick(form.Panel1, Qt::LeftButton, {}, QPoint(10, 4));
    EXPECT_EQ(form.Panel1->width(), 23);
    EXPECT_FALSE(form.CheckBox1->isChecked());
}

// Hidden until "Поиск", then across the whole window above the vertical tool bar.
TEST_F(SearchBar, ComesUpAcrossTheWindowWithItsCaptionsAndShortcut)
{
    TForm1Parts& form = Show(Catalogue(), 1);
    EXPECT_TRUE(form.CoolBar1->isHidden());
    form.N42->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.CoolBar1->isVisible());
    EXPECT_EQ(form.CoolBar1->width(), program->Form1->width());
    EXPECT_GE(form.ToolBar1->y(), form.CoolBar1->geometry().bottom());
    EXPECT_EQ(form.BitBtn1->toolTip(), QStringLiteral("Найти"));
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral(" искать в выбранном разделе"));
    EXPECT_EQ(form.CheckBox1->parentWidget(), form.Panel1);
    EXPECT_EQ(form.CheckBox1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.N42->text(), QStringLiteral("Поиск"));
    EXPECT_EQ(form.N42->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

// The quiz window closes with a refresh; among hits it runs the search again, so the rows
// keep naming the questions they show.
TEST_F(SearchBar, AQuestionAnsweredWhileHitsAreShownRefreshesTheHits)
{
    TForm1Parts& form
        = Show({ Section("Все", 0),
                   Section("Слова", 0,
                       { Question("дом", "house", 0, false), Question("кот", "cat", 1),
                           Question("котик", "kitty", 0, false) }) },
            1);
    Find(form, QStringLiteral("кот"));
    ASSERT_EQ(Rows(form), (QStringList { "кот", "котик" }));
    dialogs.onModal = [](QWidget& window) {
        auto& asked = static_cast<TForm3&>(window);
        window.show();
        TypeText(asked.Memo1, FromCp1251(asked.showing.ExpectedAnswer));
        if (asked.Timer1->isActive())
            asked.Timer1Timer();
        window.hide();
        return 0;
    };
    form.N14->trigger();
    form.Timer1->stop();
    form.quizControl->Timer1Timer();
    form.N14->trigger();
    ASSERT_EQ(form.Bank.Themes()[1].Tests[1].Sco, 2);
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(Rows(form), (QStringList { "кот", "котик" }));
    EXPECT_EQ(Rows(form, 2), (QStringList { "2", "0" }));
    EXPECT_EQ(FieldColour(form), QColor(215, 255, 215));
    Sections saved;
    LoadBankFile(FilePath(QStringLiteral("questions.qls")), saved);
    EXPECT_EQ(saved[1].Tests[1].Sco, 2);
    // A tick on the second row reaches "котик", not the section's second question.
    form.ListModel->setData(form.ListModel->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(form.Bank.Themes()[1].Tests[2].Ena);
    EXPECT_TRUE(form.Bank.Themes()[1].Tests[1].Ena);

    // With the field emptied the same hits are shown afresh.
    form.SearchEd->clear();
    form.Bank.SetScore({ 1, 2 }, 4);
    form.catalogueView->RefreshAfterQuiz();
    EXPECT_TRUE(form.view.SearchMode);
    EXPECT_EQ(Rows(form, 2), (QStringList { "2", "4" }));
}

} // namespace
} // namespace memoral::test
