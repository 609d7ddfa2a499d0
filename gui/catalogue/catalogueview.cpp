// The catalogue window's view of the catalogue: the section tree, the question list, the
// counts in the status bar and the availability of the question commands.
#include "app/program.h"
#include "gui/catalogue/tform1.h"
#include "gui/catalogue/persistence.h"
#include "core/bank/questionfile.h"
#include "gui/catalogue/questionlistmodel.h"
#include "core/system/cp1251.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "gui/editor/tform2.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>

namespace memoral {

void TForm1::ConnectViewHandlers()
{
    TreeView1->OnAddition = [this] { TreeView1Addition(); };
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current) { TreeView1Change(current); });
    ListModel->OnRowChanged = [this](int row) { ListView1Change(row); };
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            ListView1Change(current.isValid() ? current.row() : -1);
        });
    connect(ListView1, &QAbstractItemView::clicked, this, [this] { ListView1Click(); });
}

int TForm1::SelectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

int32_t TForm1::CurrentSection() const
{
    return TreeView1->AbsoluteIndex(CurrentSectionNode);
}

void TForm1::RebuildSectionTree()
{
    TreeView1->setUpdatesEnabled(false);
    TreeView1->Clear();
    CurrentSectionNode = nullptr;
    QComboBox* sectionList = program.Form2->ComboBox1;
    sectionList->clear();
    QStringList names;
    names.reserve(Bank.SectionCount());
    for (int32_t i = 0; i < Bank.SectionCount(); ++i) {
        const TTheme& section = Bank.Themes[static_cast<std::size_t>(i)];
        QTreeWidgetItem* parent = nullptr;
        if (i > 0) {
            int32_t p = section.Root;
            // A parent that is not built yet makes the section a child of the root.
            if (p > TreeView1->NodeCount() - 1)
                p = 0;
            parent = TreeView1->Node(p);
        }
        const QString name = FromCp1251(section.Name);
        TreeView1->AddChild(parent, name);
        names.push_back(name);
    }
    sectionList->addItems(names);
    TreeView1->setUpdatesEnabled(true);
}

void TForm1::TreeView1Addition()
{
    StatusBar1->SetPanelText(
        0, QStringLiteral("Разделов: ") + QString::number(Bank.SectionCount()));
}

void TForm1::TreeView1Change(QTreeWidgetItem* node)
{
    if (TreeDragging)
        return;
    if (SearchMode) {
        SearchMode = false;
        N18->setEnabled(true);
        SearchEd->setPalette(QPalette());
        if (HitSection != -1) {
            TTreeView::SetStateImage(TreeView1->Node(HitSection), 0);
            HitSection = -1;
        }
    }
    CurrentSectionNode = node;
    const bool root = node && node == TreeView1->Node(0);
    N11->setEnabled(!root);
    N12->setEnabled(!root);
    TreeView1Addition();
    const int32_t section = TreeView1->AbsoluteIndex(node);
    if (section >= 0 && section < Bank.SectionCount())
        RefreshQuestionList(section, false);
    for (auto [item, twin, greyed] : { std::tuple { N8, N6, 25 }, { N9, N7, 26 }, { N16, N17, 27 },
             { N22, N23, 30 }, { N35, N37, 28 }, { N34, N38, 29 } }) {
        item->setEnabled(false);
        twin->SetImageIndex(greyed);
    }
}

void TForm1::RefreshQuestionList(int32_t section, bool save)
{
    const int fillsBefore = listFills_;
    if (QTreeWidgetItem* node = TreeView1->Node(section); node && TreeView1->currentItem() != node)
        TreeView1->setCurrentItem(node);
    // When the selection moved, the tree's change handler has just filled the list with
    // this section; filling it a second time would show the same rows.
    if (listFills_ == fillsBefore) {
        ++listFills_;
        FillingList = true;
        const TTheme& theme = Bank.Themes.at(static_cast<std::size_t>(section));
        ListModel->SetRows(theme.Tests);
        StatusBar1->SetPanelText(1, QStringLiteral("Вопросов: ") + QString::number(theme.Size()));
        // No row is selected after a fill, so the row commands are off.
        ListView1Change(-1);
        FillingList = false;
        N34->setEnabled(false);
        N38->SetImageIndex(29);
    }
    if (save)
        SaveBank(Bank.Themes, WorkingFilePath());
}

void TForm1::SetRowCommand(
    TMenuItem* popupItem, TMenuItem* menuTwin, bool active, int activeImage, int greyedImage)
{
    popupItem->setEnabled(active);
    menuTwin->SetImageIndex(active ? activeImage : greyedImage);
}

void TForm1::ListView1Change(int row)
{
    if (!FillingList) {
        if (SearchMode && HitSection != -1) {
            TTreeView::SetStateImage(TreeView1->Node(HitSection), 0);
            if (row < 0)
                return;
            MarkHitOfSelectedRow();
        }
        if (row < 0)
            return;
        Position at { CurrentSection(), row };
        if (SearchMode) {
            if (row >= static_cast<int>(SearchHits.size()))
                return;
            at = SearchHits[static_cast<std::size_t>(row)];
        }
        if (at.Section >= 0 && at.Section < Bank.SectionCount()) {
            TTheme& theme = Bank.Themes[static_cast<std::size_t>(at.Section)];
            if (at.Question >= 0 && at.Question < theme.Size()) {
                TTest& question = theme.Tests[static_cast<std::size_t>(at.Question)];
                const bool ticked = ListModel->Checked(row);
                if (ticked && !question.Ena)
                    ++theme.EnabledCount;
                else if (!ticked && question.Ena)
                    --theme.EnabledCount;
                question.Ena = ticked;
            }
        }
    }
    const int s = FillingList ? -1 : SelectedRow();
    const int n = ListModel->rowCount();
    SetRowCommand(N8, N6, s != -1, 1, 25);
    SetRowCommand(N9, N7, s != -1, 2, 26);
    SetRowCommand(N16, N17, s != -1, 3, 27);
    SetRowCommand(N22, N23, s != -1, 6, 30);
    SetRowCommand(N35, N37, s > 0, 4, 28);
    SetRowCommand(N34, N38, s != -1 && s < n - 1, 5, 29);
}

void TForm1::ListView1Click()
{
    if (!SearchMode)
        return;
    if (HitSection != -1)
        TTreeView::SetStateImage(TreeView1->Node(HitSection), 0);
    MarkHitOfSelectedRow();
}

void TForm1::MarkHitOfSelectedRow()
{
    const int selected = SelectedRow();
    if (selected < 0 || selected >= static_cast<int>(SearchHits.size()))
        return;
    HitSection = SearchHits[static_cast<std::size_t>(selected)].Section;
    QTreeWidgetItem* hitNode = TreeView1->Node(HitSection);
    TreeView1->scrollToItem(hitNode);
    if (TTreeView::StateImage(hitNode) != 1)
        TTreeView::SetStateImage(hitNode, 1);
}

} // namespace memoral
