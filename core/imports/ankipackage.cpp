/*
 * Reads an Anki package, from a file or from memory, into an import. ReadPackage opens the ZIP
 * archive, learns from "meta" which collection to take, and unpacks it, with a second zstd step
 * for the newest kind. ReadCollection then opens those bytes as an SQLite database in memory,
 * gathers decks, note types and the first card of each note, and hands the notes over one by one
 * in order of id. Sizes and cancelling are checked while the data is being unpacked. A failure
 * ends in an Error thrown by Fail, a cancel in ReadCancelled.
 */
#include "core/imports/ankipackage.h"

#include "core/imports/ankinote.h"
#include "core/system/error.h"
#include "core/system/progress.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace memoral {

namespace {

// The reason is set into a sentence that brings its own full stop, so it is a clause without one.
// Since this never returns, callers may use a pointer right after their check.
[[noreturn]] void Fail(const QString& reason)
{
    throw Error(QStringLiteral("Пакет Anki не прочитан: %1.").arg(reason).toStdString());
}

// Past this size of a collection the compression ratio is watched too.
constexpr qint64 RatioWatchedFrom = qint64(32) * 1024 * 1024;
// SQLite's steps between two calls of the progress handler, and the calls allowed.
constexpr int StepsPerCall = 10000;
// The count runs over all queries of a collection together: 10000 steps times 200000 calls allow
// two thousand million steps in total.
constexpr int MaxCalls = 200000;

QString MiB(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// Called with the size so far, again and again as the output grows. A packed size of 0 means
// unknown and counts as one byte, which keeps the division defined. Up to and including 32 MiB
// only the absolute limit matters, so a small collection may be compressed as tightly as it likes.
void CheckUnpacked(qint64 unpacked, qint64 packed)
{
    if (unpacked > MaxAnkiCollectionSize)
        Fail(QStringLiteral("коллекция в нём распаковывается больше чем в %1 МБ")
                 .arg(MiB(MaxAnkiCollectionSize)));
    if (unpacked > RatioWatchedFrom
        && unpacked / std::max<qint64>(packed, 1) > MaxAnkiCompressionRatio)
        Fail(QStringLiteral("коллекция в нём сжата больше чем в %1 раз, как в «zip-бомбе»")
                 .arg(MaxAnkiCompressionRatio));
}

// Discarding closes the archive without writing anything back, which fits one that is only read.
struct ZipCloser
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

using Zip = std::unique_ptr<zip_t, ZipCloser>;

Zip OpenZip(zip_source_t* source)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // The code is read before the error object is released, since it picks the message below.
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!zip) {
        // On success the archive owns the source and frees it when closed. On failure it still
        // belongs to us and has to be freed here, before Fail throws.
        zip_source_free(source);
        Fail(code == ZIP_ER_NOZIP ? QStringLiteral("это не архив ZIP")
                                  : QStringLiteral("архив ZIP повреждён"));
    }
    return Zip(zip);
}

// The member's bytes, at most limit of them; nullopt when there is no such member.
std::optional<QByteArray> ReadMember(zip_t* zip, const char* name, qint64 limit)
{
    const zip_int64_t index = zip_name_locate(zip, name, ZIP_FL_ENC_RAW);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        Fail(QStringLiteral("архив ZIP повреждён"));
    const qint64 packed
        = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(stat.comp_size) : 0;
    // The declared size is checked before a byte is unpacked. It is unsigned, so it is capped
    // first; a huge value would otherwise turn negative and pass.
    if (stat.valid & ZIP_STAT_SIZE)
        CheckUnpacked(static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX)), packed);
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        Fail(QStringLiteral("член архива «%1» не распаковывается").arg(QLatin1StringView(name)));
    QByteArray bytes;
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        // The figures of the zip may lie: the unpacking itself stops past the limit.
        if (bytes.size() > limit) {
            CheckUnpacked(bytes.size(), packed);
            // With the collection's limit the check above has already thrown. With the small limit
            // of "meta" the bytes are returned, and their length above the limit tells ReadPackage
            // to refuse them.
            return bytes;
        }
        CheckReadCancelled();
        const qsizetype at = bytes.size();
        // The buffer grows by a whole chunk and is cut back to what was really read, also on the
        // last round, where that is nothing.
        bytes.resize(at + Chunk);
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + at, Chunk);
        if (read < 0)
            Fail(QStringLiteral("член архива «%1» повреждён").arg(QLatin1StringView(name)));
        bytes.resize(at + read);
        if (read == 0)
            break;
        CheckUnpacked(bytes.size(), packed);
    }
    return bytes;
}

QByteArray Unzstd(const QByteArray& packed)
{
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!ctx)
        Fail(QStringLiteral("нехватка памяти"));
    // A window beyond the collection's own limit is refused by zstd at once.
    ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax, 28);
    QByteArray out;
    ZSTD_inBuffer in { packed.constData(), static_cast<size_t>(packed.size()), 0 };
    constexpr size_t Chunk = 1 << 20;
    // Zero means that a frame is complete and fully written out. Starting with a nonzero value
    // makes empty input enter the loop, where it is refused instead of passing as an empty
    // collection. Several frames in a row are unpacked one after another, as input remains.
    size_t last = 1;
    while (in.pos < in.size || last != 0) {
        CheckReadCancelled();
        const qsizetype at = out.size();
        out.resize(at + static_cast<qsizetype>(Chunk));
        ZSTD_outBuffer buffer { out.data() + at, Chunk, 0 };
        last = ZSTD_decompressStream(ctx.get(), &buffer, &in);
        if (ZSTD_isError(last))
            Fail(QStringLiteral("сжатая коллекция повреждена (%1)")
                     .arg(QLatin1StringView(ZSTD_getErrorName(last))));
        out.resize(at + static_cast<qsizetype>(buffer.pos));
        CheckUnpacked(out.size(), packed.size());
        // No output, no input left and an unfinished frame: without this check the loop would
        // never end on a file that was cut short.
        if (buffer.pos == 0 && in.pos == in.size && last != 0)
            Fail(QStringLiteral("сжатая коллекция обрывается"));
    }
    return out;
}

// A varint field of a protobuf message (the first with that number), or nullopt.
std::optional<uint64_t> ProtoVarint(QByteArrayView message, uint32_t wanted)
{
    // Walks the fields in order and skips those not wanted by their wire type. Each step is
    // checked against the end of the message first, so a broken message gives nullopt and is never
    // read past its end.
    const auto* p = reinterpret_cast<const unsigned char*>(message.data());
    const auto* const end = p + message.size();
    // Seven bits per byte, lowest group first, and the high bit says that more follow: AC 02 is 44
    // + 2 * 128 = 300. After ten bytes, or at the end of the message, it gives up.
    const auto varint = [&](uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64 && p < end; shift += 7) {
            const unsigned char b = *p++;
            value |= uint64_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    };
    while (p < end) {
        uint64_t key = 0;
        if (!varint(key))
            return std::nullopt;
        // The key holds the field number above three bits of wire type. In the message 08 03 the
        // key 8 is field 1 of type 0, a varint, and its value is 3.
        const uint32_t field = static_cast<uint32_t>(key >> 3);
        uint64_t value = 0;
        switch (key & 7) {
        case 0:
            if (!varint(value))
                return std::nullopt;
            if (field == wanted)
                return value;
            break;
        case 1:
            if (end - p < 8)
                return std::nullopt;
            p += 8;
            break;
        case 2:
            // The length is compared with what is left before the pointer moves, as a huge one
            // would carry it far outside the message.
            if (!varint(value) || value > static_cast<uint64_t>(end - p))
                return std::nullopt;
            p += value;
            break;
        case 5:
            if (end - p < 4)
                return std::nullopt;
            p += 4;
            break;
        // Other wire types carry no length that could be skipped, so the search ends.
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// sqlite3_close refuses to close while statements are alive. They are held in local variables of
// Each and HasTable, so they are gone before the connection.
struct DbCloser
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtCloser
{
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// An SQLite database read from a byte array, with a limit on work and a way to cancel. The
// progress handler keeps a pointer to the object, so it must stay where it was built.
class Collection
{
public:
    // bytes must outlive the object: the database is read from them in place.
    explicit Collection(QByteArray& bytes)
    {
        // The size is checked against SQLite's 100-byte header, which also makes the access to
        // bytes 18 and 19 below valid.
        if (!bytes.startsWith(QByteArrayView("SQLite format 3\0", 16)) || bytes.size() < 100)
            Fail(QStringLiteral("коллекция в нём не является базой SQLite"));
        // A collection left in WAL mode opens from memory only as a rollback-journal one.
        if (bytes[18] == 2 && bytes[19] == 2) {
            // These two header bytes are the write and read versions of the format, 2 for WAL and
            // 1 for a rollback journal. They are changed in the caller's array, which is why it is
            // not const.
            bytes[18] = 1;
            bytes[19] = 1;
        }
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        // Taken over before the result is looked at, since SQLite may return a handle that needs
        // closing even when opening fails.
        db_.reset(db);
        if (opened != SQLITE_OK)
            Fail(QStringLiteral("нехватка памяти"));
        // The settings and limits come before the database is attached, so they already hold when
        // its schema is first read. Triggers and views from the file stay off, and no string, blob
        // or row may exceed 64 MiB.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 64 * 1024 * 1024);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_progress_handler(db, StepsPerCall, &Collection::Progress, this);
        // SQLite works on the array itself: without the flags for freeing or resizing, it neither
        // releases nor enlarges the memory.
        if (sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(bytes.data()),
                bytes.size(), bytes.size(), SQLITE_DESERIALIZE_READONLY)
            != SQLITE_OK)
            Failed();
    }

    [[noreturn]] void Failed()
    {
        // A cancel and a spent step budget both reach the caller as an interrupted statement, so
        // the two are told apart here before SQLite's own message is used.
        if (cancelled_)
            throw ReadCancelled();
        if (calls_ > MaxCalls)
            Fail(QStringLiteral("коллекцию не удалось прочитать за разумное время"));
        Fail(QStringLiteral("коллекция в нём повреждена (%1)")
                 .arg(QString::fromUtf8(sqlite3_errmsg(db_.get()))));
    }

    // Runs the query, each row to row; a failure stops the import.
    template<typename Row> void Each(const char* sql, Row row)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
            Failed();
        // Owned from here on, so the statement is finalised also when Failed or the row callback
        // throws.
        std::unique_ptr<sqlite3_stmt, StmtCloser> stmt(raw);
        for (;;) {
            const int step = sqlite3_step(raw);
            if (step == SQLITE_DONE)
                return;
            if (step != SQLITE_ROW)
                Failed();
            row(raw);
        }
    }

    bool HasTable(const char* name)
    {
        bool found = false;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(),
                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &raw, nullptr)
            != SQLITE_OK)
            Failed();
        std::unique_ptr<sqlite3_stmt, StmtCloser> stmt(raw);
        // The name is not copied; it only has to last until the statement is finalised at the end
        // of this method.
        sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
        const int step = sqlite3_step(raw);
        if (step == SQLITE_ROW)
            found = true;
        else if (step != SQLITE_DONE)
            Failed();
        return found;
    }

private:
    // SQLite's own C code calls it, so a cancel is noted and SQLite told to stop; Failed
    // throws it then.
    static int Progress(void* self)
    {
        auto* collection = static_cast<Collection*>(self);
        try {
            CheckReadCancelled();
        } catch (const ReadCancelled&) {
            collection->cancelled_ = true;
            return 1;
        }
        // A nonzero result interrupts the running statement; the 200001st call is the first to
        // give it.
        return ++collection->calls_ > MaxCalls ? 1 : 0;
    }

    std::unique_ptr<sqlite3, DbCloser> db_;
    int calls_ = 0;
    bool cancelled_ = false;
};

QString Column(sqlite3_stmt* stmt, int column)
{
    // The text has to be fetched before its length, because the fetch may convert the value and
    // change the byte count. NULL becomes a null string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// Only a view into SQLite's row, valid until the next step, so it must be used up within the row
// callback.
QByteArrayView Blob(sqlite3_stmt* stmt, int column)
{
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return blob ? QByteArrayView(blob, sqlite3_column_bytes(stmt, column)) : QByteArrayView();
}

// Text that is no JSON object gives an empty one, so a damaged "col" means no deck names and no
// cloze types, not a failure.
QJsonObject JsonObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The bytes are taken by value: this function then owns the memory that the collection reads in
// place, and the parameter outlives the local object.
Imported ReadCollection(QByteArray bytes)
{
    Collection collection(bytes);
    if (!collection.HasTable("notes"))
        Fail(QStringLiteral("в коллекции нет заметок"));

    // Deck names by id, and which note types are cloze ones: in tables of their own in newer
    // collections, as JSON in "col" before.
    QHash<qint64, QString> decks;
    QHash<qint64, bool> cloze;
    if (collection.HasTable("decks") && collection.HasTable("notetypes")) {
        collection.Each("SELECT id, name FROM decks",
            [&](sqlite3_stmt* row) { decks.insert(sqlite3_column_int64(row, 0), Column(row, 1)); });
        collection.Each("SELECT id, config FROM notetypes", [&](sqlite3_stmt* row) {
            // A config without the field gives nullopt, which does not equal 1, so the type counts
            // as an ordinary one.
            cloze.insert(sqlite3_column_int64(row, 0), ProtoVarint(Blob(row, 1), 1) == 1u);
        });
    } else if (collection.HasTable("col")) {
        collection.Each("SELECT decks, models FROM col LIMIT 1", [&](sqlite3_stmt* row) {
            const QJsonObject deckObjects = JsonObject(Column(row, 0));
            for (auto it = deckObjects.begin(); it != deckObjects.end(); ++it)
                decks.insert(it.key().toLongLong(), it.value().toObject().value("name").toString());
            const QJsonObject models = JsonObject(Column(row, 1));
            for (auto it = models.begin(); it != models.end(); ++it)
                cloze.insert(
                    it.key().toLongLong(), it.value().toObject().value("type").toInt() == 1);
        });
    }
    // Each note's deck: that of its first card; a card in a filtered deck counts for its home.
    std::map<qint64, std::pair<qint64, qint64>> deckOfNote; // note -> (ord, deck)
    if (collection.HasTable("cards")) {
        collection.Each("SELECT nid, ord, did, odid FROM cards", [&](sqlite3_stmt* row) {
            const qint64 note = sqlite3_column_int64(row, 0);
            const qint64 ord = sqlite3_column_int64(row, 1);
            const qint64 home = sqlite3_column_int64(row, 3);
            const qint64 deck = home != 0 ? home : sqlite3_column_int64(row, 2);
            // Cards come in no fixed order, so the lowest ord seen so far wins. After (1, deck 5)
            // a card (0, deck 7) moves the note to deck 7, while an equal ord changes nothing.
            const auto [it, made] = deckOfNote.try_emplace(note, ord, deck);
            if (!made && ord < it->second.first)
                it->second = { ord, deck };
        });
    }
    ImportBuilder builder(ImportFormat::AnkiPackage);
    int position = 0;
    collection.Each("SELECT id, mid, flds FROM notes ORDER BY id", [&](sqlite3_stmt* row) {
        AnkiNote note;
        // Counted before anything can be skipped, so the number in the report is the note's place
        // by id, from 1.
        note.place = QStringLiteral("Заметка %1").arg(++position);
        note.fields = Column(row, 2).split(QChar(0x1F));
        // An unknown note type gives false and the note is read as an ordinary one.
        note.cloze = cloze.value(sqlite3_column_int64(row, 1));
        // A note without cards keeps an empty deck path, as does one whose deck has no known name.
        if (const auto it = deckOfNote.find(sqlite3_column_int64(row, 0)); it != deckOfNote.end())
            note.deck = AnkiDeckPath(decks.value(it->second.second));
        AddAnkiNote(builder, note);
    });
    return builder.Take();
}

Imported ReadPackage(zip_source_t* source)
{
    const Zip zip = OpenZip(source);
    // Newer packages say in "meta" which collection they hold: 1 "collection.anki2",
    // 2 "collection.anki21", 3 "collection.anki21b".
    uint64_t version = 0;
    // A package without "meta" leaves the version at 0.
    if (const std::optional<QByteArray> meta = ReadMember(zip.get(), "meta", 4096)) {
        if (meta->size() > 4096)
            Fail(QStringLiteral("его описание «meta» повреждено"));
        version = ProtoVarint(*meta, 1).value_or(0);
    }
    const char* const names[] = { "collection.anki21b", "collection.anki21", "collection.anki2" };
    // An index into names, which run from newest to oldest. Version 1 starts at the last name, 2
    // at the middle one, and anything else, 0 included, tries all three. The order of the names,
    // these indices and the zstd test on index 0 below must be changed together.
    const int first = version == 1 ? 2 : version == 2 ? 1 : 0;
    for (int i = first; i < 3; ++i) {
        std::optional<QByteArray> collection
            = ReadMember(zip.get(), names[i], MaxAnkiCollectionSize);
        // A missing member is no error yet: the next older name is tried, and only after the last
        // one does the package count as empty.
        if (!collection)
            continue;
        return ReadCollection(i == 0 ? Unzstd(*collection) : std::move(*collection));
    }
    Fail(QStringLiteral("в архиве нет коллекции Anki"));
}

} // namespace

bool LooksLikeZip(QByteArrayView bytes)
{
    // The first mark starts an archive with members, the second an empty one. Only the very first
    // bytes are compared.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

Imported ReadAnkiPackageFile(const QString& path)
{
    // Checked before the file is opened as an archive.
    const QFileInfo info(path);
    if (info.size() > MaxAnkiPackageSize)
        Fail(QStringLiteral("файл больше %1 МБ").arg(MiB(MaxAnkiPackageSize)));
    zip_error_t error;
    zip_error_init(&error);
    // Reads from offset 0 to the end of the file, which -1 stands for. Nothing here frees the
    // source, since OpenZip passes it to the archive or frees it on failure.
    zip_source_t* source
        = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    zip_error_fini(&error);
    if (!source)
        Fail(QStringLiteral("файл не открывается"));
    return ReadPackage(source);
}

Imported ReadAnkiPackage(QByteArrayView bytes)
{
    if (bytes.size() > MaxAnkiPackageSize)
        Fail(QStringLiteral("файл больше %1 МБ").arg(MiB(MaxAnkiPackageSize)));
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the memory with the caller, so bytes must stay valid until ReadPackage has
    // returned.
    zip_source_t* source = zip_source_buffer_create(
        bytes.data(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_error_fini(&error);
    if (!source)
        Fail(QStringLiteral("нехватка памяти"));
    return ReadPackage(source);
}

} // namespace memoral
