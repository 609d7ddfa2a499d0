/*
 * A filter on the application object sees events before their receivers do and applies both rules
 * from there. A key press is settled at once: if it falls to a focused button, the filter consumes
 * it. A minimised modal window is only noted, and a queued call restores it once control is back
 * in the event loop.
 */
#include "gui/widgets/windowrules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace memoral {

namespace {

class WindowRules final : public QObject
{
public:
    explicit WindowRules(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("WindowRules"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return EnterPressesButton(watched, static_cast<QKeyEvent&>(*event));
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType())
            BringBackMinimisedModal(static_cast<QWidget&>(*watched));
        return false;
    }

private:
    static bool EnterPressesButton(QObject* watched, QKeyEvent& key)
    {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter still
        // leaves ShiftModifier and is passed on.
        if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)
            || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        // A held key presses the button once, as Space does.
        if (!key.isAutoRepeat())
            button->click();
        // A repeat is consumed too: passed on, it could reach the dialog and press its default
        // button.
        return true;
    }

    static void BringBackMinimisedModal(QWidget& window)
    {
        if (!window.isWindow() || !window.isModal() || !window.isVisible() || !window.isMinimized())
            return;
        // After the window system has finished minimising, not in the middle of it.
        QMetaObject::invokeMethod(
            &window,
            [shown = QPointer<QWidget>(&window)] {
                if (!shown || !shown->isVisible() || !shown->isMinimized())
                    return;
                // Clears the minimised bit alone, so a maximised window comes back maximised.
                shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
                shown->raise();
                shown->activateWindow();
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void InstallWindowRules(QApplication& application)
{
    // The filter is the application's child, so its object name finds it and a second call adds
    // nothing.
    if (application.findChild<QObject*>(QStringLiteral("WindowRules"), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WindowRules(&application));
}

} // namespace memoral
