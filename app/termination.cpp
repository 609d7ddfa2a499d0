/*
 * A handler writes a byte to a socket pair, and a notifier on the other end turns it into
 * TerminationRequested in the event loop, where ordinary Qt code may run. ModalCloser works apart
 * from this: an application-wide event filter spots modal windows as they show and queues their
 * dismissal. Both need a running event loop and an existing QApplication.
 */
#include "app/termination.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace memoral {

namespace {

// Global because a signal handler receives no object pointer, so only one watcher may exist at a
// time.
int signalPipe[2] = { -1, -1 };

extern "C" void OnTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
}

} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent)
    : QObject(parent)
{
    // Non-blocking at both ends: the handler can't hang on a full buffer, and the drain loop below
    // ends once it is empty.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Three signals arriving together leave three bytes but cause one emission.
        while (read(signalPipe[0], buffer, sizeof buffer) > 0) { }
        emit TerminationRequested();
    });
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    struct sigaction action
    {
    };
    // Default actions return before the descriptors close, so the handler can't write to a closed
    // one.
    action.sa_handler = SIG_DFL;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
    delete notifier_;
    for (int& fd : signalPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

ModalCloser::ModalCloser(QObject* parent)
    : QObject(parent)
{
    QApplication::instance()->installEventFilter(this);
    // An already open window sends no new Show event.
    if (QWidget* modal = QApplication::activeModalWidget())
        CloseLater(modal);
}

ModalCloser::~ModalCloser()
{
    QApplication::instance()->removeEventFilter(this);
}

bool ModalCloser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal())
            CloseLater(window);
    }
    return false;
}

void ModalCloser::CloseLater(QWidget* window)
{
    // Closed from the event loop the window runs, once it is fully shown.
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        if (!window)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->reject();
        else
            window->close();
    });
}

} // namespace memoral
