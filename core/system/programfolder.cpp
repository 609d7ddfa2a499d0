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
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (!exeFolder.isEmpty() && QFileInfo(exeFolder).isWritable())
        return exeFolder;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    return dataFolder;
}

} // namespace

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
