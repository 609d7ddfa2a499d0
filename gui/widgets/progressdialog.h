#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace memoral {

// How long a read may take before its progress dialog comes up. One that ends sooner shows
// nothing, and the window's thread serves no events meanwhile, as before any read went to a
// thread of its own.
constexpr int ProgressDelayMs = 150;

// The dialog a long read shows: what is read, a bar of the share done and "Отмена". Every
// way of closing it (the button, Escape, the window's close button) cancels.
class ProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    ProgressDialog(QWidget* parent, const QString& caption, const QString& text);

    // In thousandths.
    void SetPermille(int permille);

    QLabel* Label = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelButton = nullptr; // "Отмена"
};

// Runs work (a read that reports to its thread's progress, core/system/progress.h) on a
// thread of its own. When it takes longer than ProgressDelayMs, a ProgressDialog comes up
// over window, modal to the user's input, and the window's thread goes on serving events
// (painting, the quiz's tick, the tray) until the work ends. Returns true when the work ran
// to its end. False when the user cancelled or the program began to end meanwhile: the work
// was stopped at its next report and whatever it made must be dropped. What the work throws
// is thrown here (a lack of memory as Error, in Russian).
bool RunWithProgress(QWidget* window, const QString& caption, const QString& text,
    const std::function<void()>& work);

} // namespace memoral
