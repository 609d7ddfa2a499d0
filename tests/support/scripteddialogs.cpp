/*
 * Answers the program's dialogs from queues the test fills, and records what each dialog was
 * given. Message boxes, input boxes and file dialogs each take the front entry of their own queue;
 * an empty queue goes through Unscripted and yields a fallback. ShowModal has no queue and leaves
 * the result to onModal. The object is registered from construction to destruction, and leftover
 * answers are checked at the end.
 */
#include "tests/support/scripteddialogs.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace memoral::test {

ScriptedDialogs::ScriptedDialogs()
{
    SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(nullptr);
    // A test that failed already may have stopped before it reached its questions.
    if (::testing::Test::HasFailure())
        return;
    EXPECT_TRUE(answers.empty()) << answers.size() << " message box answer(s) never used";
    EXPECT_TRUE(fileNames.empty()) << fileNames.size() << " file name(s) never used";
    EXPECT_TRUE(inputs.empty()) << inputs.size() << " input box answer(s) never used";
}

void ScriptedDialogs::Unscripted(const QString& what) const
{
    if (!allowUnscripted)
        ADD_FAILURE() << "unscripted " << what.toStdString();
}

QMessageBox::StandardButton ScriptedDialogs::MessageBox(const QString& text, const QString& caption,
    QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    messages.push_back({ text, caption, icon, buttons, defaultButton });
    // The hook gets a copy, because a message box opened inside it appends to messages and may
    // move the stored entry. Such a nested box is also answered first: with Yes and No queued, it
    // takes Yes and the outer box gets No.
    if (onMessage)
        onMessage(ShownMessage { messages.back() });
    if (answers.empty()) {
        Unscripted(QStringLiteral("message box: ") + text);
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedDialogs::ShowModal(QWidget& window)
{
    modalWindows.push_back(window.objectName());
    // Without onModal the window is not run at all, and the result 0 equals QDialog::Rejected.
    return onModal ? onModal(window) : 0;
}

QString ScriptedDialogs::NextFileName(const QString& filter, const QString& suffix)
{
    ++fileDialogs;
    lastFilter = filter;
    lastSuffix = suffix;
    if (fileNames.empty()) {
        Unscripted(QStringLiteral("file dialog: ") + filter);
        return {};
    }
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString& filter, const QString& suffix)
{
    return NextFileName(filter, suffix);
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString& filter, const QString& suffix)
{
    return NextFileName(filter, suffix);
}

QString ScriptedDialogs::SaveFileNameFrom(
    QWidget*, const QString& filter, const QString& suffix, const QString& proposed)
{
    // The other two file dialogs leave lastProposed alone, so it outlasts them.
    lastProposed = proposed;
    return NextFileName(filter, suffix);
}

std::optional<QString> ScriptedDialogs::InputBox(
    const QString& caption, const QString& prompt, const QString& value)
{
    inputBoxes.push_back({ caption, prompt, value });
    if (inputs.empty()) {
        Unscripted(QStringLiteral("input box: ") + caption);
        return std::nullopt;
    }
    std::optional<QString> answer = inputs.front();
    inputs.pop_front();
    return answer;
}

} // namespace memoral::test
