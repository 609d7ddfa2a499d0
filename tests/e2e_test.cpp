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

#include <bit>
#include <csignal>
#include <cstdint>
#include <memory>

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
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(executable(), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // The first copy is ready once it accepts later copies. The socket file alone tells
    // nothing: a crashed copy leaves its own behind.
    bool WaitUntilListening(QProcess& process)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            QLocalSocket probe;
            probe.connectToServer(socketPath());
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
