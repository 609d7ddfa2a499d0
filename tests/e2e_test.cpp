// Starts the built program itself, in a folder of its own with a runtime folder of its own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstdint>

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

class EndingDuringStartUp : public RealProgram, public ::testing::WithParamInterface<bool>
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
    auto program = GetParam() ? Launch({ QStringLiteral("start") }) : Launch();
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

INSTANTIATE_TEST_SUITE_P(Boxes, EndingDuringStartUp, ::testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "WithStart" : "Plain"); });

// A display of its own for the test: Xvfb on the first free display number.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        for (int number = 80; number < 200; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            xvfb_.start(server,
                { QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp") });
            if (!xvfb_.waitForStarted(5000))
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            for (int wait = 0; wait < 100 && xvfb_.state() == QProcess::Running; ++wait) {
                if (QFileInfo::exists(socket)) {
                    name_ = QStringLiteral(":%1").arg(number);
                    return;
                }
                QThread::msleep(50);
            }
            xvfb_.kill();
            xvfb_.waitForFinished();
        }
    }
    ~VirtualDisplay()
    {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
    QString Name() const { return name_; }

private:
    QProcess xvfb_;
    QString name_;
};

// Runs xdotool on the display; its standard output.
QString XDoTool(const QString& display, const QStringList& arguments, int timeout = 15000)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(timeout);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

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

// "settings.ini" of the design's values but a fixed period of two seconds.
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
TEST_F(RealProgram, StartAsksAfterThePeriodAndTheTypedAnswerReachesTheFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    VirtualDisplay display;
    if (display.Name().isEmpty())
        GTEST_SKIP() << "no virtual display";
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
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    // libxkbcommon-x11 copies atom names with a bounded strndup, which AddressSanitizer's
    // strict string checks take for an overrun; the check stays on for everything else.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS"))
                .replace(QStringLiteral("strict_string_checks=1"),
                    QStringLiteral("strict_string_checks=0")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(executable(), { QStringLiteral("start") });
    ASSERT_TRUE(process->waitForStarted(10000));

    const QString window = XDoTool(display.Name(),
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--name"), QStringLiteral("^Опрос$") });
    ASSERT_FALSE(window.isEmpty()) << "the quiz window did not come";
    XDoTool(display.Name(),
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.section('\n', 0, 0) });
    XDoTool(display.Name(),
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
