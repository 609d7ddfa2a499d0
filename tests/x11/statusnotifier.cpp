/*
 * Plays the StatusNotifier watcher of a desktop panel on a given bus, from a thread with its own
 * event loop. The constructor starts that thread and blocks until it has tried to export the
 * object and claim the name, so Ready() has its final answer from then on. Registrations arrive on
 * the watcher's side and are read by the test through Items(), with one mutex guarding the shared
 * list. Clicks travel the other way, as method calls sent over the same named connection.
 */
#include "tests/x11/statusnotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QThread>

namespace memoral::test::x11 {

namespace {

// Click() finds the connection again by this name, which is process-wide, so two watchers alive at
// once would share it.
const QString WatcherConnection = QStringLiteral("memoral-fake-statusnotifier-watcher");

// Not owned: whoever sets it must reset it before the watcher is destroyed.
FakeStatusNotifierWatcher* current = nullptr;

// The watcher's face on the bus, as a panel's watcher shows it.
class WatcherService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)

public:
    // Both references point into the WatcherThread, which has to outlive this object; run()
    // ensures that by keeping the service on its stack.
    WatcherService(QMutex& lock, QStringList& items)
        : lock_(lock)
        , items_(items)
    {
    }

    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList RegisteredStatusNotifierItems() const
    {
        const QMutexLocker locked(&lock_);
        return items_;
    }

public Q_SLOTS:
    // Qt fills in the trailing QDBusMessage itself; it is not part of the D-Bus signature, so
    // callers pass a single string.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        // An item names its service, or only its object path on the caller's connection.
        const QString item = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        {
            // The inner scope releases the lock before the signal goes out. An item that registers
            // twice is listed twice.
            const QMutexLocker locked(&lock_);
            items_.append(item);
        }
        Q_EMIT StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) { }

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QMutex& lock_;
    QStringList& items_;
};

} // namespace

class WatcherThread final : public QThread
{
public:
    explicit WatcherThread(const QString& address)
        : address_(address)
    {
    }

    QMutex lock;
    QStringList items;
    // Written before started is released and read after it is acquired; that order makes it
    // readable without the lock.
    bool ready = false;
    QSemaphore started;

protected:
    void run() override
    {
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address_, WatcherConnection);
            // Created inside run() so that the object belongs to this thread and its slots run in
            // this thread's event loop.
            WatcherService service(lock, items);
            // The steps stop at the first failure, and the name is claimed last: whoever sees the
            // name on the bus finds the object already there.
            ready = bus.isConnected()
                && bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &service,
                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                        | QDBusConnection::ExportAllProperties)
                && bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
            // Released on failure too, or the constructor would block forever.
            started.release();
            if (ready)
                exec();
            bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        }
        // Done after the inner scope, when the local connection handle and the service are gone.
        QDBusConnection::disconnectFromBus(WatcherConnection);
    }

private:
    QString address_;
};

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(const QString& busAddress)
    : thread_(std::make_unique<WatcherThread>(busAddress))
{
    thread_->start();
    thread_->started.acquire();
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    // quit() ends exec(); if setting up failed, run() never entered it and finishes by itself. The
    // wait keeps the lock and the list alive until the thread is done with them.
    thread_->quit();
    thread_->wait();
}

bool FakeStatusNotifierWatcher::Ready() const
{
    return thread_->ready;
}

QStringList FakeStatusNotifierWatcher::Items() const
{
    const QMutexLocker locked(&thread_->lock);
    return thread_->items;
}

void FakeStatusNotifierWatcher::Click(const QString& item, const QString& method, int x, int y)
{
    QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.kde.StatusNotifierItem"), method);
    call << x << y;
    // send() does not wait for a reply. The item lives in the program under test, whose event loop
    // has to run before the call has an effect.
    QDBusConnection(WatcherConnection).send(call);
}

FakeStatusNotifierWatcher* Watcher()
{
    return current;
}

void SetWatcher(FakeStatusNotifierWatcher* watcher)
{
    current = watcher;
}

} // namespace memoral::test::x11

#include "statusnotifier.moc"
