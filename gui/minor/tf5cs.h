#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace memoral {

class Program;

// The invisible main window: closing it ends the program. It is a borderless, topmost
// strip of no width near the top right corner of the screen.
class TF5CS final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TF5CS)

public:
    explicit TF5CS(Program& program);

    QLabel* Image1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    Program& program_;
    bool dragging_ = false;
    QPoint dragStart_;
};

} // namespace memoral
