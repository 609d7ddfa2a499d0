#include "core/system/programfolder.h"

#include "core/system/atomicfile.h"
#include "core/system/fileerror.h"
#include "core/system/otherusers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace memoral {

namespace {

// Guards the two strings below. It is not recursive, and ProgramFolder holds it while Choose runs,
// so nothing Choose calls may come back to ProgramFolder or ProgramFile.
QMutex folderMutex;
// Empty means that no choice has been made yet.
QString chosenFolder;
QString pendingNote;

const QString CatalogueName = QStringLiteral("questions.qls");

// The choice, with the data folder made and the files beside the executable carried over
// to it; note gets what the user must hear of it.
QString Choose(const QString& exeFolder, const QString& dataFolder, QString& note)
{
    const QString folder = ProgramFolderFor(exeFolder, dataFolder);
    QDir().mkpath(folder);
    note.clear();
    if (folder != exeFolder && !exeFolder.isEmpty())
        note = CarriedFilesMessage(
            exeFolder, folder, CarryFilesOver(exeFolder, folder), IsFolderOpenToOthers(exeFolder));
    return folder;
}

// A regular file at path, links followed: only such a file is read for a copy.
bool IsRegularFile(const QString& path)
{
    return QFileInfo::exists(path) && NotAFileReason(path).isEmpty();
}

QString Quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(text));
}

} // namespace

bool IsInstalledExecutableFolder(const QString& exeFolder)
{
    // `cmake --install` puts the desktop entry under the same prefix as the executable.
    return QFileInfo::exists(
        QDir(exeFolder).filePath(QStringLiteral("../share/applications/memoral.desktop")));
}

bool IsFolderOpenToOthers(const QString& folder)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0
        && OthersCanWriteFolder(st, ::geteuid());
}

QString ProgramFolderFor(const QString& exeFolder, const QString& dataFolder)
{
    if (!exeFolder.isEmpty() && QFileInfo(exeFolder).isWritable()
        && !IsFolderOpenToOthers(exeFolder) && !IsInstalledExecutableFolder(exeFolder))
        return exeFolder;
    return dataFolder;
}

QString ProgramFolder()
{
    // Read from the save worker too, hence the lock.
    QMutexLocker lock(&folderMutex);
    // Choosing under the lock makes a second thread wait for the folder and its files instead of
    // copying them at the same time.
    if (chosenFolder.isEmpty()) {
        chosenFolder = Choose(QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), pendingNote);
    }
    return chosenFolder;
}

QString ProgramFile(const QString& name)
{
    return QDir(ProgramFolder()).filePath(name);
}

void SetProgramFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex);
    chosenFolder = folder;
    pendingNote.clear();
}

QString UseProgramFolderFor(const QString& exeFolder, const QString& dataFolder)
{
    QString note;
    // The copying is done before the lock is taken; then the folder and its note are replaced
    // together.
    const QString folder = Choose(exeFolder, dataFolder, note);
    QMutexLocker lock(&folderMutex);
    chosenFolder = folder;
    pendingNote = note;
    return folder;
}

CarriedFiles CarryFilesOver(const QString& exeFolder, const QString& dataFolder)
{
    CarriedFiles carried;
    const QDir from(exeFolder);
    const QDir to(dataFolder);
    if (QFileInfo::exists(to.filePath(CatalogueName))
        || !IsRegularFile(from.filePath(CatalogueName)))
        return carried;
    // The history's write-ahead log belongs to its database: it goes only with the database
    // it was written for, never beside another one.
    const QString history = QStringLiteral("history.db");
    const QString historyLog = QStringLiteral("history.db-wal");
    for (const QString& name : { CatalogueName, QStringLiteral("questions.saq"),
             QStringLiteral("settings.ini"), QStringLiteral("memoral.ini"), history, historyLog }) {
        const QString source = from.filePath(name);
        const QString target = to.filePath(name);
        if (!IsRegularFile(source) || QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (name == historyLog && !carried.copied.contains(history))
            continue;
        QFile in(source);
        errno = 0;
        if (!in.open(QIODevice::ReadOnly)) {
            carried.failures.append(QStringLiteral("Не удалось прочитать файл %1: %2.")
                                        .arg(Quoted(source), FileErrorReason(errno)));
            continue;
        }
        errno = 0;
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            carried.failures.append(QStringLiteral("Не удалось прочитать файл %1: %2.")
                                        .arg(Quoted(source), FileErrorReason(errno)));
            continue;
        }
        if (QString error; !WriteFileAtomically(target, bytes, &error)) {
            carried.failures.append(error);
            continue;
        }
        carried.copied.append(name);
    }
    return carried;
}

QString CarriedFilesMessage(const QString& exeFolder, const QString& dataFolder,
    const CarriedFiles& carried, bool exeFolderOpenToOthers)
{
    if (!carried.Any())
        return {};
    QStringList paragraphs { QStringLiteral(
        "Каталог и настройки теперь хранятся в папке %1, а не в папке программы %2.")
                                 .arg(Quoted(dataFolder), Quoted(exeFolder)) };
    if (exeFolderOpenToOthers) {
        paragraphs.last() += QStringLiteral(
            " В папку программы могут записывать и другие пользователи, а они могли бы подменить "
            "в ней файлы программы.");
    }
    QStringList names;
    for (const QString& name : carried.copied)
        names.append(Quoted(name));
    if (names.size() == 1) {
        paragraphs.append(QStringLiteral("Оттуда скопирован файл %1. Там он остался как был, но "
                                         "программа его больше не меняет.")
                              .arg(names[0]));
    } else if (names.size() > 1) {
        const QString last = names.takeLast();
        paragraphs.append(QStringLiteral("Оттуда скопированы файлы %1 и %2. Там они остались как "
                                         "были, но программа их больше не меняет.")
                              .arg(names.join(QStringLiteral(", ")), last));
    }
    paragraphs.append(carried.failures);
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString TakeProgramFolderNote()
{
    QMutexLocker lock(&folderMutex);
    // Reading and clearing under one lock gives the note to a single caller. This does not trigger
    // the choice, so before it the result is empty.
    return std::exchange(pendingNote, QString());
}

} // namespace memoral
