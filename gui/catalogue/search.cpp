// The search bar and the list of hits it puts in place of a section's questions.
#include "gui/catalogue/search.h"

#include "core/editing/blanks.h"
#include "core/editing/questioncommands.h"
#include "core/editing/search.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace memoral {

Search::Search(
    const Controls& controls, Catalogue& catalogue, CatalogueView& view, CatalogueViewState& state)
    : c_(controls)
    , catalogue_(catalogue)
    , view_(view)
    , state_(state)
{
    c_.SearchEd->installEventFilter(this);
    c_.Panel1->installEventFilter(this);
}

void Search::TreeView1SelectionChange()
{
    if (!state_.SearchMode || state_.TreeDragging || !state_.CurrentSectionNode)
        return;
    const QList<TTreeNode*> selected = c_.TreeView1->selectedItems();
    // Run clears the selection itself; that leaves nothing selected, fails this test and so cannot
    // end the search being shown.
    if (selected.size() == 1 && selected.constFirst() == state_.CurrentSectionNode)
        CurrentSectionReselected();
}

bool Search::FieldColoured() const
{
    // Compares with the application's default palette, which is what ResetFieldColour puts back,
    // so no flag has to follow the colour.
    return c_.SearchEd->palette().color(QPalette::Base) != QPalette().color(QPalette::Base);
}

void Search::SetFieldColour(const QColor& colour)
{
    // The light ground comes with dark text: a dark palette's light text would vanish on it.
    QPalette look = c_.SearchEd->palette();
    look.setColor(QPalette::Base, colour);
    look.setColor(QPalette::Text, Qt::black);
    c_.SearchEd->setPalette(look);
}

void Search::ResetFieldColour()
{
    c_.SearchEd->setPalette(QPalette());
}

void Search::BitBtn1Click()
{
    Run();
}

bool Search::Run()
{
    return Run(c_.SearchEd->text(), view_.CurrentSection(), c_.CheckBox1->isChecked());
}

bool Search::Run(const QString& text, int32_t section, bool inSection)
{
    std::optional<std::vector<Position>> hits
        = SearchTypedText(catalogue_.Themes(), text, section, inSection);
    if (!hits)
        return false;
    searched_ = text;
    searchedSection_ = section;
    searchedInSection_ = inSection;
    // The section stays current; only its highlight goes.
    c_.TreeView1->clearSelection();
    ShowHits(std::move(*hits));
    state_.SearchMode = true;
    SetFieldColour(state_.SearchHits.empty() ? NoHitsColour() : HitsColour());
    c_.N18->setEnabled(false);
    return true;
}

void Search::ShowHits(std::vector<Position> hits)
{
    const ListFilling filling(state_);
    // -1 means no section is marked. The mark belongs to a hit of the old list, so it goes before
    // that list is replaced.
    if (state_.HitSection != -1) {
        TTreeView::SetStateImage(c_.TreeView1->Node(state_.HitSection), TreeMark::None);
        state_.HitSection = -1;
    }
    std::vector<TTest> rows;
    rows.reserve(hits.size());
    // Rows keep the order of the hits, so row n shows SearchHits[n]. They are built before the
    // move below takes the positions away.
    for (const Position& hit : hits)
        rows.push_back(HitRow(hit));
    state_.SearchHits = std::move(hits);
    c_.ListModel->SetRows(std::move(rows));
    c_.StatusBar1->SetPanelText(
        1, QStringLiteral("Вопросов: ") + QString::number(c_.ListModel->rowCount()));
    // No row is selected after a fill, so every row command is off.
    view_.ListView1Change(-1);
}

TTest Search::HitRow(Position hit) const
{
    TTest row = catalogue_.Themes()[static_cast<std::size_t>(hit.Section)]
                    .Tests[static_cast<std::size_t>(hit.Question)];
    row.Que = TrimBlanks(row.Que);
    row.Ans = TrimBlanks(row.Ans);
    return row;
}

void Search::RunAgainForChangedHit()
{
    if (!state_.SearchMode || Run())
        return;
    const int rows = std::min(c_.ListModel->rowCount(), static_cast<int>(state_.SearchHits.size()));
    for (int row = 0; row < rows; ++row) {
        const Position hit = state_.SearchHits[static_cast<std::size_t>(row)];
        if (catalogue_.IsQuestion(hit))
            c_.ListModel->UpdateRow(row, HitRow(hit));
    }
}

void Search::RefreshHits()
{
    if (!state_.SearchMode)
        return;
    if (!Run(searched_, searchedSection_, searchedInSection_)) {
        // The hits still name the questions they show; only their values changed.
        std::vector<Position> hits;
        for (const Position& hit : state_.SearchHits) {
            if (catalogue_.IsQuestion(hit))
                hits.push_back(hit);
        }
        ShowHits(std::move(hits));
    }
}

void Search::N42Click()
{
    ResetFieldColour();
    c_.SearchEd->clear();
    // isHidden tells the bar's own state, even while its window is not on screen.
    const bool show = c_.CoolBar1->isHidden();
    c_.CoolBar1->setVisible(show);
    if (show) {
        c_.SearchEd->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (TTreeNode* node = state_.CurrentSectionNode) {
        // Listing the section comes before highlighting it: search mode is over by then, so
        // TreeView1SelectionChange ignores the new selection and does not list the section a
        // second time.
        view_.TreeView1Change(node);
        node->setSelected(true);
        return;
    }
    // Hits found before any section was chosen: the list goes back to showing none.
    view_.EndSearchMode();
    const ListFilling filling(state_);
    state_.SearchHits.clear();
    c_.ListModel->Clear();
    c_.StatusBar1->SetPanelText(1, QStringLiteral("Вопросов: 0"));
    view_.ListView1Change(-1);
}

void Search::Panel1Click()
{
    c_.Panel1->resize(
        c_.Panel1->width() > NarrowPanel ? NarrowPanel : WidePanelWidth(), c_.Panel1->height());
}

int Search::WidePanelWidth() const
{
    // Wide, the panel shows the check box's whole caption, in whatever font stands in for
    // the design's (its substitutes are wider); the box is as wide as its caption.
    QCheckBox& box = *c_.CheckBox1;
    const QSize whole = box.sizeHint();
    box.resize(whole.width(), std::max(box.height(), whole.height()));
    return std::max(WidePanel, box.x() + whole.width() + box.x());
}

void Search::CurrentSectionReselected()
{
    view_.TreeView1Change(state_.CurrentSectionNode);
}

bool Search::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.SearchEd && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Swallowed: the field would only beep at it.
            BitBtn1Click();
            return true;
        }
        // Keys that carry no text, such as Shift, keep the colour. The key still goes on to the
        // field through the return below.
        if (!key->text().isEmpty() && FieldColoured())
            ResetFieldColour();
    } else if (watched == c_.Panel1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must fall inside the panel, so a press dragged off it before letting go
        // changes nothing.
        if (mouse->button() == Qt::LeftButton
            && c_.Panel1->rect().contains(mouse->position().toPoint()))
            Panel1Click();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace memoral
