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
// so is a damaged one that names no copy, one that names another host and no process holds,
// and whatever else is at its name (a link, a named pipe, an empty folder); a live copy's
// lock never is. What stands in the way for good is told (Refusal), never passed over.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    SingleInstance();
    ~SingleInstance() override;

    // True when this copy is the first: it then holds the guard until it ends and
    // listens for later copies. False when another copy runs; that copy has been asked
    // to come forward. False with a Refusal when the guard cannot be had and the user must
    // hear why (a folder at the lock's name, a copy running on another host).
    bool Acquire();
    // Why the last Acquire() refused to start, in Russian; empty for a second copy.
    const QString& Refusal() const { return refusal_; }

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
    QString refusal_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace memoral
