/*
 * Puts failures of file operations into Russian words and checks whether a path can serve as a
 * file. The path check asks the system about the path and takes most of its wording from the errno
 * translation, so a folder is described alike whether it was found beforehand or by a failed open.
 * Neither function keeps state, and the caller hands over the error number.
 */
#include "core/system/fileerror.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace memoral {

QString FileErrorReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("на диске нет места: исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("доступ запрещён");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EFBIG:
        return QStringLiteral("файл превысил допустимый размер");
    case ENOENT:
        return QStringLiteral("папка или файл не существует");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case ELOOP:
        return QStringLiteral("символические ссылки пути образуют петлю");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода на диске");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("нехватка памяти");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    // Without this case strerror would describe 0 as a success in the middle of an error message.
    case 0:
        return QStringLiteral("система не сообщила причину");
    default:
        break;
    }
    // Rare ones keep the system's text, with the number to look it up by.
    return QStringLiteral("системная ошибка %1 (%2)")
        .arg(errorNumber)
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString NotAFileReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    // stat follows links: a link to a regular file passes, a dangling one counts as nothing there,
    // and a loop fails with ELOOP.
    if (::stat(name.constData(), &st) != 0) {
        // Nothing there is no reason against it; a broken path is.
        const int error = errno;
        // A path such as "a.txt/b", where a.txt is a file, fails with ENOTDIR and so does get a
        // reason.
        return error == ENOENT ? QString() : FileErrorReason(error);
    }
    if (S_ISDIR(st.st_mode)) {
        return FileErrorReason(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return QStringLiteral("это не обычный файл, а устройство, канал или сокет");
    }
    return {};
}

} // namespace memoral
