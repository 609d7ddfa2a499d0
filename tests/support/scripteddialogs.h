#pragma once

#include "gui/widgets/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace memoral::test {

struct AskedInput
{
    QString caption;
    QString prompt;
    QString value;
};

struct ShownMessage
{
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers every modal question from a script and records what was shown. Installed for
// its lifetime. A message box, an input box or a file dialog that the script does not
// answer fails the test, unless the test allows it; an answer still unused when the
// script ends fails it too, so a test says every question it expects.
class ScriptedDialogs final : public DialogSeam
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Next answers of message boxes.
    std::deque<QMessageBox::StandardButton> answers;
    // Next answers of file dialogs; an empty name means "cancelled".
    std::deque<QString> fileNames;
    // Next answers of input boxes; nullopt means "cancelled".
    std::deque<std::optional<QString>> inputs;
    // Questions the script does not answer are allowed: a message box gets its default
    // button, an input box and a file dialog are cancelled.
    bool allowUnscripted = false;
    // Runs when a message box is shown, before it is answered: what else happens while the
    // box is up (a quiz question popping up over it, say).
    std::function<void(const ShownMessage&)> onMessage;
    // Runs instead of a modal window; returns its result code.
    std::function<int(QWidget&)> onModal;

    std::vector<ShownMessage> messages;
    std::vector<AskedInput> inputBoxes;
    QStringList modalWindows; // object names
    int fileDialogs = 0;

    QMessageBox::StandardButton MessageBox(const QString& text, const QString& caption,
        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    int ShowModal(QWidget& window) override;
    QString OpenFileName(QWidget* parent, const QString& filter, const QString& suffix) override;
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) override;
    QString SaveFileNameFrom(QWidget* parent, const QString& filter, const QString& suffix,
        const QString& proposed) override;
    std::optional<QString> InputBox(
        const QString& caption, const QString& prompt, const QString& value) override;

    QString lastFilter;
    QString lastSuffix;
    // Where the last save dialog that proposed a name started.
    QString lastProposed;

private:
    QString NextFileName(const QString& filter, const QString& suffix);
    void Unscripted(const QString& what) const;
};

} // namespace memoral::test
