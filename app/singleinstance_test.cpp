#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace
} // namespace memoral
