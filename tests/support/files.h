#pragma once

// Files and folders for the core tests: a temporary folder, whole-file reads and writes,
// and a file size limit that makes writes fail as on a full disk.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <functional>

#include <gtest/gtest.h>

namespace memoral::test {

// A fresh folder, removed with all it holds when the object goes.
class TempFolder
{
public:
    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    // The full name of name inside the folder.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The names the folder holds, hidden ones and broken links too, sorted.
    QStringList Entries() const;

private:
    QTemporaryDir dir_;
};

// Creates or replaces the file with exactly these bytes; a failure fails the test.
void WriteBytes(const QString& path, QByteArrayView bytes);
// The whole file; "<missing>" when it cannot be opened.
QByteArray ReadBytes(const QString& path);

// While it lives, this process cannot make a file larger than the given size: a write
// past it fails with EFBIG (SIGXFSZ is ignored meanwhile, so the process lives on).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool Ok() const { return ok_; }

private:
    rlimit saved_ {};
    void (*savedHandler_)(int) = nullptr;
    bool ok_ = false;
};

// Runs read, which must not block on the named pipe at fifo. Should it block all the same
// (opening the pipe waits for a writer, reading it for data), the pipe's other end is
// opened and closed after a long while, so that the read ends with nothing and the test
// fails instead of hanging. True when read was over without that.
bool RunsWithoutBlockingOn(const QString& fifo, const std::function<void()>& read);

// Whether desktop-file-validate accepts the desktop entry at path, saying nothing; its
// complaints otherwise. A missing tool fails it.
::testing::AssertionResult DesktopEntryValid(const QString& path);
// The tool is missing where a test may skip for it: anywhere but in CI.
bool DesktopFileValidateMissing();

} // namespace memoral::test
