#include "core/system/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace memoral {

namespace {

// The names after the first that are tried before the last resort.
constexpr int OtherNames = 9;

enum class Found
{
    Usable,
    Absent,
    Unusable,
};

// Whether path is a real folder (not a link) of user with mode 0700. A folder that was
// ever open to others may hold what they planted there, so only one just made (whose
// mode the umask may have cut) is set to 0700. The folder is judged and changed through
// one descriptor, so it cannot be swapped for something else in between.
Found Judge(const QByteArray& path, uid_t user, bool justMade = false)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Found::Absent : Found::Unusable;
    struct stat st
    {
    };
    const bool usable = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user
        && ((st.st_mode & 07777) == 0700 || (justMade && ::fchmod(fd, 0700) == 0));
    ::close(fd);
    return usable ? Found::Usable : Found::Unusable;
}

// Makes path with mode 0700 and takes it, or takes it when another copy made it first.
bool Make(const QString& path, uid_t user)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        // Made here, so it is ours whatever the owner asked about.
        return Judge(native, ::geteuid(), true) == Found::Usable;
    }
    // Another copy started at the same moment made it since the look before.
    return errno == EEXIST && Judge(native, user) == Found::Usable;
}

} // namespace

QString PrivateFolder(const QString& base, const QString& name, const QString& lastResort)
{
    return PrivateFolder(base, name, lastResort, ::geteuid());
}

QString PrivateFolder(
    const QString& base, const QString& name, const QString& lastResort, uid_t user)
{
    const QDir dir(base);
    QStringList names { dir.filePath(name) };
    for (int i = 1; i <= OtherNames; ++i)
        names.append(dir.filePath(QStringLiteral("%1.%2").arg(name).arg(i)));
    QStringList candidates = names;
    if (!lastResort.isEmpty())
        candidates.append(lastResort);
    // First a folder that is there already: a copy that runs may have made it, while the
    // obstacle at a name before it has gone since.
    for (const QString& candidate : candidates) {
        if (Judge(QFile::encodeName(candidate), user) == Found::Usable)
            return candidate;
    }
    for (const QString& candidate : names) {
        if (Make(candidate, user))
            return candidate;
    }
    if (lastResort.isEmpty())
        return {};
    // Its parent is made private too, where missing: it is the program's own.
    const QString parent = QFileInfo(lastResort).absolutePath();
    QDir().mkpath(QFileInfo(parent).absolutePath());
    ::mkdir(QFile::encodeName(parent).constData(), 0700);
    return Make(lastResort, user) ? lastResort : QString();
}

} // namespace memoral
