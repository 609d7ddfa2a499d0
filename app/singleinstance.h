#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace memoral {

// One running copy per user: a lock named after "MyHSMutex_English" and a local socket
// named after "UnicForm", both in the user's own runtime folder (mode 0700), so two users
// on one machine each get their own copy. A lock left by a crashed copy is taken over, and
// so is a damaged one that names no copy; a live copy's lock never is.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    SingleInstance();
    ~SingleInstance() override;

    // True when this copy is the first: it then holds the guard until it ends and
    // listens for later copies. False when another copy runs; that copy has been asked
    // to come forward.
    bool Acquire();

    // Empty when the user has no private folder for them.
    static QString LockPath();
    static QString SocketPath();

signals:
    // A later copy of the same user asked this one to come forward.
    void ActivationRequested();

private:
    static QString LockPathIn(const QString& folder);
    static QString SocketPathIn(const QString& folder);
    void AcceptConnections();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace memoral
