#include "app/singleinstance.h"

#include "tests/support/environment.h"
#include "tests/support/files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace memoral {
namespace {

// Each test gets its own runtime folder, as another user would.
class SingleInstanceGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(
            runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.Set("XDG_RUNTIME_DIR", runtime.path());
    }

    QTemporaryDir runtime;
    test::ScopedEnvironment environment;
};

TEST_F(SingleInstanceGuard, SecondCopyIsRefusedAndAsksTheFirstToComeForward)
{
    SingleInstance first;
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(SingleInstance::LockPath().startsWith(runtime.path()));
    QSignalSpy activations(&first, &SingleInstance::ActivationRequested);

    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
    QElapsedTimer waited;
    waited.start();
    while (activations.isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations.size(), 1);
}

TEST_F(SingleInstanceGuard, GuardIsFreeAgainWhenTheFirstCopyEnds)
{
    {
        SingleInstance first;
        ASSERT_TRUE(first.Acquire());
    }
    SingleInstance next;
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstanceGuard, LockLeftByADeadCopyDoesNotBlockTheNextStart)
{
    // A lock file naming a process that no longer exists, as a crash leaves it.
    QFile stale(SingleInstance::LockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nmemoral\n\n");
    stale.close();
    QFile socketLeft(SingleInstance::SocketPath());
    ASSERT_TRUE(socketLeft.open(QIODevice::WriteOnly));
    socketLeft.close();

    SingleInstance next;
    EXPECT_TRUE(next.Acquire());
}

// What a crash or a power loss between creating the lock file and writing it leaves.
enum class Left
{
    EmptyFile,
    Garbage,
    LinkToNothing,
};

struct DamagedLock
{
    const char* name;
    Left left;
    int ageSeconds; // of the lock file
    bool takenOver;
};

class DamagedLockFile : public SingleInstanceGuard,
                        public ::testing::WithParamInterface<DamagedLock>
{
};

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void SetAge(const QString& path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

TEST_P(DamagedLockFile, IsRemovedOnlyWhenItNamesNoCopyAndIsNotBeingWritten)
{
    const DamagedLock& damaged = GetParam();
    const QString path = SingleInstance::LockPath();
    if (damaged.left == Left::LinkToNothing) {
        ASSERT_TRUE(QFile::link(runtime.filePath(QStringLiteral("gone")), path));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (damaged.left == Left::Garbage)
            file.write("\x01\x02 not a lock\n\n");
        file.close();
        SetAge(path, damaged.ageSeconds);
    }
    const QByteArray before = Contents(path);

    SingleInstance next;
    EXPECT_EQ(next.Acquire(), damaged.takenOver);
    if (damaged.takenOver) {
        // A lock of this copy now, which keeps the next copy out.
        const QFileInfo lock(path);
        EXPECT_FALSE(lock.isSymLink());
        EXPECT_TRUE(lock.isFile());
        EXPECT_TRUE(Contents(path).startsWith(
            QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        SingleInstance later;
        EXPECT_FALSE(later.Acquire());
    } else {
        // A copy may be writing its lock this very moment: it is left alone.
        EXPECT_EQ(Contents(path), before);
    }
}

const DamagedLock DamagedLocks[] = {
    { "EmptyAndOld", Left::EmptyFile, 60, true },
    { "GarbageAndOld", Left::Garbage, 60, true },
    { "GarbageFromTheFuture", Left::Garbage, -3600, true },
    { "LinkToNothing", Left::LinkToNothing, 0, true },
    { "EmptyAndNew", Left::EmptyFile, 0, false },
    { "GarbageAndNew", Left::Garbage, 1, false },
};

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedLockFile, ::testing::ValuesIn(DamagedLocks),
    [](const auto& info) { return std::string(info.param.name); });

// A copy that holds its lock may be busy loading a large catalogue and not answer yet:
// however old its lock, and whatever the file holds, it is never taken over.
TEST_F(SingleInstanceGuard, ALockHeldByALiveCopyIsNeverTakenOver)
{
    const QString path = SingleInstance::LockPath();
    QLockFile held(path);
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    SetAge(path, 3600);
    const QByteArray written = Contents(path);
    {
        SingleInstance next;
        EXPECT_FALSE(next.Acquire());
    }
    EXPECT_EQ(Contents(path), written);

    // Even a lock whose text was lost is still held by its copy.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    SetAge(path, 3600);
    {
        SingleInstance next;
        EXPECT_FALSE(next.Acquire());
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(Contents(path), QByteArray());
    EXPECT_TRUE(held.isLocked());
}

// Qt refuses its runtime folder (here: its name is taken by a file) and another user got
// to the fallback's name first, or into it while it was open to all, with a lock inside
// that would keep this user's program from ever starting. The guard goes to a private
// folder of this user instead, where it still keeps out a second copy.
TEST(SingleInstanceFallback, AFolderThatIsNotThisUsersOwnIsNotUsed)
{
    enum class Obstacle
    {
        LinkToAnotherFolder, // needs no privileges
        OwnFolderOpenToAll, // needs no privileges
        OtherUsersFolder, // needs root to make
    };
    std::vector<Obstacle> obstacles { Obstacle::LinkToAnotherFolder, Obstacle::OwnFolderOpenToAll };
    if (geteuid() == 0)
        obstacles.push_back(Obstacle::OtherUsersFolder);
    for (const Obstacle obstacle : obstacles) {
        SCOPED_TRACE(obstacle == Obstacle::OtherUsersFolder ? "other user's folder"
                : obstacle == Obstacle::OwnFolderOpenToAll  ? "own folder open to all"
                                                            : "link");
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        test::ScopedEnvironment environment;
        // Qt tries XDG_RUNTIME_DIR, then $TMPDIR/runtime-<user>: files in both places.
        const passwd* account = getpwuid(geteuid());
        const QStringList refused { QStringLiteral("runtime"),
            QStringLiteral("runtime-%1").arg(geteuid()),
            QStringLiteral("runtime-%1")
                .arg(QString::fromLocal8Bit(account ? account->pw_name : "")) };
        for (const QString& name : refused) {
            QFile file(temp.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        environment.Set("XDG_RUNTIME_DIR", temp.filePath(refused[0]));
        environment.Set("TMPDIR", temp.path());
        environment.Set("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")));

        const QString fallback = temp.filePath(QStringLiteral("memoral-%1").arg(getuid()));
        QString planted = fallback;
        if (obstacle == Obstacle::LinkToAnotherFolder) {
            planted = temp.filePath(QStringLiteral("theirs"));
            ASSERT_TRUE(QDir().mkdir(planted));
            ASSERT_TRUE(QFile::link(planted, fallback));
        } else {
            ASSERT_TRUE(QDir().mkdir(planted));
        }
        QLockFile theirLock(planted + QStringLiteral("/MyHSMutex_English.lock"));
        theirLock.setStaleLockTime(0);
        ASSERT_TRUE(theirLock.tryLock(0));
        ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
        if (obstacle == Obstacle::OtherUsersFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        }

        const QString lock = SingleInstance::LockPath();
        const QString folder = QFileInfo(lock).path();
        EXPECT_NE(folder.toStdString(), fallback.toStdString());
        EXPECT_FALSE(lock.startsWith(planted + QLatin1Char('/'))) << lock.toStdString();
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(QFileInfo(SingleInstance::SocketPath()).path(), folder);
        {
            SingleInstance first;
            EXPECT_TRUE(first.Acquire());
            SingleInstance second;
            EXPECT_FALSE(second.Acquire());
        }
        // Their folder is left as it was.
        EXPECT_TRUE(theirLock.isLocked());
        EXPECT_EQ(QFileInfo(planted).permissions() & QFile::WriteOther, QFile::WriteOther);
    }
}

// Another user took every name of the fallback in the temporary folder. The guard goes to
// the last resort in the user's cache, which no one else can make, so a second copy finds
// it there and is refused; it stays there after the other user let go of a name.
TEST(SingleInstanceFallback, WithEveryNameTakenTheGuardMeetsTheNextCopyInTheCache)
{
    for (const bool sessionFolderSet : { false, true }) {
        SCOPED_TRACE(sessionFolderSet ? "XDG_RUNTIME_DIR unfit" : "XDG_RUNTIME_DIR unset");
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        test::ScopedEnvironment environment;
        QStringList taken;
        for (int i = 0; i <= 9; ++i) {
            taken.append(i == 0 ? QStringLiteral("memoral-%1").arg(getuid())
                                : QStringLiteral("memoral-%1.%2").arg(getuid()).arg(i));
        }
        for (const QString& name : taken) {
            // As root the names are really another user's folders, open to all.
            if (geteuid() == 0) {
                const QByteArray path = QFile::encodeName(temp.filePath(name));
                ASSERT_EQ(::mkdir(path.constData(), 0777), 0);
                ASSERT_EQ(::chmod(path.constData(), 0777), 0);
                ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
            } else {
                test::WriteBytes(temp.filePath(name), "taken");
            }
        }
        if (sessionFolderSet)
            environment.Set("XDG_RUNTIME_DIR", temp.filePath(taken[0]));
        else
            environment.Unset("XDG_RUNTIME_DIR");
        environment.Set("TMPDIR", temp.path());
        environment.Set("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")));
        const QString cache = temp.filePath(QStringLiteral("cache/memoral/runtime"));
        EXPECT_EQ(SingleInstance::LockPath().toStdString(),
            (cache + QStringLiteral("/MyHSMutex_English.lock")).toStdString());
        EXPECT_EQ(QFileInfo(SingleInstance::SocketPath()).path(), cache);
        {
            SingleInstance first;
            ASSERT_TRUE(first.Acquire());
            SingleInstance second;
            EXPECT_FALSE(second.Acquire());
            EXPECT_EQ(second.Refusal(), QString());
            // The other user lets go of a name: the next copy still meets the first.
            ASSERT_TRUE(geteuid() == 0 ? QDir(temp.filePath(taken[3])).removeRecursively()
                                       : QFile::remove(temp.filePath(taken[3])));
            SingleInstance third;
            EXPECT_FALSE(third.Acquire());
            EXPECT_FALSE(QFileInfo::exists(temp.filePath(taken[3])));
        }
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(cache).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
    }
}

// ---- What else may be at the lock's name ------------------------------------------------

enum class AtLock
{
    NamedPipe,
    EmptyFolder,
    LinkToAFile,
    OtherHostsLockLeftOver, // the host's name changed after a crash
    OtherHostsLockHeld, // a copy on another host that shares the folder
    OtherHostsLockJustWritten,
    FolderWithFiles,
};

struct LockCase
{
    const char* name;
    AtLock at;
    const char* refusal; // nullptr: the guard is taken; else a part of what the user is told
};

class SomethingAtTheLocksName : public SingleInstanceGuard,
                                public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(SomethingAtTheLocksName, IsClearedOrTold)
{
    const LockCase& c = GetParam();
    const QString path = SingleInstance::LockPath();
    const QByteArray native = QFile::encodeName(path);
    int held = -1;
    switch (c.at) {
    case AtLock::NamedPipe:
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        break;
    case AtLock::EmptyFolder:
        ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
        break;
    case AtLock::FolderWithFiles:
        ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
        test::WriteBytes(path + QStringLiteral("/kept"), "kept");
        break;
    case AtLock::LinkToAFile:
        test::WriteBytes(runtime.filePath(QStringLiteral("target")), "kept");
        ASSERT_TRUE(QFile::link(runtime.filePath(QStringLiteral("target")), path));
        break;
    case AtLock::OtherHostsLockLeftOver:
    case AtLock::OtherHostsLockHeld:
    case AtLock::OtherHostsLockJustWritten:
        test::WriteBytes(path,
            QByteArray::number(QCoreApplication::applicationPid())
                + "\nmemoral\nsomewhere-else.example\n");
        if (c.at != AtLock::OtherHostsLockJustWritten)
            SetAge(path, 60);
        if (c.at == AtLock::OtherHostsLockHeld) {
            // As Qt's lock holds it, on the other host's side of a shared file system.
            held = ::open(native.constData(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        break;
    }

    // A named pipe must not block the guard; should it, the test fails instead of hanging.
    const bool returned = test::RunsWithoutBlockingOn(
        c.at == AtLock::NamedPipe ? path : runtime.filePath(QStringLiteral("no-pipe")), [&] {
            SingleInstance guard;
            const bool acquired = guard.Acquire();
            if (c.refusal == nullptr) {
                EXPECT_TRUE(acquired) << guard.Refusal().toStdString();
                const QFileInfo lock(path);
                EXPECT_TRUE(lock.isFile() && !lock.isSymLink());
                EXPECT_TRUE(test::ReadBytes(path).startsWith(
                    QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
                SingleInstance later;
                EXPECT_FALSE(later.Acquire());
                EXPECT_EQ(later.Refusal(), QString());
            } else {
                EXPECT_FALSE(acquired);
                EXPECT_NE(guard.Refusal().indexOf(QString::fromUtf8(c.refusal)), -1)
                    << guard.Refusal().toStdString();
                EXPECT_NE(guard.Refusal().indexOf(path), -1) << guard.Refusal().toStdString();
            }
        });
    EXPECT_TRUE(returned) << "the guard waited on the pipe";
    if (held >= 0)
        ::close(held);
    if (c.at == AtLock::LinkToAFile) {
        EXPECT_EQ(test::ReadBytes(runtime.filePath(QStringLiteral("target"))), QByteArray("kept"));
    }
    if (c.at == AtLock::FolderWithFiles) {
        EXPECT_EQ(test::ReadBytes(path + QStringLiteral("/kept")), QByteArray("kept"));
    }
}

const LockCase LockCases[] = {
    { "NamedPipe", AtLock::NamedPipe, nullptr },
    { "EmptyFolder", AtLock::EmptyFolder, nullptr },
    { "LinkToAFile", AtLock::LinkToAFile, nullptr },
    { "OtherHostsLockLeftOver", AtLock::OtherHostsLockLeftOver, nullptr },
    { "OtherHostsLockHeld", AtLock::OtherHostsLockHeld,
        "Программа уже запущена на компьютере «somewhere-else.example»" },
    { "OtherHostsLockJustWritten", AtLock::OtherHostsLockJustWritten,
        "Программа уже запущена на компьютере «somewhere-else.example»" },
    { "FolderWithFiles", AtLock::FolderWithFiles, "находится папка, и в ней есть файлы" },
};

INSTANTIATE_TEST_SUITE_P(Kinds, SomethingAtTheLocksName, ::testing::ValuesIn(LockCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral
