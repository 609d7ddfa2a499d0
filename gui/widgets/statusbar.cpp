/*
 * Builds one sunken label per given width and keeps labels and widths in two parallel vectors, so
 * one panel index serves both.
 */
#include "gui/widgets/statusbar.h"

#include <QLabel>

namespace memoral {

TStatusBar::TStatusBar(std::initializer_list<int> panelWidths, QWidget* parent)
    : QStatusBar(parent)
    , widths_(panelWidths)
{
    setSizeGripEnabled(true);
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(2, 0, 2, 0);
        // With widths 100, 50, 80 the first two are fixed, while 80 is only a minimum that stretch
        // 1 lets grow.
        const bool last = i + 1 == widths_.size();
        if (!last)
            label->setFixedWidth(widths_[i]);
        else
            label->setMinimumWidth(widths_[i]);
        addWidget(label, last ? 1 : 0);
        panels_.push_back(label);
    }
}

QString TStatusBar::PanelText(int panel) const
{
    return panels_.at(panel)->text();
}

void TStatusBar::SetPanelText(int panel, const QString& text)
{
    panels_.at(panel)->setText(text);
}

int TStatusBar::PanelWidth(int panel) const
{
    return widths_.at(panel);
}

void TStatusBar::SetPanelWidth(int panel, int width)
{
    // A bad index, negative included, throws here before anything changes, so the unchecked access
    // below stays in range.
    widths_.at(panel) = width;
    if (panel + 1 < PanelCount())
        panels_[panel]->setFixedWidth(width);
    else
        panels_[panel]->setMinimumWidth(width);
}

} // namespace memoral
