// The notification-area icon and the window states it stands for.
#include "gui/catalogue/tray.h"

#include "core/system/cp1251.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/imagelists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindow>

namespace memoral {

Tray::Tray(const Controls& controls)
    : trayAvailable_([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
    , c_(controls)
{
    icon_ = new QSystemTrayIcon(ApplicationIcon(), this);
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    ShowQuizState(QuizState::Stopped, FromCp1251(QuizStateWords(QuizState::Stopped, {}, {})));
    singleClickActivates_ = SingleClickActivates();
    // A StatusNotifier host shows the menu itself; elsewhere the right button opens it here.
    if (singleClickActivates_)
        icon_->setContextMenu(c_.PopupMenu3);
    // The icon is the tray's own: its activation reasons become the icon's mouse actions here.
    connect(icon_, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

Tray::~Tray() = default;

QString Tray::Tip(const QString& title)
{
    return title.left(63);
}

QString Tray::Tip(const QString& title, const QString& words)
{
    return Tip(title) + QStringLiteral("\nОпрос ") + words;
}

void Tray::ShowQuizState(QuizState state, const QString& words)
{
    icon_->setIcon(state == QuizState::Stopped ? StoppedTrayIcon()
            : HeldBack(state)                  ? HeldTrayIcon()
                                               : ApplicationIcon());
    icon_->setToolTip(Tip(QCoreApplication::applicationName(), words));
    if (c_.snoozeMenu)
        c_.snoozeMenu->menuAction()->setEnabled(state != QuizState::Stopped);
    if (c_.resumeAction)
        c_.resumeAction->setVisible(state == QuizState::Snoozed);
}

bool Tray::SingleClickActivates()
{
    // Qt talks to a StatusNotifier host when the session bus has its watcher.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void Tray::SetQuizWindow(TForm3* window)
{
    quizWindow_ = window;
    quizWindow_->installEventFilter(this);
}

bool Tray::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window becomes modal; the icon is let through once
    // it is.
    if (watched == quizWindow_ && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(this, &Tray::LetClicksThroughQuizWindow, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void Tray::LetClicksThroughQuizWindow()
{
    // On an XEmbed tray Qt draws the icon in a top-level window of its own, known only by
    // its object name, and an application-modal window blocks every window but itself and
    // its transient children: the icon's clicks were dropped while a question was up. As
    // a transient child of the quiz window the icon escapes that window's modality alone;
    // the catalogue window and the others stay blocked. Setting the transient parent makes
    // Qt look again at whether the icon is blocked, which a modal dialog shown before the
    // question has decided already. A StatusNotifier host reaches the icon through D-Bus,
    // which no modal window blocks.
    QWindow* quiz = quizWindow_ ? quizWindow_->windowHandle() : nullptr;
    if (!quiz)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("QSystemTrayIconSys") && window->windowHandle())
            window->windowHandle()->setTransientParent(quiz);
    }
}

void Tray::AddTrayIcon()
{
    icon_->show();
    LetClicksThroughQuizWindow();
}

void Tray::RemoveTrayIcon()
{
    icon_->hide();
}

bool Tray::IconShown() const
{
    return icon_->isVisible();
}

void Tray::MinimiseToTray()
{
    // Without a tray on the desktop a hidden window could never be brought back, so it
    // goes to the taskbar instead.
    HideWindow();
    if (!minimisedToTaskbar_)
        AddTrayIcon();
}

void Tray::HideWindow()
{
    if (!trayAvailable_()) {
        minimisedToTaskbar_ = true;
        c_.Form1->showMinimized();
        return;
    }
    c_.Form1->hide();
}

void Tray::RestoreFromTray()
{
    if (minimisedToTaskbar_) {
        minimisedToTaskbar_ = false;
        c_.Form1->showNormal();
    } else {
        c_.Form1->show();
    }
    c_.Form1->raise();
    c_.Form1->activateWindow();
    RemoveTrayIcon();
}

void Tray::CenterQuizWindow()
{
    if (quizWindow_)
        quizWindow_->CenterOnScreen();
}

void Tray::DoubleClick()
{
    if (Showing())
        CenterQuizWindow();
    else
        RestoreFromTray();
}

void Tray::RightButtonUp()
{
    if (Showing()) {
        CenterQuizWindow();
        return;
    }
    c_.PopupMenu3->popup(QCursor::pos());
}

void Tray::Activated(int reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        DoubleClick();
        break;
    case QSystemTrayIcon::Trigger:
        // A single click means nothing, unless the host can send nothing else.
        if (singleClickActivates_)
            DoubleClick();
        break;
    case QSystemTrayIcon::Context:
        if (singleClickActivates_) {
            // The host opens the menu by itself; during a showing the menu's actions
            // only re-centre the quiz window.
            if (Showing())
                CenterQuizWindow();
        } else {
            RightButtonUp();
        }
        break;
    default:
        break;
    }
}

void Tray::N28Click()
{
    if (Showing()) {
        CenterQuizWindow();
        return;
    }
    RestoreFromTray();
}

void Tray::N31Click()
{
    if (Showing()) {
        CenterQuizWindow();
        return;
    }
    Exit();
}

void Tray::Exit()
{
    RemoveTrayIcon();
    // A close that failed to save keeps the program running: a window left in the tray
    // without its icon could never be reached again, so it comes back with the message.
    if (!c_.Form1->close() && (!c_.Form1->isVisible() || c_.Form1->isMinimized()))
        RestoreFromTray();
}

} // namespace memoral
