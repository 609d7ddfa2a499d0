/*
 * Tells the kind of a file from its first bytes and sends it to the matching reader.
 * ReadImportFile checks that the path is a readable file, peeks at its start, closes it and lets
 * the chosen reader load it anew by path. Errors from the readers pass through one handler, which
 * adds the file's name where it is not there yet.
 */
#include "core/imports/importfile.h"

#include "core/imports/ankipackage.h"
#include "core/imports/ankitext.h"
#include "core/imports/kvtml.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"
#include "core/table/questiontable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace memoral {

namespace {

// How many first bytes tell a file's kind.
constexpr qint64 SniffedBytes = 4096;

// The handler in ReadImportFile searches error texts for exactly this form, so a change here also
// changes which errors get the name added.
QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// The first line of the text as ASCII-compatible characters: a byte-order mark and the NUL
// bytes of UTF-16 left out, so a header is found in any of the table's encodings.
QString FirstLine(QByteArrayView start)
{
    // Dropping NUL bytes turns "#\0s\0" into "#s". The byte-order mark is tested afterwards, on
    // what is left.
    QByteArray line;
    for (const char ch : start) {
        if (ch == '\r' || ch == '\n')
            break;
        if (ch != 0)
            line.append(ch);
    }
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    else if (line.startsWith("\xFF\xFE") || line.startsWith("\xFE\xFF"))
        line.remove(0, 2);
    return QString::fromUtf8(line);
}

} // namespace

// Falls through to Table when nothing matches, so telling the kind never fails; a file that is no
// table either is left to the table reader.
ImportFormat ImportFormatOf(QByteArrayView start)
{
    if (LooksLikeZip(start))
        return ImportFormat::AnkiPackage;
    if (LooksLikeKvtml(start))
        return ImportFormat::Kvtml;
    if (LooksLikeAnkiText(FirstLine(start)))
        return ImportFormat::AnkiText;
    return ImportFormat::Table;
}

Imported ReadImportFile(const QString& path)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2.")
                        .arg(Quoted(path), reason)
                        .toStdString());
    QFile file(path);
    // Cleared so that a failed open cannot report an error left by an earlier call. If the open
    // sets none, ENOENT stands in.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Не удалось открыть файл %1: %2.")
                        .arg(Quoted(path), FileErrorReason(errno ? errno : ENOENT))
                        .toStdString());
    }
    const ImportFormat format = ImportFormatOf(file.peek(SniffedBytes));
    file.close();
    try {
        switch (format) {
        case ImportFormat::AnkiPackage:
            return ReadAnkiPackageFile(path);
        case ImportFormat::Kvtml: {
            // Tested on the file's size before ReadTableFile, so an oversized file is not loaded
            // first. Parse tests its bytes again for callers that bring their own.
            if (QFileInfo(path).size() > MaxKvtmlFileSize)
                throw Error(QStringLiteral("Файл KVTML слишком велик: %1 МБ при пределе %2 МБ.")
                                .arg(QFileInfo(path).size() / (1024 * 1024))
                                .arg(MaxKvtmlFileSize / (1024 * 1024))
                                .toStdString());
            return ReadKvtml(ReadTableFile(path));
        }
        case ImportFormat::AnkiText:
            return ReadAnkiText(ReadTableFile(path));
        case ImportFormat::Table:
            return FromTable(ReadQuestionTable(ReadTableFile(path), QFileInfo(path).suffix()));
        }
    } catch (const Error& error) {
        // An error such as "это не архив ZIP" says nothing of the file and is wrapped; one that
        // already quotes the path is thrown on unchanged.
        const QString reason = QString::fromUtf8(error.what());
        // The file errors name the file already.
        if (reason.contains(Quoted(path)))
            throw;
        throw Error(
            QStringLiteral("Файл %1 не импортирован. %2").arg(Quoted(path), reason).toStdString());
    }
    // Each known format has returned or thrown by now; this only gives the function a value at its
    // end.
    return {};
}

} // namespace memoral
