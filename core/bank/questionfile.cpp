#include "core/bank/questionfile.h"

#include "core/bank/questionfile_p.h"
#include "core/system/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace memoral {

namespace questionfile {

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

} // namespace questionfile

using questionfile::Fail;
using questionfile::Quoted;

void SaveBank(const Sections& sections, const QString& path)
{
    if (sections.empty() || path.isEmpty()) {
        return;
    }
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir()) {
        return;
    }
    const std::string bytes = questionfile::Serialise(sections);

    // QSaveFile writes beside the target and renames only after a complete write, so a
    // failure at any step leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("Не удалось записать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size()))
        != static_cast<qint64>(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(QStringLiteral("Не удалось записать файл %1: %2").arg(Quoted(path), reason));
    }
    if (!file.commit()) {
        Fail(QStringLiteral("Не удалось записать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
}

void LoadBankFile(const QString& path, Sections& loadBuffer)
{
    if (!QFileInfo(path).isFile()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(Quoted(path), file.errorString()));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
    file.close();
    if (data.size() > INT_MAX) {
        Fail(QStringLiteral("Файл %1 слишком велик.").arg(Quoted(path)));
    }
    questionfile::Parse(std::move(data), path, loadBuffer);
}

} // namespace memoral
