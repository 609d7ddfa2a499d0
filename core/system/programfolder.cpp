#include "core/system/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace memoral {

namespace {

QMutex folderMutex;
QString chosenFolder;

QString ChooseFolder()
{
    const QString folder = ProgramFolderFor(QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

bool IsInstalledExecutableFolder(const QString& exeFolder)
{
    // `cmake --install` puts the desktop entry under the same prefix as the executable.
    return QFileInfo::exists(
        QDir(exeFolder).filePath(QStringLiteral("../share/applications/memoral.desktop")));
}

QString ProgramFolderFor(const QString& exeFolder, const QString& dataFolder)
{
    if (!exeFolder.isEmpty() && QFileInfo(exeFolder).isWritable()
        && !IsInstalledExecutableFolder(exeFolder))
        return exeFolder;
    return dataFolder;
}

QString ProgramFolder()
{
    // Read from the save worker too, hence the lock.
    QMutexLocker lock(&folderMutex);
    if (chosenFolder.isEmpty())
        chosenFolder = ChooseFolder();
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
}

} // namespace memoral
