#pragma once

#include <QObject>

namespace memoral {

// Tells when the desktop's notification area comes or goes: an XEmbed tray taking or
// letting go of the screen's tray selection (seen in the X events the application reads),
// or a StatusNotifier watcher appearing on or leaving the session bus. A panel started
// after the program (autostart entries start beside it) or restarted is noticed at once.
class TrayHostWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayHostWatch)

public:
    explicit TrayHostWatch(QObject* parent = nullptr);
    ~TrayHostWatch() override;

    // Whether the host of the kind Qt talks to is there now: Qt settles on a StatusNotifier
    // icon or an XEmbed one when the first icon is made, so only that kind counts.
    static bool Present(bool statusNotifier);
    // Whether the session bus has a StatusNotifier watcher now.
    static bool StatusNotifierWatcherRegistered();
signals:
    // A host may have come or gone; the caller looks again.
    void Changed();

private:
    class XEvents;
    XEvents* xEvents_ = nullptr;
};

} // namespace memoral
