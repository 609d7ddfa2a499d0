#include "core/bank/questionfile.h"

#include "core/bank/fastreader.h"
#include "core/bank/questionfile_p.h"
#include "core/system/atomicfile.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"
#include "core/system/memory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
    // A missing folder is a failed save like any other, so the writer says why: the
    // program's folder may have been moved or deleted while it runs, and edits must not
    // be dropped without a word.
    // Written as it is made, in blocks: the file is never whole in memory.
    AtomicFileWriter file(path);
    questionfile::Serialise(
        sections,
        [&file](std::string_view block) {
            return file.Write(QByteArrayView(block.data(), static_cast<qsizetype>(block.size())));
        },
        true);
    if (QString error; !file.Commit(&error)) {
        Fail(error);
    }
}

void LoadBankFile(const QString& path, Sections& loadBuffer)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty()) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2.").arg(Quoted(path), reason));
    }
    if (!QFileInfo::exists(path)) {
        return;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Не удалось открыть файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno)));
    }
    constexpr qint64 MiB = 1024 * 1024;
    // Checked before reading: no catalogue that large ever fitted into the memory.
    const qint64 size = file.size();
    if (const qint64 memory = MemoryForTheProgram(); size > memory) {
        Fail(QStringLiteral("Файл %1 слишком велик для файла опросов: %2 МБ, а памяти у "
                            "программы всего %3 МБ.")
                 .arg(Quoted(path), QString::number(size / MiB), QString::number(memory / MiB)));
    }
    // Files of the format take the fast path, whatever their size; everything else, and
    // any file it declines, is read whole by libxml2 as if the fast path had not looked at
    // it, up to its own limit.
    if (questionfile::FastRead(file, loadBuffer)) {
        return;
    }
    if (!file.seek(0)) {
        file.close();
        errno = 0;
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("Не удалось открыть файл %1: %2.")
                     .arg(Quoted(path), FileErrorReason(errno)));
        }
    }
    auto tooLarge = [&](qint64 bytes) {
        Fail(QStringLiteral("Файл %1 слишком велик для файла опросов: %2 МБ при пределе %3 МБ.")
                 .arg(Quoted(path), QString::number(bytes / MiB),
                     QString::number(MaxQuestionFileSize / MiB)));
    };
    if (size > MaxQuestionFileSize) {
        tooLarge(size);
    }
    errno = 0;
    // One byte more than its size shows a file that grew since: past the limit, it is
    // refused too.
    QByteArray data = file.read(size + 1);
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno)));
    }
    if (data.size() > size) {
        const QByteArray more = file.read(MaxQuestionFileSize - data.size() + 1);
        if (data.size() + more.size() > MaxQuestionFileSize) {
            tooLarge(data.size() + more.size());
        }
        data += more;
    }
    file.close();
    static_assert(MaxQuestionFileSize <= INT_MAX, "libxml2 takes the size as an int");
    questionfile::Parse(std::move(data), path, loadBuffer);
}

} // namespace memoral
