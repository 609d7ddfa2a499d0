// Tests of the import's file: its kind told by its content, its errors naming it.

#include "core/imports/importfile.h"

#include "core/imports/kvtml.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/catalogues.h"
#include "tests/support/files.h"

#include <QFile>

#include <gtest/gtest.h>

namespace memoral {
namespace {

// Gives the error text of a refused import, or an empty string when the import went through, which
// then fails the comparison in the test.
QString Refusal(const QString& path)
{
    try {
        ReadImportFile(path);
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

TEST(ImportFile, KindIsToldByContentNotBySuffix)
{
    test::TempFolder folder;
    const TTest question = test::Question("кот", "cat", 3);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        ImportFormat format;
    };
    // The suffixes contradict the contents on purpose: KVTML and Anki text are both named csv, and
    // a plain table is named kvtml. Each file holds exactly one question.
    const Case cases[] = {
        { "kvtml.csv", WriteKvtml({ &question }, "t"), ImportFormat::Kvtml },
        { "anki.csv", "#separator:tab\n#html:true\nкот\tcat\n", ImportFormat::AnkiText },
        { "table.kvtml", "кот\tcat\t3\n", ImportFormat::Table },
    };
    for (const Case& c : cases) {
        const QString path = folder.Path(QString::fromUtf8(c.name));
        test::WriteBytes(path, c.bytes);
        const Imported imported = ReadImportFile(path);
        EXPECT_EQ(imported.format, c.format) << c.name;
        EXPECT_EQ(imported.QuestionCount(), 1u) << c.name;
    }
    // The four signature bytes are enough to tell the kind; whether the archive is whole matters
    // only to its reader.
    EXPECT_EQ(ImportFormatOf("PK\x03\x04"), ImportFormat::AnkiPackage);
    // A header in UTF-16 and after a byte-order mark is found too.
    QByteArray utf16("\xFF\xFE", 2);
    // An ASCII character followed by a zero byte is its little-endian UTF-16 form, which matches
    // the mark FF FE put in front.
    for (const char ch : QByteArray("#separator:tab\n")) {
        utf16.append(ch);
        utf16.append('\0');
    }
    EXPECT_EQ(ImportFormatOf(utf16), ImportFormat::AnkiText);
    EXPECT_EQ(ImportFormatOf("\xEF\xBB\xBF#html:false\n"), ImportFormat::AnkiText);
    // A leading "#" does not make an Anki header, so a table may begin with such a line.
    EXPECT_EQ(ImportFormatOf("# a comment\n"), ImportFormat::Table);
}

TEST(ImportFile, ARefusalNamesTheFile)
{
    test::TempFolder folder;
    const QString package = folder.Path(QStringLiteral("broken.apkg"));
    // The signature sends the file to the package reader, which then finds no archive. Its error
    // does not name the file, so the expected text has the added first sentence.
    test::WriteBytes(package, "PK\x03\x04 broken");
    EXPECT_EQ(Refusal(package),
        QStringLiteral("Файл «%1» не импортирован. Пакет Anki не прочитан: это не архив ZIP.")
            .arg(package));
    // A missing file is refused at the open, before the handler that adds the name, so this
    // message has its own beginning.
    const QString missing = folder.Path(QStringLiteral("missing.apkg"));
    EXPECT_EQ(Refusal(missing),
        QStringLiteral("Не удалось открыть файл «%1»: папка или файл не существует.").arg(missing));
    // A folder is refused even earlier, by the check made before the file is opened.
    EXPECT_TRUE(Refusal(folder.Path()).startsWith(QStringLiteral("Не удалось прочитать файл")));
}

TEST(ImportFile, HugeFilesAreRefusedUnread)
{
    test::TempFolder folder;
    // Sparse files: they cost no disk and are never read.
    const auto sparse = [&](const char* name, const QByteArray& start, qint64 size) {
        // Writes the real first bytes, then stretches the file with resize. The kind is therefore
        // told as usual, and only the size is out of bounds.
        const QString path = folder.Path(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(start), start.size());
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The result is the
    // 2048 МБ that the KVTML message below names.
    const qint64 twoGiB = qint64(2) << 30;
    EXPECT_TRUE(
        Refusal(sparse("huge.csv", "a,b\n", twoGiB)).contains(QStringLiteral("слишком велик")));
    EXPECT_TRUE(Refusal(sparse("huge.txt", "#separator:tab\n", twoGiB))
                    .contains(QStringLiteral("слишком велик")));
    // An opening root tag is enough to be taken for KVTML; the size is refused before any parsing
    // could find the tag unclosed.
    EXPECT_TRUE(
        Refusal(sparse("huge.kvtml", "<kvtml version=\"2.0\">", twoGiB))
            .contains(QStringLiteral("Файл KVTML слишком велик: 2048 МБ при пределе 64 МБ")));
    // Only the end is compared, since the file's name is put in front of the reader's error.
    EXPECT_TRUE(Refusal(sparse("huge.apkg", "PK\x03\x04", twoGiB))
                    .endsWith(QStringLiteral("Пакет Anki не прочитан: файл больше 1024 МБ.")));
}

} // namespace
} // namespace memoral
