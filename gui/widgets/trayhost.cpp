#include "gui/widgets/trayhost.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

namespace memoral {

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

// An XEmbed tray announces itself with a MANAGER message to the root window and goes with
// its window; Qt follows both in its own tray tracker. Each such event is looked at again
// once Qt has handled it, since native filters see an event before Qt does.
class TrayHostWatch::XEvents final : public QAbstractNativeEventFilter
{
public:
    explicit XEvents(TrayHostWatch& watch)
        : watch_(&watch)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // The MANAGER message goes to the root window's structure listeners; the mask is the
        // connection's own, so Qt's events there are kept.
        const auto* x11
            = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, root), nullptr);
        if (!attributes)
            return;
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::free(attributes);
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    ~XEvents() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if ((kind == XCB_CLIENT_MESSAGE || kind == XCB_DESTROY_NOTIFY) && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, watch_, [this] {
                pending_ = false;
                emit watch_->Changed();
            });
        }
        return false;
    }

private:
    QPointer<TrayHostWatch> watch_;
    bool pending_ = false;
};

TrayHostWatch::TrayHostWatch(QObject* parent)
    : QObject(parent)
{
    xEvents_ = new XEvents(*this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(WatcherService, bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::Changed);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayHostWatch::Changed);
    }
}

TrayHostWatch::~TrayHostWatch()
{
    delete xEvents_;
}

bool TrayHostWatch::StatusNotifierWatcherRegistered()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(WatcherService);
}

bool TrayHostWatch::Present(bool statusNotifier)
{
    // Qt's own answer keeps what it found first for a StatusNotifier host; the bus says
    // whether the watcher is still there. For XEmbed Qt's tracker follows the selection.
    return statusNotifier ? StatusNotifierWatcherRegistered()
                          : QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace memoral
