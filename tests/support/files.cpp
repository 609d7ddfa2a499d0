/*
 * Gives tests file access, a cap on file size, a guard against reads that hang on a named pipe,
 * and a check of desktop entries by an external tool. WriteBytes uses gtest's fatal assertions,
 * which end only that function, so its caller carries on. FileSizeLimit changes state of the whole
 * process and puts it back when destroyed.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace memoral::test {

QStringList TempFolder::Entries() const
{
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void WriteBytes(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes.data(), bytes.size()), bytes.size()) << path.toStdString();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ok_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    // Ignored before the limit is lowered: by default SIGXFSZ ends the process, while an ignored
    // one lets the write return an error.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit moves; the hard one stays as saved, so the destructor can raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

bool RunsWithoutBlockingOn(const QString& fifo, const std::function<void()>& read)
{
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate is tested before waiting, so a read already over is not missed. One still
        // running after 20 seconds counts as blocked, whatever kept it.
        if (over.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
            return;
        released = true;
        lock.unlock();
        // Without blocking: fails at once when no one has the pipe open for reading.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    read();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    over.notify_one();
    // After the join the watchdog no longer writes released, so it is read without the mutex.
    watchdog.join();
    return !released;
}

::testing::AssertionResult DesktopEntryValid(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return ::testing::AssertionFailure() << "desktop-file-validate is missing";
    QProcess run;
    run.start(tool, { path });
    if (!run.waitForFinished(60000))
        return ::testing::AssertionFailure() << "desktop-file-validate did not end";
    const QByteArray said = run.readAllStandardOutput() + run.readAllStandardError();
    // Output alone is a failure, even with exit code 0.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || !said.isEmpty())
        return ::testing::AssertionFailure() << said.toStdString();
    return ::testing::AssertionSuccess();
}

bool DesktopFileValidateMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()
        && qgetenv("CI") != "true";
}

} // namespace memoral::test
