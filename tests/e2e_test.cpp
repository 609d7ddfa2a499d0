// Starts the built program itself, in a folder of its own with a runtime folder of its own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class RealProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("runtime")));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program keeps its files beside its executable, so it runs from a copy.
        ASSERT_TRUE(QFile::copy(QStringLiteral(MEMORAL_EXECUTABLE), executable()));
    }

    QString binFolder() const { return home.path() + QStringLiteral("/bin"); }
    QString executable() const { return binFolder() + QStringLiteral("/memoral"); }
    QString runtime() const { return home.path() + QStringLiteral("/runtime"); }
    QString socketPath() const { return runtime() + QStringLiteral("/UnicForm"); }

    std::unique_ptr<QProcess> Launch(const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(executable(), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The first copy is ready once it listens for later copies.
    bool WaitUntilListening(QProcess& process)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (QFileInfo::exists(socketPath()))
                return true;
            if (process.state() != QProcess::Running)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    static void Terminate(QProcess& process, int signal)
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    }

    QTemporaryDir home;
};

TEST_F(RealProgram, SecondCopyEndsAtOnceWithCodeZeroWhileTheFirstRuns)
{
    auto first = Launch();
    ASSERT_TRUE(WaitUntilListening(*first));

    auto second = Launch();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    Terminate(*first, SIGTERM);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
}

class EndingSignal : public RealProgram, public ::testing::WithParamInterface<int>
{
};

TEST_P(EndingSignal, RunningProgramWritesItsCatalogueAndEnds)
{
    const QString catalogue = binFolder() + QStringLiteral("/questions.qls");
    auto program = Launch();
    ASSERT_TRUE(WaitUntilListening(*program));
    EXPECT_FALSE(QFile::exists(catalogue));

    Terminate(*program, GetParam());
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    QFile saved(catalogue);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<Interrogation>")) << bytes.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGINT));

TEST_F(RealProgram, GuardOfACrashedCopyDoesNotBlockTheNextStart)
{
    auto crashed = Launch();
    ASSERT_TRUE(WaitUntilListening(*crashed));
    Terminate(*crashed, SIGKILL);
    ASSERT_TRUE(crashed->waitForFinished(10000));

    auto next = Launch();
    // The socket file of the dead copy is still there, so wait for the new one to settle.
    QThread::msleep(500);
    ASSERT_TRUE(WaitUntilListening(*next));
    EXPECT_EQ(next->state(), QProcess::Running);
    Terminate(*next, SIGTERM);
    ASSERT_TRUE(next->waitForFinished(10000));
    EXPECT_EQ(next->exitCode(), 0);
}

TEST_F(RealProgram, EndingSignalDuringAStartUpMessageBoxEndsWithTheUsualSaves)
{
    // An unreadable catalogue makes the start-up show its error box and wait in it.
    const QByteArray damaged("<Interrogation><t Name=");
    const QString catalogue = binFolder() + QStringLiteral("/questions.qls");
    {
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    auto program = Launch();
    ASSERT_TRUE(WaitUntilListening(*program));
    // Give the start-up time to reach its message box.
    QThread::msleep(1000);
    ASSERT_EQ(program->state(), QProcess::Running);

    Terminate(*program, SIGTERM);
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    QFile kept(catalogue + QStringLiteral(".bad"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(QFile::exists(catalogue));
    EXPECT_TRUE(QFile::exists(binFolder() + QStringLiteral("/settings.ini")));
}

} // namespace
