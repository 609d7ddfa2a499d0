// The notification-area icon and the window states it stands for.
#include "gui/catalogue/tray.h"

#include "core/system/cp1251.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/trayhost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QWindow>

namespace memoral {

Tray::Tray(const Controls& controls)
    : c_(controls)
{
    icon_ = new QSystemTrayIcon(ApplicationIcon(), this);
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    // Qt settles on the kind of icon as it makes the first one.
    statusNotifier_ = StatusNotifierHost();
    trayAvailable_ = [this] { return TrayHostWatch::Present(statusNotifier_); };
    hostWatch_ = new TrayHostWatch(this);
    connect(hostWatch_, &TrayHostWatch::Changed, this, &Tray::HostChanged);
    ShowQuizState(QuizState::Stopped, FromCp1251(QuizStateWords(QuizState::Stopped, {}, {})));
    // A StatusNotifier host shows the menu itself; elsewhere the right button opens it here.
    if (statusNotifier_)
        icon_->setContextMenu(c_.PopupMenu3);
    // A host that opens the menu by itself during a showing: the question is re-centred,
    // as a right click on the icon does.
    connect(c_.PopupMenu3, &QMenu::aboutToShow, this, [this] {
        if (Showing())
            CenterQuizWindow();
    });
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
    quizStopped_ = state == QuizState::Stopped;
    EnableMenu();
    if (c_.resumeAction)
        c_.resumeAction->setVisible(state == QuizState::Snoozed);
}

bool Tray::StatusNotifierHost()
{
    // Qt talks to a StatusNotifier host when the session bus has its watcher.
    return TrayHostWatch::StatusNotifierWatcherRegistered();
}

void Tray::SetQuizShowing(bool showing)
{
    quizShowing_ = showing;
    firstClick_.invalidate();
    EnableMenu();
}

void Tray::EnableMenu()
{
    for (QAction* item : c_.PopupMenu3->actions()) {
        if (item->isSeparator())
            continue;
        const bool snooze = c_.snoozeMenu && item == c_.snoozeMenu->menuAction();
        item->setEnabled(!quizShowing_ && !(snooze && quizStopped_));
    }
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
    if (!trayAvailable_()) {
        ToTaskbar();
        return;
    }
    minimisedToTaskbar_ = false;
    c_.Form1->hide();
    AddTrayIcon();
}

void Tray::HideWindow()
{
    // The icon is there already, unless the tray came or went since.
    MinimiseToTray();
}

void Tray::ToTaskbar()
{
    // Without a tray on the desktop a hidden window could never be brought back, so it
    // goes to the taskbar instead, until a tray comes.
    minimisedToTaskbar_ = true;
    RemoveTrayIcon();
    c_.Form1->showMinimized();
}

void Tray::HostChanged()
{
    if (trayAvailable_()) {
        if (!minimisedToTaskbar_)
            return;
        // The window was meant for the tray all along. (Whether the user has brought it
        // back from the taskbar meanwhile cannot be told: a window first shown minimised
        // is brought up by Qt and the window manager themselves.)
        minimisedToTaskbar_ = false;
        c_.Form1->hide();
        AddTrayIcon();
    } else if (IconShown() && !c_.Form1->isVisible()) {
        ToTaskbar();
    }
}

void Tray::RestoreFromTray()
{
    minimisedToTaskbar_ = false;
    c_.Form1->setWindowState(c_.Form1->windowState() & ~Qt::WindowMinimized);
    c_.Form1->show();
    c_.Form1->raise();
    c_.Form1->activateWindow();
    RemoveTrayIcon();
}

void Tray::ComeForward()
{
    // A window in the tray stays there: nothing becomes visible.
    if (!c_.Form1->isVisible())
        return;
    RestoreFromTray();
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
        // A single click means nothing; a StatusNotifier host reports a double click as
        // two clicks.
        if (statusNotifier_)
            HostClick();
        break;
    case QSystemTrayIcon::Context:
        if (statusNotifier_) {
            // A host that sends the right click instead of opening the menu itself.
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

void Tray::HostClick()
{
    // The icon stays until the pair is complete, so the second click of a double click
    // lands on it, not on whatever the panel would slide into its place.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (firstClick_.isValid() && !firstClick_.hasExpired(interval)) {
        firstClick_.invalidate();
        DoubleClick();
        return;
    }
    firstClick_.start();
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
