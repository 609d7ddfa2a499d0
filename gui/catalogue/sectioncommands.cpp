// The commands of the tree's pop-up menu.
#include "gui/catalogue/sectioncommands.h"

#include "core/bank/workingfile.h"
#include "core/editing/sectioncommands.h"
#include "core/editing/sectionmoves.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/sectiontree.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

namespace memoral {

// Carries out the edits chosen from the section tree's menu and settles which section they act on.
// The event filter records the pointer and turns mouse and keyboard requests into OpenMenu, which
// has PopupMenu2Popup make a node current before the menu appears. Each command then leaves search
// mode, takes the section from the shared view state, changes the catalogue, brings the tree or
// the lists into line and reports the edit to the working file last. Sections and nodes are
// matched by index alone, so a change to one side must be repeated on the other in the same order.
SectionCommands::SectionCommands(const Controls& controls, Catalogue& catalogue,
    WorkingFileSaver& workingFile, CatalogueView& view, CatalogueViewState& state)
    : c_(controls)
    , catalogue_(catalogue)
    , workingFile_(workingFile)
    , view_(view)
    , state_(state)
{
    // The pointer is followed without a button held, so that the menu finds its node.
    c_.TreeView1->viewport()->setMouseTracking(true);
    // Both objects are watched: pointer events arrive at the viewport, while keys go to the tree
    // itself. The filter tells them apart by the watched object.
    c_.TreeView1->viewport()->installEventFilter(this);
    c_.TreeView1->installEventFilter(this);
}

bool SectionCommands::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* viewport = c_.TreeView1->viewport();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == viewport) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            TreeView1MouseMove(at.x(), at.y());
        }
        // The position is only recorded; the move still goes on to the tree.
        break;
    case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Mouse) {
            // A position reported by the tree is in the tree's own coordinates and must be mapped,
            // since itemAt and the menu's placing both work in the viewport's.
            const QPoint at = watched == viewport
                ? menuEvent->pos()
                : viewport->mapFrom(c_.TreeView1, menuEvent->pos());
            OpenMenu(at, false);
        } else {
            OpenMenu({}, true);
        }
        return true;
    }
    case QEvent::KeyPress: {
        // Shift+F10 opens a context menu as the Menu key does; the Menu key may come as a
        // key as well as the window system's menu event.
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared whole, so Ctrl+Shift+F10 is no menu key and is passed on.
        const bool menuKey = (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)
            || (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier);
        if (watched == c_.TreeView1 && menuKey) {
            OpenMenu({}, true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SectionCommands::TreeView1MouseMove(int x, int y)
{
    treeMousePos_ = QPoint(x, y);
}

// Falls through three choices until one gives a node: the current section (keyboard only), the
// node under the pointer (mouse only), then the root. With section 2 current and the pointer over
// section 3, the keyboard keeps 2 and the mouse takes 3; a mouse call over blank space takes 0. An
// empty tree changes nothing.
void SectionCommands::PopupMenu2Popup(bool fromKeyboard)
{
    TTreeNode* node = nullptr;
    // From the keyboard the pointer may rest anywhere: the section the user chose stays.
    if (fromKeyboard && Current() >= 0)
        node = state_.CurrentSectionNode;
    if (!node)
        node = fromKeyboard ? nullptr : c_.TreeView1->itemAt(treeMousePos_);
    if (!node)
        node = c_.TreeView1->Node(0);
    if (!node)
        return;
    if (c_.TreeView1->currentItem() != node)
        c_.TreeView1->setCurrentItem(node);
    // The search took the highlight off the current section; choosing it again is the
    // change that ends the search.
    else if (!node->isSelected())
        node->setSelected(true);
}

void SectionCommands::OpenMenu(const QPoint& at, bool fromKeyboard)
{
    QPoint place = at;
    if (fromKeyboard) {
        place = QPoint(0, 0);
        if (Current() >= 0) {
            const QRect row = c_.TreeView1->visualItemRect(state_.CurrentSectionNode);
            // A current row scrolled out of view would put the menu outside the tree, so the
            // viewport's corner is used instead.
            if (c_.TreeView1->viewport()->rect().intersects(row))
                place = QPoint(row.left(), row.bottom());
        }
    } else {
        // Must be stored before PopupMenu2Popup, which looks up the node at this position.
        treeMousePos_ = at;
    }
    PopupMenu2Popup(fromKeyboard);
    c_.PopupMenu2->popup(c_.TreeView1->viewport()->mapToGlobal(place));
}

int32_t SectionCommands::Current() const
{
    // An index past the catalogue's end also becomes -1: with four sections, 3 is kept and 4 is
    // refused. Callers therefore need only test for a negative value, or for zero as well where
    // the root is excluded.
    const int32_t section = c_.TreeView1->AbsoluteIndex(state_.CurrentSectionNode);
    return section < catalogue_.SectionCount() ? section : -1;
}

void SectionCommands::N10Click()
{
    view_.LeaveSearchMode();
    TTreeNode* parentNode = state_.CurrentSectionNode;
    if (Current() < 0)
        return;
    const std::optional<QString> text = Dialogs().InputBox(
        QStringLiteral("Добавление раздела"), QStringLiteral("Название нового раздела"), QString());
    if (!text)
        return;
    // The parent was taken before asking; the quiz may have refreshed the list meanwhile.
    const int32_t parent = c_.TreeView1->AbsoluteIndex(parentNode);
    if (parent < 0 || parent >= catalogue_.SectionCount())
        return;
    const std::optional<int32_t> added = AddSection(catalogue_, parent, ToCp1251(*text));
    if (!added)
        return;
    // The name is read back from the catalogue, so the tree and the list show what was stored and
    // not what was typed, which may hold characters the code page lacks.
    const QString name = FromCp1251(catalogue_.Themes()[static_cast<std::size_t>(*added)].Name);
    TTreeNode* node = c_.TreeView1->AddChild(parentNode, name);
    // Inserted at the section's own index, not appended, because positions in this list are
    // section indices.
    if (QComboBox* list = view_.SectionList())
        list->insertItem(*added, name);
    c_.ListModel->Clear();
    parentNode->setExpanded(true);
    c_.TreeView1->setCurrentItem(node);
    c_.TreeView1->scrollToItem(node);
    workingFile_.Edited(CatalogueEdit::SectionAdded);
}

void SectionCommands::N11Click()
{
    view_.LeaveSearchMode();
    TTreeNode* node = state_.CurrentSectionNode;
    const int32_t asked = Current();
    // Zero is the root, which can be neither renamed here nor deleted in N12Click.
    if (asked <= 0)
        return;
    const QString name = FromCp1251(catalogue_.Themes()[static_cast<std::size_t>(asked)].Name);
    // A cancelled box gives back its default text, as the input box always did.
    const QString text = Dialogs()
                             .InputBox(QStringLiteral("Переименование раздела"),
                                 QStringLiteral("Название раздела"), name)
                             .value_or(name);
    if (text.isEmpty())
        return;
    // The index is taken afresh from the node, as the earlier one may be out of date once the box
    // has closed.
    const int32_t section = c_.TreeView1->AbsoluteIndex(node);
    if (!RenameSection(catalogue_, section, ToCp1251(text)))
        return;
    const QString renamed = FromCp1251(catalogue_.Themes()[static_cast<std::size_t>(section)].Name);
    if (QComboBox* list = view_.SectionList(); list && section < list->count())
        list->setItemText(section, renamed);
    node->setText(renamed);
    view_.RefreshQuestionList(section);
    workingFile_.Edited(CatalogueEdit::SectionRenamed);
}

void SectionCommands::N12Click()
{
    view_.LeaveSearchMode();
    TTreeNode* node = state_.CurrentSectionNode;
    int32_t section = Current();
    if (section <= 0)
        return;
    if (DeleteNeedsConfirmation(catalogue_, section)) {
        if (Dialogs().MessageBox(QStringLiteral("Раздел не пуст, удалить раздел?"), QString(),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        // The section asked about is the one deleted, wherever it stands now.
        section = c_.TreeView1->AbsoluteIndex(node);
        if (section <= 0 || section >= catalogue_.SectionCount())
            return;
        // The first call covers only the state before the box was shown, so search mode is left
        // again.
        view_.LeaveSearchMode();
    }
    DeleteSection(catalogue_, section);
    view_.RefillSectionList();
    c_.TreeView1->RemoveNode(node);
    {
        // No section is current until the first is listed below.
        const QSignalBlocker hold(c_.TreeView1);
        c_.TreeView1->setCurrentItem(nullptr);
    }
    // The node is gone from the tree, and Current would otherwise go on asking for its index.
    state_.CurrentSectionNode = nullptr;
    view_.RefreshQuestionList(0);
    workingFile_.Edited(CatalogueEdit::SectionDeleted);
}

// The direction only selects the function that plans the move; the steps after it are shared.
void SectionCommands::MoveCurrent(bool up)
{
    view_.LeaveSearchMode();
    TTreeNode* node = state_.CurrentSectionNode;
    const int32_t section = Current();
    if (section < 0)
        return;
    // The node to go before, taken while the indices are those of the plan.
    const std::optional<SectionMove> plan = up ? MoveUpTarget(catalogue_.Themes(), section)
                                               : MoveDownTarget(catalogue_.Themes(), section);
    if (!plan)
        return;
    TTreeNode* before = c_.TreeView1->Node(plan->To);
    // Tested before MoveSections, so a missing node ends the command with catalogue and tree still
    // in the same order. A refused move likewise returns before the tree is touched.
    if (!before)
        return;
    if (!catalogue_.MoveSections(plan->From, plan->To, plan->NewParent, plan->Count))
        return;
    view_.RefillSectionList();
    c_.TreeView1->MoveNode(node, before);
    c_.TreeView1->scrollToItem(node);
    workingFile_.Edited(CatalogueEdit::SectionMoved);
}

void SectionCommands::N39Click()
{
    MoveCurrent(true);
}

void SectionCommands::N40Click()
{
    MoveCurrent(false);
}

void SectionCommands::N24Click()
{
    view_.LeaveSearchMode();
    const int32_t section = Current();
    // Unlike renaming and deleting, this accepts the root, index 0.
    if (section < 0)
        return;
    ResetSectionScores(catalogue_, section);
    view_.RefreshQuestionList(section);
    workingFile_.Edited(CatalogueEdit::SectionScoresReset);
}

void SectionCommands::C1Click()
{
    // Comes before the section is tested, so the search ends even when there is no current section
    // to toggle.
    view_.LeaveSearchMode();
    const int32_t section = Current();
    if (section < 0)
        return;
    ToggleSectionChecks(catalogue_, section);
    // The rows are listed again after the toggle so that they show the new ticks.
    view_.RefreshQuestionList(section);
    workingFile_.Edited(CatalogueEdit::ChecksToggled);
}

} // namespace memoral
