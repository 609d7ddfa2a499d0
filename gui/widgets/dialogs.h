#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>
#include <optional>

class QWidget;

namespace memoral {

// Every modal question the program asks goes through this seam, so that tests can answer
// in advance and read back what was shown; nothing pops up in a test.
class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    // A message box; returns the button pressed.
    virtual QMessageBox::StandardButton MessageBox(const QString& text, const QString& caption,
        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton)
        = 0;
    // Shows a window modally until it closes; returns its result code.
    virtual int ShowModal(QWidget& window) = 0;
    // File dialogs: empty when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& filter, const QString& suffix) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) = 0;
    // The same, starting at `proposed` (a folder and a file name in it). The caller asks
    // before replacing a file.
    virtual QString SaveFileNameFrom(
        QWidget* parent, const QString& filter, const QString& suffix, const QString& proposed)
    {
        Q_UNUSED(proposed);
        return SaveFileName(parent, filter, suffix);
    }
    // A one-line input box: nullopt when the user cancels.
    virtual std::optional<QString> InputBox(
        const QString& caption, const QString& prompt, const QString& value)
        = 0;
};

// The seam in use; the real dialogs unless a test installed its own.
DialogSeam& Dialogs();
// nullptr restores the real dialogs. The caller keeps ownership.
void SetDialogs(DialogSeam* seam);
// The real dialogs whatever seam is installed, for a seam that lets some of them through.
DialogSeam& SystemDialogs();

// The error box for an error that stops a command: the application title as caption,
// the error icon and the error's message.
void ShowError(const QString& message);
// Shows whatever the current exception says; call only inside a catch block.
void ShowCurrentError();

// Runs a command and shows any error it throws in the error box. Qt's event loop must
// never see an exception, so every handler that can fail runs through here.
template<class Command> bool Guarded(Command&& command)
{
    try {
        command();
        return true;
    } catch (...) {
        ShowCurrentError();
        return false;
    }
}

} // namespace memoral
