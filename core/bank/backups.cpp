#include "core/bank/backups.h"

#include "core/bank/questionfile.h"
#include "core/system/atomicfile.h"
#include "core/system/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace memoral {

namespace {

const QRegularExpression& DailyPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^questions-(\\d{4})-(\\d{2})-(\\d{2})\\.qls$"));
    return pattern;
}

const QRegularExpression& BeforeRestorePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^questions-before-restore-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})(\\d{2})\\.qls$"));
    return pattern;
}

// The day a daily copy's name gives; invalid when the name is no such copy's.
QDate DayOf(const QString& name)
{
    const QRegularExpressionMatch match = DailyPattern().match(name);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// Copies from to to, piece by piece, through the atomic writer; false with *error.
bool CopyFile(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось прочитать файл %1: %2.")
                     .arg(Quoted(from), FileErrorReason(errno ? errno : ENOENT));
        return false;
    }
    AtomicFileWriter writer(to);
    QByteArray block;
    for (;;) {
        block = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError) {
            *error = QStringLiteral("Не удалось прочитать файл %1: %2.")
                         .arg(Quoted(from), FileErrorReason(errno ? errno : EIO));
            return false;
        }
        if (block.isEmpty())
            break;
        if (!writer.Write(block))
            break;
    }
    return writer.Commit(error);
}

// The working file kept under the copy's name: as a second name of the file itself where
// the file system has them, otherwise copied. A second name costs no room and no time, and
// the copy stays what it is: the save that follows replaces the working file by a rename, so
// the old file goes on under the copy's name alone. A copy would take the file's size of
// free room just before the save needs it.
bool KeepFile(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW)
        == 0) {
        // The new name is in the folder for good only once the folder is synced.
        const int folder = open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(),
            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int synced = folder < 0 ? -1 : fsync(folder);
        const int reason = errno;
        if (folder >= 0)
            close(folder);
        if (synced == 0)
            return true;
        unlink(target.constData());
        *error = QStringLiteral("Не удалось записать папку %1: %2.")
                     .arg(Quoted(QFileInfo(to).absolutePath()), FileErrorReason(reason));
        return false;
    }
    if (errno == EEXIST) {
        *error = QStringLiteral("Не удалось записать файл %1: под этим именем уже существует "
                                "папка или другой файл.")
                     .arg(Quoted(to));
        return false;
    }
    return CopyFile(from, to, error);
}

bool MakeFolder(const QString& folder, QString* error)
{
    if (QFileInfo(folder).isDir())
        return true;
    errno = 0;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    *error = QStringLiteral("Не удалось создать папку %1: %2.")
                 .arg(Quoted(folder), FileErrorReason(errno ? errno : EEXIST));
    return false;
}

} // namespace

QString BackupFolder(const QString& workingFile)
{
    return QFileInfo(workingFile).dir().filePath(QStringLiteral("backups"));
}

QString DailyBackupName(QDate day)
{
    return QStringLiteral("questions-%1.qls").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

DailyBackups::DailyBackups(QString workingFile)
    : workingFile_(std::move(workingFile))
{
}

QString DailyBackups::BeforeSave(const QDateTime& now)
{
    const QDate today = now.date();
    if (done_ == today)
        return {};
    const QFileInfo working(workingFile_);
    if (!working.isFile())
        return {}; // nothing to keep yet
    const QString folder = BackupFolder(workingFile_);
    const QString copy = QDir(folder).filePath(DailyBackupName(today));
    QString error;
    const bool made = QFileInfo(copy).isFile()
        || (MakeFolder(folder, &error) && KeepFile(workingFile_, copy, &error));
    if (!made) {
        if (std::exchange(told_, true))
            return {};
        return QStringLiteral("Резервная копия каталога не сделана: %1 Сам каталог сохраняется "
                              "как обычно.")
            .arg(error);
    }
    done_ = today;
    told_ = false;
    // The copies of days before the kept ones go; a copy of a later day (a clock put back)
    // stays.
    const QDate oldestKept = today.addDays(-(KeptBackupDays - 1));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QDate day = DayOf(name);
        if (day.isValid() && day < oldestKept)
            QFile::remove(QDir(folder).filePath(name));
    }
    return {};
}

std::pair<int, int> CountQuestionFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { -1, -1 };
    int sections = 0;
    int questions = 0;
    // "<t" or "<q" followed by a blank, ">" or "/": a section's or a question's element. A
    // piece's last bytes are looked at again with the next one.
    QByteArray carry;
    for (;;) {
        QByteArray block = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError)
            return { -1, -1 };
        const bool end = block.isEmpty();
        block.prepend(carry);
        const qsizetype limit = end ? block.size() : block.size() - 2;
        qsizetype i = 0;
        for (i = 0; i < limit; ++i) {
            if (block[i] != '<' || i + 2 >= block.size())
                continue;
            const char name = block[i + 1];
            const auto next = static_cast<unsigned char>(block[i + 2]);
            if ((name == 't' || name == 'q') && (next <= ' ' || next == '>' || next == '/'))
                ++(name == 't' ? sections : questions);
        }
        if (end)
            break;
        carry = block.sliced(std::max<qsizetype>(limit, 0));
    }
    return { sections, questions };
}

std::vector<BackupCopy> ListBackups(const QString& workingFile)
{
    std::vector<BackupCopy> copies;
    const QDir folder(BackupFolder(workingFile));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        BackupCopy copy;
        if (const QDate day = DayOf(name); day.isValid()) {
            copy.when = QDateTime(day, QTime(0, 0));
        } else if (const QRegularExpressionMatch match = BeforeRestorePattern().match(name);
                   match.hasMatch()) {
            copy.when = QDateTime(QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                      match.captured(3).toInt()),
                QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                    match.captured(6).toInt()));
            copy.beforeRestore = true;
            if (!copy.when.isValid())
                continue;
        } else {
            continue;
        }
        copy.path = folder.filePath(name);
        std::tie(copy.sections, copy.questions) = CountQuestionFile(copy.path);
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
        return a.when != b.when ? a.when > b.when : a.path > b.path;
    });
    return copies;
}

QString SaveBeforeRestore(
    const Sections& catalogue, const QString& workingFile, const QDateTime& now, QString* error)
{
    const QString folder = BackupFolder(workingFile);
    QString reason;
    const QString copy
        = QDir(folder).filePath(QStringLiteral("questions-before-restore-%1.qls")
                                    .arg(now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))));
    if (!MakeFolder(folder, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    try {
        SaveBank(catalogue, copy);
    } catch (const std::exception& failed) {
        if (error)
            *error = QString::fromUtf8(failed.what());
        return {};
    }
    return copy;
}

} // namespace memoral
