#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace memoral {
namespace {

// Each test gets its own runtime folder, as another user would.
class SingleInstanceGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        saved = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(
            runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved); }

    QTemporaryDir runtime;
    QByteArray saved;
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

} // namespace
} // namespace memoral
