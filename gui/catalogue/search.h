#pragma once

#include "core/bank/catalogue.h"
#include "core/bank/position.h"
#include "gui/catalogue/viewstate.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace memoral {

class TListView;
class CatalogueView;
class QuestionListModel;
class TMenuItem;
class TStatusBar;
class TTreeView;

// The search bar: the search field, its button and its "in the selected section" box, the
// command that shows and hides the bar, and the list of hits that replaces a section's rows.
class Search final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Search)

public:
    struct Controls
    {
        QWidget* CoolBar1 = nullptr; // the bar
        QWidget* Panel1 = nullptr; // holds CheckBox1; a click widens or narrows it
        QCheckBox* CheckBox1 = nullptr; // " искать в выбранном разделе"
        QLineEdit* SearchEd = nullptr;
        QToolButton* BitBtn1 = nullptr; // "Найти"
        TTreeView* TreeView1 = nullptr;
        TListView* ListView1 = nullptr;
        QuestionListModel* ListModel = nullptr;
        TStatusBar* StatusBar1 = nullptr;
        TMenuItem* N18 = nullptr; // "Отметить все / Снять все", off while hits are shown
    };

    // The field's colour after a search with hits and after one without.
    static QColor HitsColour() { return { 215, 255, 215 }; }
    static QColor NoHitsColour() { return { 255, 215, 215 }; }
    static constexpr int NarrowPanel = 23;
    // At least this wide when widened, and wide enough for the check box's whole caption.
    static constexpr int WidePanel = 225;
    int WidePanelWidth() const;

    Search(const Controls& controls, Catalogue& catalogue, CatalogueView& view,
        CatalogueViewState& state);

    // Runs the search with the field's text; a text of blanks does nothing.
    void BitBtn1Click();
    // A hit's question changed (its score was reset): the search runs again as the button
    // runs it. When the field holds only blanks by now, none runs and the rows stay, each
    // showing what its question holds now.
    void RunAgainForChangedHit();
    // "Поиск": shows or hides the bar; hiding it brings back the current section.
    void N42Click();
    void Panel1Click();
    // The hits take the highlight off the current section without making another section
    // current, so Qt reports no change when the user picks that section again; its
    // selection coming back is that change.
    void TreeView1SelectionChange();
    // The catalogue changed under the hits (a question was answered): the search that made
    // them runs again, with its own text and range, whatever the field holds by now.
    void RefreshHits();

    // The field shows a colour other than the window's.
    bool FieldColoured() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the search ran (false for a text of blanks).
    bool Run();
    bool Run(const QString& text, int32_t section, bool inSection);
    void ShowHits(std::vector<Position> hits);
    // The row of a hit: its question with the texts trimmed of blanks.
    TTest HitRow(Position hit) const;
    void SetFieldColour(const QColor& colour);
    void ResetFieldColour();
    // The current section selected again after the hits: back to its questions.
    void CurrentSectionReselected();

    Controls c_;
    Catalogue& catalogue_;
    // What the hits on show were searched with.
    QString searched_;
    int32_t searchedSection_ = -1;
    bool searchedInSection_ = false;
    CatalogueView& view_;
    CatalogueViewState& state_;
};

} // namespace memoral
