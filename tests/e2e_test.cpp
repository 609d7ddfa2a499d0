// Starts the built program itself, in a folder of its own with a runtime folder of its own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// In CI a test that lacks a tool fails; elsewhere it is skipped.
bool InCi()
{
    return qgetenv("CI") == "true";
}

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

    // Without a display the program runs on the offscreen platform.
    std::unique_ptr<QProcess> Launch(
        const QStringList& arguments = {}, const QString& display = QString())
    {
        return Start(arguments, display, QProcess::ForwardedErrorChannel);
    }

    std::unique_ptr<QProcess> Start(
        const QStringList& arguments, const QString& display, QProcess::ProcessChannelMode errors)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), display);
            // libxkbcommon-x11 copies atom names with a bounded strndup, which
            // AddressSanitizer's strict string checks take for an overrun; the check stays on
            // for everything else.
            if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                    environment.value(QStringLiteral("ASAN_OPTIONS"))
                        .replace(QStringLiteral("strict_string_checks=1"),
                            QStringLiteral("strict_string_checks=0")));
        }
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        if (changeEnvironment)
            changeEnvironment(environment);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(errors);
        process->start(executable(), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The first copy is ready once it accepts later copies. The socket file alone tells
    // nothing: a crashed copy leaves its own behind.
    bool WaitUntilListening(QProcess& process, const QString& socket = QString())
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            QLocalSocket probe;
            probe.connectToServer(socket.isEmpty() ? socketPath() : socket);
            if (probe.waitForConnected(1000)) {
                probe.disconnectFromServer();
                return true;
            }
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
    // What a test changes in the program's environment.
    std::function<void(QProcessEnvironment&)> changeEnvironment;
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
    ASSERT_TRUE(WaitUntilListening(*next));
    EXPECT_EQ(next->state(), QProcess::Running);
    Terminate(*next, SIGTERM);
    ASSERT_TRUE(next->waitForFinished(10000));
    EXPECT_EQ(next->exitCode(), 0);
}

// Without XDG_RUNTIME_DIR, and every name of the guard in the temporary folder taken by
// another user (as root really another user's folders, open to all), two copies started at
// the same moment still meet, in the last resort in the user's cache: one runs, the other
// ends at once with code 0. Before, each took a fresh folder of its own and both ran.
TEST_F(RealProgram, CopiesStartedTogetherWithTheGuardsNamesTakenMeetInTheCache)
{
    const QString temp = home.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    for (int i = 0; i <= 9; ++i) {
        const QString name = i == 0 ? QStringLiteral("memoral-%1").arg(getuid())
                                    : QStringLiteral("memoral-%1.%2").arg(getuid()).arg(i);
        const QByteArray path = QFile::encodeName(temp + u'/' + name);
        if (geteuid() == 0) {
            ASSERT_EQ(::mkdir(path.constData(), 0777), 0);
            ASSERT_EQ(::chmod(path.constData(), 0777), 0);
            ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
        } else {
            QFile file(QFile::decodeName(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    changeEnvironment = [&](QProcessEnvironment& environment) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(
            QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    };
    const QString socket = home.path() + QStringLiteral("/cache/memoral/runtime/UnicForm");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto one = Launch();
        auto other = Launch();
        QProcess* ended = nullptr;
        QProcess* running = nullptr;
        QElapsedTimer waited;
        waited.start();
        while (ended == nullptr && waited.elapsed() < 20000) {
            // Each process learns that it ended only in a wait of its own.
            if (one->waitForFinished(50))
                ended = one.get(), running = other.get();
            else if (other->waitForFinished(50))
                ended = other.get(), running = one.get();
        }
        ASSERT_NE(ended, nullptr) << "both copies run";
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0);
        ASSERT_TRUE(WaitUntilListening(*running, socket));
        EXPECT_EQ(running->state(), QProcess::Running);
        Terminate(*running, SIGTERM);
        ASSERT_TRUE(running->waitForFinished(10000));
        EXPECT_EQ(running->exitCode(), 0);
    }
}

// A named pipe at the lock's name is no lock of a copy: it is removed and the program
// starts. Before, the start waited on the pipe for good, deaf to SIGTERM.
TEST_F(RealProgram, ANamedPipeAtTheLocksNameDoesNotHoldTheStartUp)
{
    ASSERT_EQ(
        ::mkfifo(
            QFile::encodeName(runtime() + QStringLiteral("/MyHSMutex_English.lock")).constData(),
            0600),
        0);
    auto program = Launch();
    ASSERT_TRUE(WaitUntilListening(*program));
    Terminate(*program, SIGTERM);
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitCode(), 0);
}

// A folder with files at the lock's name cannot be cleared: the program says so (in a box,
// and on the terminal) and ends with code 1 once the box is closed, here by SIGTERM.
// Before, it ended at once with code 0 and no word.
TEST_F(RealProgram, AFolderAtTheLocksNameIsTold)
{
    const QString lock = runtime() + QStringLiteral("/MyHSMutex_English.lock");
    ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
    auto program = Start({}, QString(), QProcess::SeparateChannels);
    QByteArray told;
    QElapsedTimer waited;
    waited.start();
    program->setReadChannel(QProcess::StandardError);
    while (!told.contains('\n') && waited.elapsed() < 20000) {
        program->waitForReadyRead(200);
        told += program->readAllStandardError();
    }
    EXPECT_NE(QString::fromLocal8Bit(told).indexOf(
                  QStringLiteral("на месте её файла блокировки «%1» находится папка").arg(lock)),
        -1)
        << told.toStdString();
    EXPECT_EQ(program->state(), QProcess::Running) << "no box to read the message in";
    Terminate(*program, SIGTERM);
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 1);
    EXPECT_TRUE(QFileInfo::exists(lock + QStringLiteral("/inside")));
}

// A display of its own for the test: Xvfb on a display number it picks itself, so tests
// that run at the same time never share one.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        if (!xvfb_.waitForStarted(10000))
            return;
        // The server writes the number once it accepts clients.
        QByteArray number;
        while (!number.contains('\n') && xvfb_.waitForReadyRead(30000))
            number += xvfb_.readAllStandardOutput();
        if (number.contains('\n'))
            name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay()
    {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000))
            xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
    QString Name() const { return name_; }

private:
    QProcess xvfb_;
    QString name_;
};

// Runs xdotool on the display; its standard output. A tool still running at the timeout
// (a --sync search for a window that never comes) is ended, with no output.
QString XDoTool(const QString& display, const QStringList& arguments, int timeout = 30000)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(timeout)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The program on a virtual display, for tests that wait for its windows.
class RealProgramOnDisplay : public RealProgram
{
protected:
    void SetUp() override
    {
        RealProgram::SetUp();
        if (HasFatalFailure())
            return;
        for (const QString& tool : { QStringLiteral("Xvfb"), QStringLiteral("xdotool") }) {
            if (!QStandardPaths::findExecutable(tool).isEmpty())
                continue;
            if (InCi())
                GTEST_FAIL() << tool.toStdString()
                             << " is not installed; in CI (CI=true) that fails the test "
                                "(scripts/setup.sh installs it)";
            GTEST_SKIP() << tool.toStdString() << " is not installed";
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display_->Name().isEmpty()) << "Xvfb did not start";
    }

    QString Display() const { return display_->Name(); }

    // Waits until a window of the process whose title matches the pattern is mapped; its id.
    QString WaitForWindow(const QProcess& process, const QString& titlePattern)
    {
        const QString found = XDoTool(Display(),
            { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--all"), QStringLiteral("--pid"),
                QString::number(process.processId()), QStringLiteral("--name"), titlePattern });
        return found.section('\n', 0, 0);
    }

private:
    std::unique_ptr<VirtualDisplay> display_;
};

class EndingDuringStartUp : public RealProgramOnDisplay, public ::testing::WithParamInterface<bool>
{
};

// With "start", a second box follows the first (no question can be asked): neither may hold
// the end up.
TEST_P(EndingDuringStartUp, AnEndingSignalDuringAStartUpMessageBoxEndsWithTheUsualSaves)
{
    // An unreadable catalogue makes the start-up show its error box and wait in it.
    const QByteArray damaged("<Interrogation><t Name=");
    const QString catalogue = binFolder() + QStringLiteral("/questions.qls");
    {
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const QStringList arguments
        = GetParam() ? QStringList { QStringLiteral("start") } : QStringList {};
    auto program = Launch(arguments, Display());
    // The box carries the program's name as its caption; the catalogue window is not shown
    // before the start-up is complete.
    ASSERT_FALSE(WaitForWindow(*program, QStringLiteral("^memoral$")).isEmpty())
        << "the start-up's error box was not shown";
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

INSTANTIATE_TEST_SUITE_P(Boxes, EndingDuringStartUp, ::testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "WithStart" : "Plain"); });

QByteArray Int32Bytes(int32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
    return bytes;
}

QByteArray DoubleBytes(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes.append(static_cast<char>(bits >> (8 * i)));
    return bytes;
}

// "settings.ini" of the default values but a fixed period of two seconds.
QByteArray TwoSecondSettings()
{
    QByteArray bytes("\x01\x01\x00\x00\x00\x00\x00\x00", 8);
    for (int seconds : { 2, 60, 300, 180 })
        bytes += DoubleBytes(seconds / 86400.0);
    bytes += Int32Bytes(0); // no watched program
    for (int32_t size : { 761, 497, 161, 245, 230, 45 })
        bytes += Int32Bytes(size);
    return bytes;
}

// The user's whole way: the program started with "start" asks the question two seconds
// later, the answer is typed on the keyboard, and the new score is in "questions.qls".
TEST_F(RealProgramOnDisplay, StartAsksAfterThePeriodAndTheTypedAnswerReachesTheFile)
{
    const QString catalogue = binFolder() + QStringLiteral("/questions.qls");
    {
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Interrogation>"
                   "<t Name=\"\xc2\xf1\xe5\" Size=\"1\" Enabled=\"1\" Root=\"0\">"
                   "<q Que=\"France\" Ans=\"Paris\" Sco=\"4\" Ena=\"True\"/></t>"
                   "</Interrogation>");
        QFile settings(binFolder() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(TwoSecondSettings());
    }
    auto process = Launch({ QStringLiteral("start") }, Display());

    const QString window = WaitForWindow(*process, QStringLiteral("^Опрос$"));
    ASSERT_FALSE(window.isEmpty()) << "the quiz window did not come";
    XDoTool(Display(), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    XDoTool(Display(),
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
            QStringLiteral("Paris") });

    // The window closes a second after the right answer and the file is written.
    QElapsedTimer waited;
    waited.start();
    QByteArray bytes;
    while (waited.elapsed() < 15000) {
        QFile saved(catalogue);
        if (saved.open(QIODevice::ReadOnly))
            bytes = saved.readAll();
        if (bytes.contains("Sco=\"5\""))
            break;
        QThread::msleep(100);
    }
    EXPECT_TRUE(bytes.contains("Sco=\"5\"")) << bytes.toStdString();

    Terminate(*process, SIGTERM);
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_EQ(process->exitCode(), 0);
}

} // namespace
