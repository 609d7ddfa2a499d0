// Tests of Anki's packages read as sections and questions, hostile ones refused.

#include "core/imports/ankipackage.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <gtest/gtest.h>

namespace memoral {
namespace {

// Each section as "path: que=ans, …", each skip as "place: reason".
QStringList Shown(const Imported& imported)
{
    // Sections come first and skips after them, both in the order of the import. A test that
    // checks only the size of this list counts the two together: the fixture notes give three
    // sections and one skip, so 4.
    QStringList shown;
    for (const ImportedSection& section : imported.sections) {
        QStringList names;
        // A section with an empty path joins to nothing, so its string starts with ": ", as in ":
        // sans deck=без колоды".
        for (const std::string& name : section.path)
            names.push_back(FromCp1251(name));
        QStringList questions;
        for (const TTest& q : section.questions)
            questions.push_back(FromCp1251(q.Que) + u'=' + FromCp1251(q.Ans));
        shown.push_back(
            names.join(u'/') + QStringLiteral(": ") + questions.join(QStringLiteral(", ")));
    }
    for (const ImportedSkip& skip : imported.skipped)
        shown.push_back(skip.place + QStringLiteral(": ") + skip.reason);
    return shown;
}

// Gives the text of the Error that reading throws, or an empty string when the package was read,
// so an empty result means "accepted". An exception of another type is not caught here and fails
// the test.
QString Refusal(const QByteArray& package)
{
    try {
        ReadAnkiPackage(package);
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// An SQLite database made by running sql, as the bytes of its file.
QByteArray Database(const std::string& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message stays null when the SQL succeeds, and sqlite3_free takes null, so no branch is
    // needed.
    sqlite3_free(error);
    sqlite3_int64 size = 0;
    // With flags 0 SQLite hands out a buffer of its own, laid out as the database file would be on
    // disk. The bytes are copied into the result before that buffer is freed, and the caller owns
    // only the copy.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    QByteArray result(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return result;
}

// A zip of these members, deflated (or stored).
QByteArray Zip(const std::vector<std::pair<std::string, QByteArray>>& members, bool store = false)
{
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("p.zip"));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    // zip_source_buffer is told (last argument 0) not to own the data, and libzip reads it only in
    // zip_close. The byte arrays must therefore live until then. When the vector grows, the arrays
    // move but their heap data stays where it is, so the pointers already given remain valid.
    std::vector<QByteArray> kept;
    for (const auto& [name, bytes] : members) {
        kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(
            zip, kept.back().constData(), static_cast<zip_uint64_t>(kept.back().size()), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0);
        zip_set_file_compression(
            zip, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    // The archive is written to disk here, not by the calls above, so the file can be read back
    // only after this has succeeded.
    EXPECT_EQ(zip_close(zip), 0);
    return test::ReadBytes(path);
}

QByteArray Zstd(const QByteArray& bytes)
{
    // ZSTD_compressBound is the worst case for this input size, so the compression can't run out
    // of room. The array is cut to the real length afterwards.
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(bytes.size()))),
        Qt::Uninitialized);
    const size_t size = ZSTD_compress(out.data(), static_cast<size_t>(out.size()),
        bytes.constData(), static_cast<size_t>(bytes.size()), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// Each note stands for one rule. Note 1 has cards in decks 7 and 8 and belongs to 7, its first
// card's deck. Note 2's card lies in deck 99, but odid 7 names its home deck. Note 3 is a cloze
// with two numbers and gives two questions. Note 4 has no answer and is skipped. Note 5 has no
// card, so its section has an empty path. That makes five questions and one skip.
const std::string Notes = R"(
CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer,
  tags text, flds text, sfld integer, csum integer, flags integer, data text);
CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer,
  mod integer, usn integer, type integer, queue integer, due integer, ivl integer,
  factor integer, reps integer, lapses integer, left integer, odue integer, odid integer,
  flags integer, data text);
INSERT INTO notes (id, mid, flds) VALUES
  (1, 100, 'chat' || char(31) || '<b>кошка</b>'),
  (2, 100, 'chien<img src="dog.jpg">' || char(31) || 'собака[sound:dog.mp3]'),
  (3, 200, '{{c1::Paris}} is in {{c2::France}}' || char(31) || 'extra'),
  (4, 100, 'пусто' || char(31) || ''),
  (5, 100, 'sans deck' || char(31) || 'без колоды');
INSERT INTO cards (id, nid, did, ord, odid) VALUES
  (10, 1, 7, 0, 0), (11, 1, 8, 1, 0), (12, 2, 99, 0, 7), (13, 3, 8, 0, 0), (14, 3, 8, 1, 0),
  (15, 4, 7, 0, 0);
)";

// A collection of the older kind: decks and note types as JSON in "col".
QByteArray LegacyCollection()
{
    // The JSON objects are keyed by id as text: "type": 1 marks note type 200 as the cloze one,
    // and the "::" in deck 7's name puts it under "Языки".
    return Database(Notes + R"(
CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer,
  dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text,
  tags text);
INSERT INTO col (id, ver, models, decks) VALUES (1, 11,
  '{"100": {"name": "Basic", "type": 0}, "200": {"name": "Cloze", "type": 1}}',
  '{"1": {"name": "Default"}, "7": {"name": "Языки::Французский"}, "8": {"name": "Языки"},
    "99": {"name": "Filtered"}}');
)");
}

// A collection of the newer kind: decks and note types in tables, deck names split by 0x1F.
QByteArray NewCollection()
{
    // Holds the same notes, decks and note types as LegacyCollection, so both kinds must give the
    // same sections and the tests expect the same strings.
    return Database(Notes + R"(
CREATE TABLE col (id integer primary key, ver integer);
INSERT INTO col VALUES (1, 18);
CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs integer,
  usn integer, common blob, kind blob);
INSERT INTO decks (id, name) VALUES (1, 'Default'), (7, 'Языки' || char(31) || 'Французский'),
  (8, 'Языки'), (99, 'Filtered');
CREATE TABLE notetypes (id integer primary key not null, name text not null,
  mtime_secs integer, usn integer, config blob not null);
INSERT INTO notetypes VALUES (100, 'Basic', 0, 0, x''), (200, 'Cloze', 0, 0, x'08011a00');
)");
}

TEST(AnkiPackage, LegacyCollections)
{
    for (const char* name : { "collection.anki2", "collection.anki21" }) {
        const Imported imported
            = ReadAnkiPackage(Zip({ { name, LegacyCollection() }, { "media", "{}" } }));
        EXPECT_EQ(imported.format, ImportFormat::AnkiPackage);
        // The decks "Default" and "Filtered" give no section: no card lies in the first, and the
        // card in the second counts for deck 7.
        EXPECT_EQ(Shown(imported),
            (QStringList { ": sans deck=без колоды",
                "Языки: [...] is in France=Paris, Paris is "
                "in [...]=France",
                "Языки/Французский: chat=кошка, chien=собака", "Заметка 4: нет ответа" }))
            << name;
        // Note 2 holds both an image and a sound yet counts once, since notes are counted here and
        // not media files.
        EXPECT_EQ(imported.notesWithMedia, 1) << name;
    }
}

TEST(AnkiPackage, NewerCollectionCompressedWithZstd)
{
    // The "meta" member says version 3; the old name holds only a note asking to update.
    const QByteArray update = Database(Notes.substr(0, Notes.find("INSERT")) + R"(
INSERT INTO notes (id, mid, flds) VALUES (1, 1, 'Please update' || char(31) || 'x');)");
    const QByteArray package
        = Zip({ { "collection.anki2", update }, { "collection.anki21b", Zstd(NewCollection()) },
            { "meta", QByteArray("\x08\x03", 2) }, { "media", Zstd(QByteArray()) } });
    // Had the old member been read, "Please update" would stand in this list, so the exact match
    // also proves which collection was chosen.
    EXPECT_EQ(Shown(ReadAnkiPackage(package)),
        (QStringList { ": sans deck=без колоды",
            "Языки: [...] is in France=Paris, Paris is "
            "in [...]=France",
            "Языки/Французский: chat=кошка, chien=собака", "Заметка 4: нет ответа" }));
    // "meta" saying version 2 sends the reader to "collection.anki21".
    const QByteArray legacy = Zip({ { "collection.anki21", LegacyCollection() },
        { "collection.anki21b", "not zstd" }, { "meta", QByteArray("\x08\x02", 2) } });
    // The bytes of "collection.anki21b" can't be unpacked, so reaching the three sections and one
    // skip shows that this member was passed over.
    EXPECT_EQ(Shown(ReadAnkiPackage(legacy)).size(), 4);
}

TEST(AnkiPackage, AWalCollectionOpensFromMemory)
{
    QByteArray wal = LegacyCollection();
    // Bytes 18 and 19 of an SQLite header are the write and read versions of the format, and 2 in
    // both marks a write-ahead log database. SQLite can't open such a database from memory as it
    // stands, because that mode needs a file beside it.
    wal[18] = 2;
    wal[19] = 2;
    EXPECT_EQ(Shown(ReadAnkiPackage(Zip({ { "collection.anki2", wal } }))).size(), 4);
}

TEST(AnkiPackage, ANameThatClimbsOutIsNeverWritten)
{
    test::TempFolder folder;
    const QString before = QDir::currentPath();
    // With an empty folder as the working directory, a member written under a plain relative name
    // would show up in folder.Entries().
    ASSERT_TRUE(QDir::setCurrent(folder.Path()));
    const QByteArray package = Zip({ { "../../evil.txt", "owned" },
        { "/tmp/memoral-evil.txt", "owned" }, { "collection.anki2", LegacyCollection() } });
    const Imported imported = ReadAnkiPackage(package);
    // The working directory belongs to the whole process, so it is put back before the checks for
    // the tests that follow.
    QDir::setCurrent(before);
    // The five are chat, chien, two from the cloze note and sans deck: the odd member names don't
    // stop the collection from being read.
    EXPECT_EQ(imported.QuestionCount(), 5u);
    EXPECT_TRUE(folder.Entries().isEmpty()) << folder.Entries().join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/memoral-evil.txt")));
}

TEST(AnkiPackage, ZipBombsAreRefusedBeforeTheyUnpack)
{
    // 300 MiB of zeros deflate to about 300 KiB: more than the collection may take.
    const QByteArray zeros(300 * 1024 * 1024, '\0');
    const QByteArray bomb = Zip({ { "collection.anki2", zeros } });
    EXPECT_LT(bomb.size(), 1024 * 1024);
    // These zeros break both limits, 256 MiB and a ratio of 100, and the message expected is the
    // one about size.
    EXPECT_EQ(Refusal(bomb),
        QStringLiteral("Пакет Anki не прочитан: коллекция в нём распаковывается больше чем в "
                       "256 МБ."));
    // Within the size but packed more than a hundred times.
    const QByteArray dense = Zip({ { "collection.anki2", QByteArray(64 * 1024 * 1024, '\0') } });
    // 64 MiB is past the 32 MiB where the ratio starts to count and under the 256 MiB limit, so
    // only the ratio can refuse this one.
    EXPECT_EQ(Refusal(dense),
        QStringLiteral("Пакет Anki не прочитан: коллекция в нём сжата больше чем в 100 раз, как "
                       "в «zip-бомбе»."));
    // The same through zstd: its ratio gives it away first.
    const QByteArray zstdBomb = Zip(
        { { "collection.anki21b", Zstd(zeros) }, { "meta", QByteArray("\x08\x03", 2) } }, true);
    // The member is stored, not deflated, so the zip layer adds no compression and the ratio comes
    // from zstd alone.
    const QString zstdRefusal = Refusal(zstdBomb);
    EXPECT_TRUE(
        zstdRefusal.endsWith(QStringLiteral("сжата больше чем в 100 раз, как в «zip-бомбе».")))
        << zstdRefusal.toStdString();
}

TEST(AnkiPackage, ADamagedCollectionIsRefused)
{
    QByteArray damaged = LegacyCollection();
    // The pages after the first one overwritten.
    for (qsizetype i = 4096; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(i * 7);
    // The first page keeps its valid SQLite header, so the file still passes for a database and
    // the damage shows only when later pages are read. The next case fails earlier, at the header
    // itself.
    EXPECT_TRUE(
        Refusal(Zip({ { "collection.anki2", damaged } }))
            .startsWith(QStringLiteral("Пакет Anki не прочитан: коллекция в нём повреждена")))
        << Refusal(Zip({ { "collection.anki2", damaged } })).toStdString();
    EXPECT_EQ(Refusal(Zip({ { "collection.anki2", "SQLite? no" } })),
        QStringLiteral("Пакет Anki не прочитан: коллекция в нём не является базой SQLite."));
    // Only the first 46 characters are compared, up to "повре", which leaves the rest of the
    // message free. There is no "meta" here: the member is chosen because it is there.
    EXPECT_EQ(Refusal(Zip({ { "collection.anki21b", "not zstd at all" } })).left(46),
        QStringLiteral("Пакет Anki не прочитан: сжатая коллекция повре"));
    EXPECT_EQ(Refusal(Zip({ { "readme.txt", "x" } })),
        QStringLiteral("Пакет Anki не прочитан: в архиве нет коллекции Anki."));
    // The signature is right but no central directory follows, so this can't be opened as an
    // archive.
    EXPECT_EQ(Refusal("PK\x03\x04 and then nothing"),
        QStringLiteral("Пакет Anki не прочитан: это не архив ZIP."));
    QByteArray cut = Zip({ { "collection.anki2", LegacyCollection() } });
    // XOR with a nonzero value is sure to change the byte. Which check notices depends on where
    // the middle falls, so any refusal will do.
    cut[cut.size() / 2] = static_cast<char>(cut[cut.size() / 2] ^ 0x55);
    EXPECT_FALSE(Refusal(cut).isEmpty());
}

TEST(AnkiPackage, AHundredThousandNotesAreAllRead)
{
    // Keeps just the CREATE TABLE statements, without the fixture rows. The recursive query then
    // makes notes "q1"/"a1" to "q100000"/"a100000", with no cards, decks or note types. The limit
    // on SQLite steps must leave room for a collection of this size.
    std::string sql = Notes.substr(0, Notes.find("INSERT"));
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
           "INSERT INTO notes (id, mid, flds) SELECT i, 1, 'q' || i || char(31) || 'a' FROM n;"
           "CREATE TABLE col (id integer, decks text, models text);"
           "INSERT INTO col VALUES (1, '{}', '{}');";
    const Imported imported = ReadAnkiPackage(Zip({ { "collection.anki2", Database(sql) } }));
    EXPECT_EQ(imported.QuestionCount(), 100000u);
}

TEST(AnkiPackage, ATwoGibibyteFileIsRefusedUnread)
{
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("huge.apkg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("PK\x03\x04"), 4);
    // Resizing sets the length without writing the data. The shift is done in qint64 because 2 <<
    // 30 doesn't fit a 32-bit int.
    ASSERT_TRUE(file.resize(qint64(2) << 30));
    file.close();
    try {
        ReadAnkiPackageFile(path);
        // FAIL returns from the test and throws nothing, so the handler below can't swallow it.
        FAIL() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
            QStringLiteral("Пакет Anki не прочитан: файл больше 1024 МБ."));
    }
}

TEST(AnkiPackage, IsToldAsAZip)
{
    EXPECT_TRUE(LooksLikeZip(Zip({ { "a", "b" } })));
    // This is the end-of-directory signature, with which an archive without members begins.
    EXPECT_TRUE(LooksLikeZip("PK\x05\x06"));
    EXPECT_FALSE(LooksLikeZip("PK"));
    EXPECT_FALSE(LooksLikeZip("a,b"));
}

} // namespace
} // namespace memoral
