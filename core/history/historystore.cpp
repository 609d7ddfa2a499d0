// The learning history in SQLite, through its C API.
#include "core/history/historystore.h"

#include "core/history/questionkey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <unordered_map>

namespace memoral {

namespace {

// "MEMH" in the database header, so that another program's database is never taken for ours.
constexpr int ApplicationId = 0x4D454D48;
// Open() compares this for equality, so a file with user_version 2 would be moved aside as foreign
// while this is 1, and so would an older file once this is raised.
constexpr int SchemaVersion = 1;
// Thrown for a database that is not a history of ours (no SQLite code is negative).
constexpr int ForeignDatabase = -1;

// The index on hash is not unique, because different questions may share a hash; readers compare
// the question and answer bytes as well. The days table holds sums of what outcomes lists row by
// row, so RecordOne() writes both in the same transaction.
const char* const Schema = R"(
CREATE TABLE sections(
  id INTEGER PRIMARY KEY,
  path BLOB NOT NULL UNIQUE
);
CREATE TABLE questions(
  id INTEGER PRIMARY KEY,
  hash INTEGER NOT NULL,
  question BLOB NOT NULL,
  answer BLOB NOT NULL,
  phase INTEGER NOT NULL DEFAULT 0,
  due INTEGER NOT NULL DEFAULT 0,
  stability REAL NOT NULL DEFAULT 0,
  difficulty REAL NOT NULL DEFAULT 0,
  elapsed_days INTEGER NOT NULL DEFAULT 0,
  scheduled_days INTEGER NOT NULL DEFAULT 0,
  reps INTEGER NOT NULL DEFAULT 0,
  lapses INTEGER NOT NULL DEFAULT 0,
  learning_steps INTEGER NOT NULL DEFAULT 0,
  last_review INTEGER,
  first_review INTEGER,
  shown INTEGER NOT NULL DEFAULT 0,
  failed INTEGER NOT NULL DEFAULT 0,
  section INTEGER REFERENCES sections(id)
);
CREATE INDEX questions_hash ON questions(hash);
CREATE INDEX questions_failed ON questions(failed) WHERE failed > 0;
CREATE TABLE outcomes(
  id INTEGER PRIMARY KEY,
  at INTEGER NOT NULL,
  day INTEGER NOT NULL,
  question INTEGER NOT NULL REFERENCES questions(id),
  section INTEGER NOT NULL REFERENCES sections(id),
  outcome INTEGER NOT NULL,
  seconds REAL NOT NULL
);
CREATE TABLE days(
  day INTEGER PRIMARY KEY,
  good INTEGER NOT NULL DEFAULT 0,
  typo INTEGER NOT NULL DEFAULT 0,
  gaveup INTEGER NOT NULL DEFAULT 0,
  skipped INTEGER NOT NULL DEFAULT 0,
  closed INTEGER NOT NULL DEFAULT 0,
  introduced INTEGER NOT NULL DEFAULT 0
);
)";

// MemoryFrom() reads these ten columns by position, and updateQuestion binds ?2 to ?11 in the same
// order. A change here must be made in both of them and in the schema.
const char* const MemoryColumns = "phase, due, stability, difficulty, elapsed_days, "
                                  "scheduled_days, reps, lapses, learning_steps, last_review";

// A failed SQLite call inside the store; caught at each public function.
struct SqliteFailure
{
    // An SQLite result code, possibly an extended one, or ForeignDatabase. Whoever compares it
    // with a primary code masks it with 0xff first.
    int code;
};

// SQLITE_ROW and SQLITE_DONE are ordinary answers of sqlite3_step, so they pass along with
// SQLITE_OK; any other code leaves as an exception.
void Check(int code)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw SqliteFailure { code };
}

// Owns one prepared statement. The cycle is Run(), then Next() until it is false or Finish() when
// no rows matter; a reader that stops early calls Reset() or lets the object die.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        // If preparing fails, the constructor throws and the destructor does not run; nothing
        // leaks, since SQLite then hands back no statement.
        Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr));
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // A fresh run of the statement with these values bound from ?1 on.
    template<class... Values> Statement& Run(const Values&... values)
    {
        // The result of the reset is ignored on purpose: it only repeats the error of the previous
        // step, which Next() has already thrown. This is also what makes a statement usable again
        // after a failure.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        // SQLite numbers parameters from 1, and the fold over the comma operator binds strictly
        // left to right, so the first argument lands in ?1.
        int index = 0;
        (Bind(++index, values), ...);
        return *this;
    }
    // True while a row is there.
    bool Next()
    {
        const int code = sqlite3_step(s_);
        Check(code);
        return code == SQLITE_ROW;
    }
    // Done with the rows: the statement lets go of the database.
    void Reset() { sqlite3_reset(s_); }
    void Finish()
    {
        // A write takes effect only when it is stepped, so Run() alone changes nothing. If a step
        // throws, the reset is left to the next Run() or to the destructor.
        while (Next()) { }
        sqlite3_reset(s_);
    }

    int64_t Integer(int column) const { return sqlite3_column_int64(s_, column); }
    double Real(int column) const { return sqlite3_column_double(s_, column); }
    bool Null(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
    // The view points into SQLite's own memory and is valid only until the next step, reset or
    // finalize; copy it to keep it. NULL and a zero-length blob both come back as an empty view.
    std::string_view Bytes(int column) const
    {
        const void* data = sqlite3_column_blob(s_, column);
        const int size = sqlite3_column_bytes(s_, column);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size))
                    : std::string_view();
    }

private:
    void Bind(int index, int64_t value) { Check(sqlite3_bind_int64(s_, index, value)); }
    // Without this overload an int32_t argument would be ambiguous between the int64_t and the
    // double versions.
    void Bind(int index, int32_t value) { Check(sqlite3_bind_int64(s_, index, value)); }
    void Bind(int index, double value) { Check(sqlite3_bind_double(s_, index, value)); }
    void Bind(int index, std::string_view value)
    {
        // A null pointer would bind SQL NULL, which NOT NULL columns reject and which = never
        // matches, so an empty value gets a non-null pointer with length 0. SQLITE_TRANSIENT makes
        // SQLite copy the bytes, so the caller's buffer need not outlive the call.
        Check(sqlite3_bind_blob64(
            s_, index, value.empty() ? "" : value.data(), value.size(), SQLITE_TRANSIENT));
    }
    void Bind(int index, const std::string& value) { Bind(index, std::string_view(value)); }
    void Bind(int index, std::nullopt_t) { Check(sqlite3_bind_null(s_, index)); }
    void Bind(int index, const std::optional<int64_t>& value)
    {
        if (value)
            Bind(index, *value);
        else
            Bind(index, std::nullopt);
    }

    sqlite3_stmt* s_ = nullptr;
};

void Execute(sqlite3* db, const char* sql)
{
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// Returns 0 both when there is no row and when the value is NULL, as with max(id) over an empty
// table.
int64_t SingleInteger(sqlite3* db, const char* sql)
{
    Statement statement(db, sql);
    statement.Run();
    return statement.Next() ? statement.Integer(0) : 0;
}

// Reads the columns of MemoryColumns starting at column first: 3 in findQuestion, 2 in MemoryOf()
// and Memories(), depending on what each query selects before them.
MemoryState MemoryFrom(const Statement& row, int first)
{
    MemoryState memory;
    const int64_t phase = row.Integer(first);
    // A number outside 0 to 3 has no phase to be cast to, so a stored 7, for example, is read as
    // New.
    memory.Phase = phase >= 0 && phase <= 3 ? static_cast<MemoryPhase>(phase) : MemoryPhase::New;
    memory.Due = row.Integer(first + 1);
    memory.Stability = row.Real(first + 2);
    memory.Difficulty = row.Real(first + 3);
    memory.ElapsedDays = static_cast<int32_t>(row.Integer(first + 4));
    memory.ScheduledDays = static_cast<int32_t>(row.Integer(first + 5));
    memory.Reps = static_cast<int32_t>(row.Integer(first + 6));
    memory.Lapses = static_cast<int32_t>(row.Integer(first + 7));
    memory.LearningSteps = static_cast<int32_t>(row.Integer(first + 8));
    // NULL means no review yet and leaves LastReview empty; read as an integer it would turn into
    // time 0.
    if (!row.Null(first + 9))
        memory.LastReview = row.Integer(first + 9);
    // A state FSRS could not go on from is taken as never reviewed.
    if (memory.Phase != MemoryPhase::New && (memory.Stability <= 0 || memory.Difficulty < 1))
        memory = NewMemory(memory.Due);
    return memory;
}

QString Reason(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 0x30A,
    // and 0x0A is SQLITE_IOERR. The default branch shows the full code, for diagnosis.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("на диске нет места");
    case SQLITE_IOERR:
        return QStringLiteral("ошибка ввода-вывода");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("нет прав на запись");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("файл занят другой программой");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("файл повреждён");
    case SQLITE_CANTOPEN:
        return QStringLiteral("файл не открывается");
    case SQLITE_NOMEM:
        return QStringLiteral("недостаточно памяти");
    default:
        return QStringLiteral("ошибка SQLite %1 (%2)")
            .arg(code)
            .arg(QString::fromUtf8(sqlite3_errstr(code)));
    }
}

// True for the codes that make the store give up the file and start a new one; other failures
// leave the file where it is.
bool IsDamage(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// The journal names are checked too, because Damaged() moves the companions along with the
// database and a leftover "-wal" beside the new name would be taken for its journal. isSymLink()
// catches a link whose target is gone, for which exists() is false.
bool Occupied(const QString& name)
{
    for (const char* suffix : { "", "-wal", "-shm" }) {
        const QFileInfo info(name + QLatin1String(suffix));
        if (info.exists() || info.isSymLink())
            return true;
    }
    return false;
}

} // namespace

// One open connection with everything that depends on it. Replacing the object drops the cached
// section ids together with the handle, so ids of one file are never used in another.
struct HistoryStore::Database
{
    explicit Database(sqlite3* handle)
        : db(handle)
    {
    }
    ~Database()
    {
        // Members are destroyed only after this body has run, so the statements are finalized here
        // by hand, before the connection they belong to is closed.
        statements.reset();
        sqlite3_close_v2(db);
    }

    struct Statements
    {
        // Every statement is prepared at once, which needs the tables to exist; Open() therefore
        // builds this last. A missing table or column surfaces here as SQLITE_ERROR.
        explicit Statements(sqlite3* db)
            : findQuestion(db,
                (std::string("SELECT id, question, answer, ") + MemoryColumns
                    + " FROM questions WHERE hash = ?1")
                    .c_str())
            , insertQuestion(db, "INSERT INTO questions(hash, question, answer) VALUES(?1, ?2, ?3)")
            , updateQuestion(db,
                  "UPDATE questions SET phase = ?2, due = ?3, stability = ?4, difficulty = ?5, "
                  "elapsed_days = ?6, scheduled_days = ?7, reps = ?8, lapses = ?9, "
                  "learning_steps = ?10, last_review = ?11, "
                  "first_review = coalesce(first_review, ?12), shown = shown + 1, "
                  "failed = failed + ?13, section = ?14 WHERE id = ?1")
            , findSection(db, "SELECT id FROM sections WHERE path = ?1")
            , insertSection(db, "INSERT INTO sections(path) VALUES(?1)")
            , insertOutcome(db,
                  "INSERT INTO outcomes(at, day, question, section, outcome, seconds) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
            , countDay(db,
                  "INSERT INTO days(day, good, typo, gaveup, skipped, closed, introduced) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(day) DO UPDATE SET "
                  "good = good + excluded.good, typo = typo + excluded.typo, "
                  "gaveup = gaveup + excluded.gaveup, skipped = skipped + excluded.skipped, "
                  "closed = closed + excluded.closed, "
                  "introduced = introduced + excluded.introduced")
            , begin(db, "BEGIN IMMEDIATE")
            , commit(db, "COMMIT")
        {
        }
        Statement findQuestion;
        Statement insertQuestion;
        // coalesce keeps the first first_review ever stored, and a NULL in ?12 leaves it unset.
        // shown grows by one at each run, failed by ?13, which is 0 or 1.
        Statement updateQuestion;
        Statement findSection;
        Statement insertSection;
        Statement insertOutcome;
        // The first outcome of a day inserts its row; later ones hit the conflict on day and add
        // their values to it. With good at 4, another right answer brings 1 in excluded.good and
        // leaves 5.
        Statement countDay;
        // IMMEDIATE takes the write lock at the start, so a busy database is noticed before any
        // work is done and not between the reads and the writes.
        Statement begin;
        Statement commit;
    };

    sqlite3* db;
    std::unique_ptr<Statements> statements;
    // Section ids of committed rows only: a rolled back transaction empties it.
    std::unordered_map<std::string, int64_t> sections;
    // Those the open transaction found, kept once it is committed.
    std::vector<std::pair<std::string, int64_t>> pendingSections;
};

HistoryStore::HistoryStore(const QString& folder)
    : folder_(folder)
{
    Open();
}

// Defined here because unique_ptr needs the complete Database type to destroy it, and the header
// only declares it.
HistoryStore::~HistoryStore() = default;

QString HistoryStore::Path() const
{
    return QDir(folder_).filePath(QLatin1String(FileName));
}

bool HistoryStore::IsOpen() const
{
    return db_ != nullptr;
}

QString HistoryStore::TakeNotice()
{
    // Swapping with an empty string hands the message over and clears it in one go, so a second
    // call returns nothing until something new happens.
    QString notice;
    notice.swap(notice_);
    return notice;
}

bool HistoryStore::DiskFull() const
{
    return diskFull_;
}

void HistoryStore::Close()
{
    db_.reset();
}

// Returns whether a database is open at the end. Damaged() calls back into this method after
// moving the file away, which is why those branches answer with db_ and not with a plain false.
bool HistoryStore::Open()
{
    Close();
    const QString path = Path();
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile()) {
        Damaged(QStringLiteral("это не обычный файл"));
        return db_ != nullptr;
    }
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(
        path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes ownership before the result is checked, because sqlite3_open_v2 usually returns a
    // handle even when it fails, and that handle must be closed as well.
    auto database = std::make_unique<Database>(handle);
    if (opened != SQLITE_OK) {
        database.reset();
        if (IsDamage(opened)) {
            Damaged(Reason(opened));
            return db_ != nullptr;
        }
        // The same code as last time stays silent: InTransaction() tries to open again at every
        // write, and each try would otherwise raise the same message.
        if (lastFailure_ != opened)
            notice_ = QStringLiteral("Не удалось открыть историю ответов «%1»: %2. Ответы не "
                                     "записываются.")
                          .arg(QDir::toNativeSeparators(path), Reason(opened));
        lastFailure_ = opened;
        return false;
    }
    // From here on codes carry their detail in the higher bits, hence the 0xff masks in the
    // comparisons with primary codes.
    sqlite3_extended_result_codes(handle, 1);
    // A lock held by another program is waited for, up to three seconds, before SQLITE_BUSY is
    // reported.
    sqlite3_busy_timeout(handle, 3000);
    try {
        // Who the file belongs to is read before anything is changed in it.
        const int64_t application = SingleInteger(handle, "PRAGMA application_id");
        const int64_t version = SingleInteger(handle, "PRAGMA user_version");
        const int64_t objects = SingleInteger(handle, "SELECT count(*) FROM sqlite_master");
        // A file just created, or one of zero length, gives 0 for all three. A single table or a
        // set id is enough to make it somebody's database, which must not receive our schema.
        const bool fresh = application == 0 && version == 0 && objects == 0;
        if (!fresh && (application != ApplicationId || version != SchemaVersion))
            throw SqliteFailure { ForeignDatabase };
        {
            Statement wal(handle, "PRAGMA journal_mode = WAL");
            wal.Run();
            if (!wal.Next() || wal.Bytes(0) != "wal")
                throw SqliteFailure { SQLITE_CANTOPEN };
        }
        // Committed transactions survive the program's crash; only a power loss may take the
        // last ones back, and the database stays whole either way.
        Execute(handle, "PRAGMA synchronous = NORMAL");
        if (fresh) {
            // Tables, application id and version are committed together. A crash halfway leaves a
            // file that still counts as fresh, not one with tables but without our id.
            Execute(handle, "BEGIN IMMEDIATE");
            Execute(handle, Schema);
            Execute(handle,
                ("PRAGMA application_id = " + std::to_string(ApplicationId)
                    + "; PRAGMA user_version = " + std::to_string(SchemaVersion) + ";")
                    .c_str());
            Execute(handle, "COMMIT");
        }
        // Reading each table's last page finds a cut file at once.
        SingleInteger(handle, "SELECT max(id) FROM outcomes");
        // With no rows max() gives NULL and so 0; the results are not needed, only the exception
        // that a damaged page raises.
        SingleInteger(handle, "SELECT max(id) FROM questions");
        SingleInteger(handle, "SELECT max(day) FROM days");
        database->statements = std::make_unique<Database::Statements>(handle);
    } catch (const SqliteFailure& failure) {
        // The connection is closed before Damaged() renames the file, since Windows refuses to
        // rename a file that is open.
        database.reset();
        // Tables missing from a database of ours mean damage too.
        if (failure.code == ForeignDatabase || IsDamage(failure.code)
            || (failure.code & 0xff) == SQLITE_ERROR) {
            Damaged(failure.code == ForeignDatabase
                    ? QStringLiteral("это не история ответов этой программы")
                    : Reason(failure.code));
            return db_ != nullptr;
        }
        if (lastFailure_ != failure.code)
            notice_ = QStringLiteral("Не удалось открыть историю ответов «%1»: %2. Ответы не "
                                     "записываются.")
                          .arg(QDir::toNativeSeparators(path), Reason(failure.code));
        // A later successful open does not clear this; only a committed transaction in
        // InTransaction() does.
        lastFailure_ = failure.code;
        return false;
    }
    db_ = std::move(database);
    return true;
}

void HistoryStore::Damaged(const QString& reason)
{
    // Needed when the damage shows up during a read or a write, while db_ still holds the file
    // open.
    Close();
    const QString path = Path();
    const QString kept = path + QStringLiteral(".bad");
    QString name = kept;
    // Tries ".bad", then ".bad2", ".bad3" and so on until the name and both its journal names are
    // free, so an earlier kept file is not overwritten.
    for (int n = 2; Occupied(name); ++n)
        name = kept + QString::number(n);
    const QString file = QDir::toNativeSeparators(path);
    if (!QFile::rename(path, name)) {
        notice_ = QStringLiteral("Файл истории ответов «%1» повреждён или не читается (%2), и его "
                                 "не удалось переименовать. Ответы не записываются; каталог "
                                 "вопросов не затронут.")
                      .arg(file, reason);
        // The store stays closed here. Starting anew is impossible while the old file still has
        // the name.
        return;
    }
    // The journal files belong to the kept file: SQLite finds them by its name.
    for (const char* suffix : { "-wal", "-shm" }) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, name + QLatin1String(suffix));
    }
    notice_ = QStringLiteral("Файл истории ответов «%1» повреждён или не читается (%2). Он "
                             "сохранён под именем «%3», история ответов начата заново. Каталог "
                             "вопросов не затронут.")
                  .arg(file, reason, QFileInfo(name).fileName());
    // The new database; should it fail as well, its own message replaces this one.
    const QString moved = notice_;
    if (Open() || notice_.isEmpty())
        notice_ = moved;
}

// Cleans up after a failed call and says whether another attempt makes sense: true only when the
// file was damaged and Damaged() has dealt with it. The new database may still have failed to
// open, so callers check db_ again.
bool HistoryStore::Failed(int code, const QString& what)
{
    // Some errors, a full disk among them, can make SQLite roll back by itself. Autocommit is 0
    // only while a transaction is still open, and only then is there something to roll back.
    if (db_ && db_->db && sqlite3_get_autocommit(db_->db) == 0)
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (db_) {
        db_->sections.clear();
        // A section inserted as id 5 and rolled back leaves 5 free for another path. Kept here,
        // the pair would enter the cache at the next commit and file answers under the wrong
        // section.
        db_->pendingSections.clear();
    }
    if (IsDamage(code)) {
        Damaged(Reason(code));
        return true;
    }
    if ((code & 0xff) == SQLITE_FULL) {
        // The message is given once; diskFull_ stays set until a transaction commits, so the
        // writes that fail in between add nothing.
        if (!diskFull_)
            notice_ = QStringLiteral("История ответов не записывается: на диске нет места. Опрос "
                                     "продолжается; запись возобновится, когда место появится.");
        diskFull_ = true;
    } else if ((code & 0xff) != (lastFailure_ & 0xff)) {
        notice_ = QStringLiteral("Не удалось %1 историю ответов «%2»: %3.")
                      .arg(what, QDir::toNativeSeparators(Path()), Reason(code));
    }
    lastFailure_ = code;
    return false;
}

// Work reports failure by throwing SqliteFailure. It may run twice, so whatever it changes outside
// the database must bear being done again.
bool HistoryStore::InTransaction(const std::function<bool()>& work)
{
    // A damaged file is moved aside and the work is done once more in the new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A closed store is reopened here, so recording resumes by itself once the cause of the
        // failure is gone.
        if (!db_ && !Open())
            return false;
        try {
            db_->statements->begin.Run().Finish();
            work();
            db_->statements->commit.Run().Finish();
            // Only after COMMIT are the ids certain to exist. emplace ignores a path that is
            // already cached, so repeats in the list do no harm.
            for (auto& [path, id] : db_->pendingSections)
                db_->sections.emplace(std::move(path), id);
            db_->pendingSections.clear();
            diskFull_ = false;
            lastFailure_ = 0;
            return true;
        } catch (const SqliteFailure& failure) {
            if (!Failed(failure.code, QStringLiteral("записать")))
                return false;
        }
    }
    return false;
}

// Expects an open database and a transaction begun by InTransaction(); the read of the old memory
// and all the writes based on it must succeed or vanish together.
bool HistoryStore::RecordOne(
    const ShowingOutcome& outcome, const FsrsParameters& fsrs, std::optional<MemoryState>* memory)
{
    Database::Statements& s = *db_->statements;
    const Millis at = outcome.At.toMSecsSinceEpoch();
    const int64_t hash = QuestionHash(outcome.Question, outcome.Answer);
    int64_t id = 0;
    MemoryState before = NewMemory(at);
    s.findQuestion.Run(hash);
    while (s.findQuestion.Next()) {
        // The hash only narrows the search. Rows that share it are told apart by their full
        // question and answer, and without this test one question would inherit another's memory.
        if (s.findQuestion.Bytes(1) == outcome.Question
            && s.findQuestion.Bytes(2) == outcome.Answer) {
            id = s.findQuestion.Integer(0);
            before = MemoryFrom(s.findQuestion, 3);
            break;
        }
    }
    // SQLite numbers the rows of an empty table from 1, so 0 can stand for "not found". The new id
    // has to be read at once, before the next insert on this connection replaces it.
    if (id == 0) {
        s.insertQuestion.Run(hash, outcome.Question, outcome.Answer).Finish();
        id = sqlite3_last_insert_rowid(db_->db);
    }
    // The break above leaves the statement standing on a row; this ends the read before the same
    // table is updated.
    s.findQuestion.Reset();

    int64_t section = 0;
    if (const auto known = db_->sections.find(outcome.Section); known != db_->sections.end()) {
        section = known->second;
    } else {
        s.findSection.Run(outcome.Section);
        if (s.findSection.Next()) {
            section = s.findSection.Integer(0);
            s.findSection.Reset();
        } else {
            s.findSection.Reset();
            s.insertSection.Run(outcome.Section).Finish();
            section = sqlite3_last_insert_rowid(db_->db);
        }
        // The cache is not filled until the commit, so a second outcome of the same section in one
        // transaction comes this way again. The SELECT then finds the uncommitted row, and the
        // list gets a duplicate.
        db_->pendingSections.emplace_back(outcome.Section, section);
    }

    const std::optional<Rating> rating = RatingOf(outcome.Result);
    // Taken from the memory before the review, because Review() may move the phase on. A question
    // skipped three times and then answered counts as introduced on the day of the answer.
    const bool introduced = rating && before.Phase == MemoryPhase::New;
    const MemoryState after = rating ? Review(before, at, *rating, fsrs) : before;
    const bool gaveUp = outcome.Result == Outcome::GaveUp;
    // Runs for outcomes without a rating too: the memory is written back unchanged, while shown
    // and section are still updated.
    s.updateQuestion
        .Run(id, static_cast<int64_t>(after.Phase), after.Due, after.Stability, after.Difficulty,
            after.ElapsedDays, after.ScheduledDays, after.Reps, after.Lapses, after.LearningSteps,
            std::optional<int64_t>(after.LastReview),
            rating ? std::optional<int64_t>(at) : std::nullopt, int64_t { gaveUp }, section)
        .Finish();
    // The day is the calendar date in the time zone of At, while at is counted in UTC. A showing
    // at 00:30 in UTC+3 belongs to the day that has just begun there, although UTC still has the
    // previous date.
    const int64_t day = outcome.At.date().toJulianDay();
    s.insertOutcome.Run(at, day, id, section, static_cast<int64_t>(outcome.Result), outcome.Seconds)
        .Finish();
    // Gives 1 for the outcome's own kind and 0 for the others, so one of the five counters grows
    // at most.
    auto is = [&](Outcome kind) { return int64_t { outcome.Result == kind }; };
    s.countDay
        .Run(day, is(Outcome::RightAtOnce), is(Outcome::RightWithTypo), is(Outcome::GaveUp),
            is(Outcome::Skipped), is(Outcome::Closed), int64_t { introduced })
        .Finish();
    if (memory)
        *memory = after;
    return true;
}

std::optional<MemoryState> HistoryStore::Record(
    const ShowingOutcome& outcome, const FsrsParameters& fsrs)
{
    std::optional<MemoryState> memory;
    // RecordOne() fills memory before the commit, so a failed commit must discard it: the caller
    // would otherwise go on from a state that was not stored.
    if (!InTransaction([&] { return RecordOne(outcome, fsrs, &memory); }))
        return std::nullopt;
    return memory;
}

bool HistoryStore::RecordAll(
    const std::vector<ShowingOutcome>& outcomes, const FsrsParameters& fsrs)
{
    // One failure rolls back the whole list. Each outcome sees the memory left by those before it,
    // since they share the connection, and a retry after damage starts again from the first.
    return InTransaction([&] {
        for (const ShowingOutcome& outcome : outcomes)
            RecordOne(outcome, fsrs, nullptr);
        return true;
    });
}

// Unlike InTransaction(), this does not reopen a closed database. A failed read and a truly empty
// answer look the same to the caller.
template<class Result, class Work> Result HistoryStore::Read(Work&& work)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_)
            return Result {};
        try {
            return work(db_->db);
        } catch (const SqliteFailure& failure) {
            // A damaged file is moved aside, and the new one is read instead.
            if (!Failed(failure.code, QStringLiteral("прочитать")))
                return Result {};
        }
    }
    return Result {};
}

std::optional<MemoryState> HistoryStore::MemoryOf(
    std::string_view question, std::string_view answer)
{
    return Read<std::optional<MemoryState>>([&](sqlite3* db) -> std::optional<MemoryState> {
        // Local to the call, so it is finalized even when an exception leaves, before Failed()
        // closes and renames the file.
        Statement find(db,
            (std::string("SELECT question, answer, ") + MemoryColumns
                + " FROM questions WHERE hash = ?1")
                .c_str());
        find.Run(QuestionHash(question, answer));
        while (find.Next()) {
            if (find.Bytes(0) == question && find.Bytes(1) == answer)
                return MemoryFrom(find, 2);
        }
        return std::nullopt;
    });
}

std::vector<QuestionMemory> HistoryStore::Memories()
{
    return Read<std::vector<QuestionMemory>>([&](sqlite3* db) {
        std::vector<QuestionMemory> memories;
        // Ids are distinct and start at 1, so the largest is at least the number of rows, and
        // finding it needs no pass over the table.
        memories.reserve(static_cast<size_t>(SingleInteger(db, "SELECT max(id) FROM questions")));
        Statement all(
            db, (std::string("SELECT hash, failed, ") + MemoryColumns + " FROM questions").c_str());
        all.Run();
        while (all.Next())
            memories.push_back(
                { all.Integer(0), MemoryFrom(all, 2), static_cast<int32_t>(all.Integer(1)) });
        return memories;
    });
}

std::vector<DayTally> HistoryStore::Days(int64_t firstJulianDay, int64_t lastJulianDay)
{
    return Read<std::vector<DayTally>>([&](sqlite3* db) {
        std::vector<DayTally> days;
        // Both ends are included, and days without outcomes have no row, so the result may have
        // gaps.
        Statement range(db,
            "SELECT day, good, typo, gaveup, skipped, closed, introduced FROM days "
            "WHERE day BETWEEN ?1 AND ?2 ORDER BY day");
        range.Run(firstJulianDay, lastJulianDay);
        while (range.Next()) {
            auto count = [&](int column) { return static_cast<int32_t>(range.Integer(column)); };
            days.push_back(
                { range.Integer(0), count(1), count(2), count(3), count(4), count(5), count(6) });
        }
        return days;
    });
}

int32_t HistoryStore::IntroducedOn(const QDate& day)
{
    // day is the primary key, so a range of one day yields one row at most.
    const std::vector<DayTally> days = Days(day.toJulianDay(), day.toJulianDay());
    return days.empty() ? 0 : days.front().Introduced;
}

std::vector<FailedQuestion> HistoryStore::MostFailed(int limit)
{
    return Read<std::vector<FailedQuestion>>([&](sqlite3* db) {
        std::vector<FailedQuestion> failed;
        // The LEFT JOIN keeps a question whose section is NULL, with an empty path. On equal
        // failures the one shown less often comes first: 3 of 4 goes before 3 of 10.
        Statement top(db,
            "SELECT q.question, q.answer, s.path, q.failed, q.shown FROM questions AS q "
            "LEFT JOIN sections AS s ON s.id = q.section WHERE q.failed > 0 "
            "ORDER BY q.failed DESC, q.shown, q.id LIMIT ?1");
        top.Run(int64_t { limit });
        // The texts are copied into strings because the next step invalidates the views.
        while (top.Next())
            failed.push_back(
                { std::string(top.Bytes(0)), std::string(top.Bytes(1)), std::string(top.Bytes(2)),
                    static_cast<int32_t>(top.Integer(3)), static_cast<int32_t>(top.Integer(4)) });
        return failed;
    });
}

int64_t HistoryStore::OutcomeTotal()
{
    return Read<int64_t>(
        [&](sqlite3* db) { return SingleInteger(db, "SELECT count(*) FROM outcomes"); });
}

void HistoryStore::LimitGrowthForTest(int pages)
{
    if (!db_)
        return;
    try {
        // With 12 pages in the file and pages at 3 the limit becomes 15, and a write that needs a
        // sixteenth fails with SQLITE_FULL. The limit belongs to this connection and is gone once
        // the database is reopened.
        const int64_t limit
            = pages < 0 ? 0x7ffffffe : SingleInteger(db_->db, "PRAGMA page_count") + pages;
        SingleInteger(db_->db, ("PRAGMA max_page_count = " + std::to_string(limit)).c_str());
    } catch (const SqliteFailure&) {
    }
}

} // namespace memoral
