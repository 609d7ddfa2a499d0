#pragma once

#include <QWidget>

namespace memoral {

// The about box.
class TForm7 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm7)

public:
    explicit TForm7(QWidget& catalogueWindow);

    // Shows the box at the centre of the catalogue window.
    void Show();

protected:
    // Escape closes the box as its close button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget& catalogueWindow_;
};

} // namespace memoral
