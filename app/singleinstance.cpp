#include "app/singleinstance.h"

#include "core/system/privatefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace memoral {

namespace {

const QByteArray activationMessage = QByteArrayLiteral("raise\n");

QString RuntimeFolder()
{
    // XDG_RUNTIME_DIR, or a private folder that Qt creates with mode 0700.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // Qt refused both (another user made its folder first, say). The same may be true
        // of this name, so only a real folder of this user is taken.
        return PrivateFolder(QDir::tempPath(), QStringLiteral("memoral-%1").arg(getuid()));
    }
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

// A lock file younger than this may belong to a copy that is writing it this moment.
constexpr qint64 LockWriteTimeMs = 5000;

// Removes a lock file that can name no running copy: a link to nothing, or a file without
// a process in it (empty or garbage, as a crash or a power loss between creating the file
// and writing it leaves) that is older than a copy takes to write its lock. A lock that
// names a process is Qt's to judge; a live copy keeps its lock even when the text is lost,
// since removeStaleLockFile() fails while that copy holds the file locked. True when
// something was removed.
bool RemoveDamagedLock(QLockFile& lock)
{
    const QString path = lock.fileName();
    // Two copies starting at once must not both remove: the second would remove the
    // first one's fresh lock.
    QLockFile removing(path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return !info.exists() && ::unlink(QFile::encodeName(path).constData()) == 0;
    qint64 pid = 0;
    QString host, application;
    if (!info.isFile() || lock.getLockInfo(&pid, &host, &application))
        return false;
    // A time in the future (a clock set back since) is no sign of a copy at work either.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return std::llabs(age) > LockWriteTimeMs && lock.removeStaleLockFile();
}

void AskFirstCopyToComeForward(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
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

QString SingleInstance::LockPathIn(const QString& folder)
{
    return folder.isEmpty() ? folder
                            : QDir(folder).filePath(QStringLiteral("MyHSMutex_English.lock"));
}

QString SingleInstance::SocketPathIn(const QString& folder)
{
    return folder.isEmpty() ? folder : QDir(folder).filePath(QStringLiteral("UnicForm"));
}

QString SingleInstance::LockPath()
{
    return LockPathIn(RuntimeFolder());
}

QString SingleInstance::SocketPath()
{
    return SocketPathIn(RuntimeFolder());
}

bool SingleInstance::Acquire()
{
    // Looked up once: the lock and the socket must share their folder, even where the
    // folder is a new one made for this run.
    folder_ = RuntimeFolder();
    const QString path = LockPathIn(folder_);
    // No private folder can be had at all: run unguarded rather than refuse to start.
    if (path.isEmpty())
        return true;
    lock_ = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale; age alone never does.
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(0);
    if (!locked && lock_->error() == QLockFile::LockFailedError && RemoveDamagedLock(*lock_))
        locked = lock_->tryLock(0);
    if (!locked) {
        if (lock_->error() == QLockFile::LockFailedError) {
            lock_.reset();
            AskFirstCopyToComeForward(SocketPathIn(folder_));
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
    const QString socketPath = SocketPathIn(folder_);
    QLocalServer::removeServer(socketPath);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath))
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
