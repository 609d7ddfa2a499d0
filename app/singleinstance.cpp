#include "app/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace memoral {

namespace {

const QByteArray activationMessage = QByteArrayLiteral("raise\n");

QString RuntimeFolder()
{
    // XDG_RUNTIME_DIR, or a private folder that Qt creates with mode 0700.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/memoral-") + QString::number(getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

bool PeerIsThisUser(QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

void AskFirstCopyToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::SocketPath());
    // The first copy may still be starting and not listen yet: then nothing happens.
    if (!socket.waitForConnected(500))
        return;
    socket.write(activationMessage);
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

QString SingleInstance::LockPath()
{
    return QDir(RuntimeFolder()).filePath(QStringLiteral("MyHSMutex_English.lock"));
}

QString SingleInstance::SocketPath()
{
    return QDir(RuntimeFolder()).filePath(QStringLiteral("UnicForm"));
}

bool SingleInstance::Acquire()
{
    lock_ = std::make_unique<QLockFile>(LockPath());
    // Only a dead owner makes the lock stale; age alone never does.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            lock_.reset();
            AskFirstCopyToComeForward();
            return false;
        }
        // The lock cannot be made at all (no writable runtime folder): run unguarded
        // rather than refuse to start.
        lock_.reset();
        return true;
    }
    AcceptConnections();
    return true;
}

void SingleInstance::AcceptConnections()
{
    // We hold the lock, so a socket file left behind belongs to a dead copy.
    QLocalServer::removeServer(SocketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(SocketPath()))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                const QByteArray data = socket->readAll();
                if (data.startsWith(activationMessage.trimmed()))
                    emit ActivationRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

} // namespace memoral
