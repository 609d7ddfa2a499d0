#pragma once

#include <QStatusBar>
#include <vector>

class QLabel;

namespace memoral {

// A status bar of fixed-width text panels; the last panel takes the remaining width.
class TStatusBar final : public QStatusBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStatusBar)

public:
    TStatusBar(std::initializer_list<int> panelWidths, QWidget* parent);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    int PanelWidth(int panel) const;
    void SetPanelWidth(int panel, int width);

private:
    std::vector<QLabel*> panels_;
    std::vector<int> widths_;
};

} // namespace memoral
