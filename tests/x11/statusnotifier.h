#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace memoral::test::x11 {

class WatcherThread;

// A StatusNotifier host as a desktop panel is one: the watcher service on the session bus,
// which the program's tray icon registers with, and the clicks a panel sends to the item.
// It runs in a thread of its own, so it answers while the test's thread waits for a reply
// or runs a modal loop.
class FakeStatusNotifierWatcher
{
public:
    explicit FakeStatusNotifierWatcher(const QString& busAddress);
    ~FakeStatusNotifierWatcher();

    // Whether the watcher holds its name on the bus.
    bool Ready() const;
    // The services of the items registered so far.
    QStringList Items() const;

    // What a panel sends to the item: a left click (Activate), a right click
    // (ContextMenu), a middle click (SecondaryActivate), at a point of the screen. The
    // call goes out at once; its effect comes through the program's event loop.
    void Click(const QString& item, const QString& method, int x, int y);

private:
    std::unique_ptr<WatcherThread> thread_;
};

// The watcher of this test process, when its tray host is a StatusNotifier host.
FakeStatusNotifierWatcher* Watcher();
void SetWatcher(FakeStatusNotifierWatcher* watcher);

} // namespace memoral::test::x11
