#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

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

// While it exists, every modal window that opens (or is open) is closed at once, as if the
// user had dismissed it. The program uses it when asked to end before its start-up is
// complete, so that no start-up message box holds the end up.
class ModalCloser final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalCloser)

public:
    explicit ModalCloser(QObject* parent = nullptr);
    ~ModalCloser() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void CloseLater(QWidget* window);
};

} // namespace memoral
