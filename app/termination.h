#pragma once

#include <QObject>

class QSocketNotifier;

namespace memoral {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the user-interface thread, so that the
// program ends with the same steps as a close by the user and loses nothing.
class TerminationWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationWatcher)

public:
    explicit TerminationWatcher(QObject* parent = nullptr);
    ~TerminationWatcher() override;

signals:
    void TerminationRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace memoral
