#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace memoral {

// The invisible main window: closing it ends the program. It is a borderless, topmost
// strip of no width near the top right corner of the screen.
class TF5CS final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TF5CS)

public:
    TF5CS();

    QLabel* Image1 = nullptr;

    // The window has been closed: the run is over.
    bool Closed() const { return closed_; }

signals:
    // The window was closed. The program's main ends the event loop on it; tests that build
    // the program in their own process observe the end instead (an application told to exit
    // leaves every later modal loop returning at once).
    void RunEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    bool closed_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
};

} // namespace memoral
