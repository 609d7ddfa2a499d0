#include "core/system/privatefolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace memoral {

namespace {

// The names after the first that are tried before a folder of an unguessable name.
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

} // namespace

QString PrivateFolder(const QString& base, const QString& name)
{
    return PrivateFolder(base, name, ::geteuid());
}

QString PrivateFolder(const QString& base, const QString& name, uid_t user)
{
    const QDir dir(base);
    QStringList names { name };
    for (int i = 1; i <= OtherNames; ++i)
        names.append(QStringLiteral("%1.%2").arg(name).arg(i));
    // First a folder that is there already: a copy that runs may have made it, while the
    // obstacle at a name before it has gone since.
    for (const QString& candidate : names) {
        const QString path = dir.filePath(candidate);
        if (Judge(QFile::encodeName(path), user) == Found::Usable)
            return path;
    }
    for (const QString& candidate : names) {
        const QString path = dir.filePath(candidate);
        const QByteArray native = QFile::encodeName(path);
        // Made here, so it is ours whatever the owner asked about.
        if (::mkdir(native.constData(), 0700) == 0) {
            if (Judge(native, ::geteuid(), true) == Found::Usable)
                return path;
        } else if (errno == EEXIST && Judge(native, user) == Found::Usable) {
            // Another copy started at the same moment made it since the look above.
            return path;
        }
    }
    QByteArray pattern = QFile::encodeName(dir.filePath(name + QStringLiteral(".XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

} // namespace memoral
