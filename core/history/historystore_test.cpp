/*
 * Runs HistoryStore against real files in a temporary folder and checks what it keeps, what it
 * tells the user and how it carries on after trouble. Outcomes built by Showing go in through
 * Record or RecordAll and come back through the store's own queries or, in some tests, through a
 * second read-only SQLite connection. TakeNotice hands a message over once, so the place of each
 * call in a test matters. Inner braces close a store or a connection before the next step reopens
 * or alters its file.
 */
#include "core/history/historystore.h"

#include "core/history/questionkey.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimeZone>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace memoral {
namespace {

// The zone is fixed, so day boundaries do not depend on the machine's own. Moscow(4, 0, 1) is
// 21:01 UTC on 3 March, and a tally by UTC days would put it on the wrong date.
QDateTime Moscow(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone("Europe/Moscow"));
}

// Question and answer together identify a question, so tests vary these to get separate memories;
// the section may differ freely. The 4.5 seconds are read back from the raw table below.
ShowingOutcome Showing(const QDateTime& at, const std::string& question, Outcome result,
    const std::string& section = "Города", const std::string& answer = "answer")
{
    return ShowingOutcome { at, question, answer, section, result, 4.5 };
}

// The database file as another reader sees it: opened apart from the store.
class RawDatabase
{
public:
    explicit RawDatabase(const QString& path)
    {
        // SQLite may hand out a connection even when opening fails, so the result is kept in ok_
        // and the destructor closes db_ either way; closing a null pointer does nothing.
        ok_ = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK;
    }
    ~RawDatabase() { sqlite3_close_v2(db_); }
    bool Ok() const { return ok_; }
    // Gives the first column of the rows, one per line. A statement that cannot be prepared comes
    // back as text starting with "error: ", which a failed comparison then prints and a caller can
    // test for.
    std::string Text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_);
        std::string text;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (!text.empty())
                text += "\n";
            const unsigned char* value = sqlite3_column_text(statement, 0);
            // The pointer from SQLite is valid only until the next step or finalize, so the value
            // is copied at once. An SQL NULL arrives as a null pointer and is written as a word.
            text += value ? reinterpret_cast<const char*>(value) : "NULL";
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// GoogleTest builds a new fixture for each test, so each starts with its own folder. Stores are
// locals of the test body and are closed before folder_ is destroyed.
class History : public ::testing::Test
{
protected:
    QString File(const QString& name = QStringLiteral("history.db")) const
    {
        return folder_.Path(name);
    }

    test::TempFolder folder_;
    FsrsParameters fsrs_;
};

TEST_F(History, ANewDatabaseInWalModeKeepsEachOutcome)
{
    {
        HistoryStore store(folder_.Path());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.TakeNotice().isEmpty());
        EXPECT_EQ(store.Path(), File());
        const std::optional<MemoryState> memory
            = store.Record(Showing(Moscow(2, 10), "Столица Франции", Outcome::RightAtOnce), fsrs_);
        ASSERT_TRUE(memory);
        EXPECT_EQ(memory->Phase, MemoryPhase::Learning);
        // The first right answer at 10:00 leads to a learning step of ten minutes, so the question
        // is due at 10:10.
        EXPECT_EQ(memory->Due, Moscow(2, 10, 10).toMSecsSinceEpoch());
        // Still open: the outcome is in the write-ahead log, and a reader sees it.
        RawDatabase raw(File());
        ASSERT_TRUE(raw.Ok());
        // WAL mode is a property of the database file, so a separate connection reports it too.
        EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.Text("SELECT count(*) FROM outcomes"), "1");
        // The outcome is stored as its enum number: 1 is RightAtOnce.
        EXPECT_EQ(raw.Text("SELECT outcome || ' ' || seconds FROM outcomes"), "1 4.5");
    }
    // The first store is closed by now, so what follows must come from the file.
    HistoryStore again(folder_.Path());
    EXPECT_TRUE(again.TakeNotice().isEmpty());
    EXPECT_EQ(again.OutcomeTotal(), 1);
    const std::optional<MemoryState> kept = again.MemoryOf("Столица Франции", "answer");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Reps, 1);
    EXPECT_EQ(again.Days(0, 1 << 30),
        (std::vector<DayTally> { { QDate(2026, 3, 2).toJulianDay(), 1, 0, 0, 0, 0, 1 } }));
}

TEST_F(History, AQuestionIsKnownByItsTextsWhereverItIs)
{
    HistoryStore store(folder_.Path());
    store.Record(Showing(Moscow(2, 10), "Q", Outcome::RightAtOnce, "A"), fsrs_);
    // The section differs from the first showing, yet this counts as a second review of the same
    // question.
    store.Record(Showing(Moscow(2, 10, 11), "Q", Outcome::GaveUp, "B / C"), fsrs_);
    // The same question with another answer is another question.
    store.Record(Showing(Moscow(2, 11), "Q", Outcome::RightAtOnce, "A", "other"), fsrs_);
    const std::optional<MemoryState> moved = store.MemoryOf("Q", "answer");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Reps, 2);
    const std::optional<MemoryState> other = store.MemoryOf("Q", "other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Reps, 1);
    // A text that is merely a beginning of the stored answer must not match.
    EXPECT_FALSE(store.MemoryOf("Q", "answe"));
    EXPECT_EQ(store.Memories().size(), 2u);
    const std::vector<FailedQuestion> failed = store.MostFailed(20);
    // The question with the answer "other" was never given up, so it is absent from the list.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Answer, "answer");
    EXPECT_EQ(failed[0].Section, "B / C"); // where it was last shown
    EXPECT_EQ(failed[0].Shown, 2);
    EXPECT_EQ(failed[0].Failed, 1);
}

TEST_F(History, SkipsAndClosesAreCountedButAreNoReview)
{
    HistoryStore store(folder_.Path());
    // Both outcomes leave a memory behind, but it stays in the New phase with no repetitions, so
    // the question is not yet introduced.
    for (Outcome outcome : { Outcome::Skipped, Outcome::Closed })
        store.Record(Showing(Moscow(3, 9), "Q", outcome), fsrs_);
    const std::optional<MemoryState> memory = store.MemoryOf("Q", "answer");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->Phase, MemoryPhase::New);
    EXPECT_EQ(memory->Reps, 0);
    EXPECT_EQ(store.IntroducedOn(QDate(2026, 3, 3)), 0);
    // Q's first review, at 23:59, introduces it on 3 March, beside the skip and the close of that
    // morning. Its second, two minutes later, belongs to 4 March and introduces nothing; R does.
    // Hence one introduction on each day, and two right answers on the second.
    store.Record(Showing(Moscow(3, 23, 59), "Q", Outcome::RightWithTypo), fsrs_);
    store.Record(Showing(Moscow(4, 0, 1), "Q", Outcome::RightAtOnce), fsrs_);
    store.Record(Showing(Moscow(4, 8), "R", Outcome::RightAtOnce), fsrs_);
    // The day is the user's: one minute before midnight in Moscow, and one after.
    EXPECT_EQ(store.Days(QDate(2026, 3, 3).toJulianDay(), QDate(2026, 3, 4).toJulianDay()),
        (std::vector<DayTally> { { QDate(2026, 3, 3).toJulianDay(), 0, 1, 0, 1, 1, 1 },
            { QDate(2026, 3, 4).toJulianDay(), 2, 0, 0, 0, 0, 1 } }));
    EXPECT_EQ(store.IntroducedOn(QDate(2026, 3, 4)), 1);
    EXPECT_EQ(store.MemoryOf("Q", "answer")->Reps, 2);
}

// Files in the place of "history.db" that the store cannot use.
struct DamagedCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Puts the unusable thing at the given path, before any store of the test itself is opened.
    std::function<void(const QString& path)> make;
    // UTF-8 text that the notice must contain.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamagedCase; otherwise a failure would print the parameter as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedHistory : public ::testing::TestWithParam<DamagedCase>
{
protected:
    test::TempFolder folder_;
};

TEST_P(DamagedHistory, IsMovedAsideAndANewOneStarted)
{
    const QString path = folder_.Path(QStringLiteral("history.db"));
    GetParam().make(path);
    const QFileInfo before(path);
    // Asking isFile here also makes QFileInfo cache the answer. The check further down relies on
    // that: by then a new database stands at the same path, and a fresh look would call the folder
    // case a file.
    const QByteArray bytes = before.isFile() ? test::ReadBytes(path) : QByteArray();
    // A kept file from an earlier time stays as it is.
    test::WriteBytes(path + QStringLiteral(".bad"), "earlier");

    HistoryStore store(folder_.Path());
    ASSERT_TRUE(store.IsOpen());
    const QString notice = store.TakeNotice();
    // ".bad" is already taken by the earlier file, so the next free name is ".bad2".
    EXPECT_TRUE(notice.contains(QStringLiteral("сохранён под именем «history.db.bad2»")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QString::fromUtf8(GetParam().reason))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Каталог вопросов не затронут")));
    EXPECT_TRUE(store.TakeNotice().isEmpty());
    EXPECT_EQ(test::ReadBytes(path + QStringLiteral(".bad")), "earlier");
    if (before.isFile()) {
        EXPECT_EQ(test::ReadBytes(path + QStringLiteral(".bad2")), bytes);
    } else {
        // A folder is moved aside whole, so there are no bytes to compare.
        EXPECT_TRUE(QFileInfo(path + QStringLiteral(".bad2")).isDir());
    }

    ASSERT_TRUE(store.Record(
        ShowingOutcome { QDateTime::currentDateTime(), "Q", "A", "S", Outcome::RightAtOnce, 1 },
        FsrsParameters {}));
    EXPECT_EQ(store.OutcomeTotal(), 1);
}

// Makes a sound SQLite database with a foreign table, so the store has to refuse it for its
// contents and not for damage. A failed assertion here returns from this helper, not from the
// test.
void MakeForeignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');", nullptr,
        nullptr, nullptr);
    sqlite3_close(db);
}

// A history of ours, cut to its first two pages.
void MakeCutDatabase(const QString& path)
{
    {
        // The store is given the folder, so the path must end in the store's own file name for the
        // cut below to hit its database. The braces close it first, which lets SQLite move the log
        // into the main file.
        HistoryStore store(QFileInfo(path).path());
        std::vector<ShowingOutcome> outcomes;
        for (int i = 0; i < 3000; ++i)
            outcomes.push_back({ QDateTime::currentDateTime(), "question " + std::to_string(i),
                "answer", "S", Outcome::RightAtOnce, 2 });
        ASSERT_TRUE(store.RecordAll(outcomes, FsrsParameters {}));
    }
    QFile file(path);
    // Makes sure the data really reached the main file: over 100 pages of 4096 bytes, so that
    // keeping two surely loses some.
    ASSERT_GT(file.size(), 100 * 4096);
    ASSERT_TRUE(file.resize(2 * 4096));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedHistory,
    ::testing::Values(
        DamagedCase { "Garbage",
            [](const QString& path) { test::WriteBytes(path, QByteArray(10000, '\x5a')); },
            "файл повреждён" },
        DamagedCase { "AnotherProgramsDatabase", MakeForeignDatabase,
            "это не история ответов этой программы" },
        DamagedCase { "Cut", MakeCutDatabase, "файл повреждён" },
        DamagedCase { "AFolder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
            "это не обычный файл" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, DamageFoundWhileReadingMovesTheFileAsideToo)
{
    {
        HistoryStore store(folder_.Path());
        std::vector<ShowingOutcome> outcomes;
        // Enough questions to spread their table over many pages; every third one, from 0 on, is a
        // give-up.
        for (int i = 0; i < 5000; ++i)
            outcomes.push_back(Showing(Moscow(5, 9), "question " + std::to_string(i),
                i % 3 ? Outcome::RightAtOnce : Outcome::GaveUp));
        ASSERT_TRUE(store.RecordAll(outcomes, fsrs_));
    }
    // A leaf in the middle of the questions' table, which opening the store does not read.
    int64_t page = 0;
    {
        RawDatabase raw(File());
        const std::string leaves
            = raw.Text("SELECT pageno FROM dbstat WHERE name = 'questions' AND pagetype = 'leaf' "
                       "ORDER BY path");
        // dbstat is an optional part of SQLite. Without it the page cannot be found, so the test
        // is skipped instead of failing.
        if (leaves.rfind("error", 0) == 0)
            GTEST_SKIP() << "this SQLite has no dbstat table: " << leaves;
        const QList<QByteArray> pages = QByteArray::fromStdString(leaves).split('\n');
        ASSERT_GT(pages.size(), 10);
        page = pages[pages.size() / 2].toLongLong();
    }
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page 3 begins at byte 8192. The store and the raw reader
        // are both closed before the file is overwritten.
        ASSERT_TRUE(file.seek((page - 1) * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, '\x7f')), 4096);
    }
    HistoryStore store(folder_.Path());
    // Opening raises no notice; the damage shows when Memories reads through the table, and the
    // result is then empty, not a part of the questions.
    EXPECT_TRUE(store.TakeNotice().isEmpty());
    EXPECT_TRUE(store.Memories().empty());
    const QString notice = store.TakeNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("«history.db.bad»"))) << notice.toStdString();
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("history.db.bad"))));
    // The same store object goes on with a new database, so the total below is 1 and the 5000
    // earlier outcomes are not in it.
    EXPECT_TRUE(store.Record(Showing(Moscow(6, 9), "Q", Outcome::RightAtOnce), fsrs_));
    EXPECT_EQ(store.OutcomeTotal(), 1);
}

TEST_F(History, AFullDiskIsToldOnceAndTheRecordingGoesOn)
{
    HistoryStore store(folder_.Path());
    ASSERT_TRUE(store.Record(Showing(Moscow(7, 9), "first", Outcome::RightAtOnce), fsrs_));
    store.LimitGrowthForTest(0);
    int failures = 0;
    QStringList notices;
    for (int i = 0; i < 400; ++i) {
        // The number added to the text keeps each question distinct, which the count of memories
        // below relies on.
        const std::string text(300, static_cast<char>('a' + i % 26));
        if (!store.Record(Showing(Moscow(7, 10), text + std::to_string(i), Outcome::GaveUp), fsrs_))
            ++failures;
        // Taken in every round, so a repeated notice would show up as a second entry in the list.
        if (const QString notice = store.TakeNotice(); !notice.isEmpty())
            notices << notice;
        if (failures) {
            EXPECT_TRUE(store.DiskFull());
        }
    }
    EXPECT_GT(failures, 300);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("на диске нет места")))
        << notices[0].toStdString();
    // Nothing half-written: what failed is not there, what went in is whole.
    const int64_t kept = store.OutcomeTotal();
    // 401 is the first record plus the 400 attempts: with 390 failures, 11 outcomes must be left.
    // Each has its own question, so there are as many memories.
    EXPECT_EQ(kept, 401 - failures);
    EXPECT_EQ(static_cast<int64_t>(store.Memories().size()), kept);

    store.LimitGrowthForTest(-1);
    // With the limit lifted, one successful write clears the full-disk state and thereby allows a
    // new notice later.
    ASSERT_TRUE(store.Record(Showing(Moscow(7, 11), "after", Outcome::RightAtOnce), fsrs_));
    EXPECT_FALSE(store.DiskFull());
    EXPECT_TRUE(store.TakeNotice().isEmpty());
    // A disk that fills again is told again.
    store.LimitGrowthForTest(0);
    // Stops at the first sign of a full disk, since free room inside the file may take some
    // records before that.
    for (int i = 0; i < 200 && !store.DiskFull(); ++i)
        store.Record(
            Showing(Moscow(7, 12), std::string(500, 'z') + std::to_string(i), Outcome::GaveUp),
            fsrs_);
    EXPECT_TRUE(store.DiskFull());
    EXPECT_TRUE(store.TakeNotice().contains(QStringLiteral("на диске нет места")));
}

TEST_F(History, AnotherWriteFailureIsToldOnceUntilAWriteSucceeds)
{
    HistoryStore store(folder_.Path());
    ASSERT_TRUE(store.Record(Showing(Moscow(8, 9), "first", Outcome::RightAtOnce), fsrs_));
    QStringList notices;
    int failures = 0;
    {
        // The log may not grow: writes fail with EFBIG, which is no full disk.
        test::FileSizeLimit limit(QFileInfo(File(QStringLiteral("history.db-wal"))).size());
        ASSERT_TRUE(limit.Ok());
        for (int i = 0; i < 50; ++i) {
            if (!store.Record(Showing(Moscow(8, 10), std::string(2000, 'q') + std::to_string(i),
                                  Outcome::GaveUp),
                    fsrs_))
                ++failures;
            if (const QString notice = store.TakeNotice(); !notice.isEmpty())
                notices << notice;
        }
    }
    // The limit equals the log's size at that moment, so not one of the 50 writes gets through,
    // yet they produce a single notice.
    EXPECT_EQ(failures, 50);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Не удалось записать историю ответов")))
        << notices[0].toStdString();
    EXPECT_FALSE(store.DiskFull());
    ASSERT_TRUE(store.Record(Showing(Moscow(8, 11), "after", Outcome::RightAtOnce), fsrs_));
    // The records before and after the limit, and nothing of the failed ones.
    EXPECT_EQ(store.OutcomeTotal(), 2);
}

TEST_F(History, AFolderThatCannotHoldTheDatabaseIsToldAndNothingIsRecorded)
{
    const QString file = folder_.Path(QStringLiteral("file"));
    test::WriteBytes(file, "not a folder");
    HistoryStore store(file);
    EXPECT_FALSE(store.IsOpen());
    const QString notice = store.TakeNotice();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Не удалось открыть историю ответов")))
        << notice.toStdString();
    // A store that is not open returns no memory and adds no second notice.
    EXPECT_FALSE(store.Record(Showing(Moscow(9, 9), "Q", Outcome::RightAtOnce), fsrs_));
    EXPECT_TRUE(store.TakeNotice().isEmpty());
    EXPECT_EQ(test::ReadBytes(file), "not a folder");
}

// The crash test: a writer killed with SIGKILL in the middle of its writes, again and again,
// loses no outcome it had committed and leaves a database that passes SQLite's own check.
TEST_F(History, TwoHundredKillsDuringWritesLeaveAWholeDatabase)
{
    constexpr int Kills = 200;
    // The fixed seed repeats the same series of report counts on each run of the test; where
    // exactly a kill lands still depends on timing.
    QRandomGenerator random(25);
    int64_t committed = 0;
    for (int run = 0; run < Kills; ++run) {
        QProcess writer;
        writer.setProgram(QStringLiteral(MEMORAL_HISTORY_WRITER));
        // All runs share one folder, so each writer opens what the previous kill left. The run
        // number shifts the writer's dates by as many days.
        writer.setArguments({ folder_.Path(), QString::number(run) });
        writer.start();
        ASSERT_TRUE(writer.waitForStarted(30000)) << writer.errorString().toStdString();
        // Killed after a random number of commits it reported, in the middle of the next.
        const int reports = random.bounded(1, 25);
        QByteArray output;
        // One read can bring several lines, so there may be more reports than asked for.
        while (output.count('\n') < reports) {
            ASSERT_TRUE(writer.waitForReadyRead(60000))
                << "run " << run << ": " << output.toStdString()
                << writer.readAllStandardError().toStdString();
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30000));
        // Lines still in the pipe at the kill are commits too and must be counted.
        output += writer.readAllStandardOutput();
        // The writer's own error paths return an exit code, so a crash exit shows that it was
        // still working when killed.
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << output.toStdString();
        ASSERT_FALSE(output.contains("failed")) << output.toStdString();
        committed += output.count('\n');
    }
    RawDatabase raw(File());
    ASSERT_TRUE(raw.Ok());
    EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    const int64_t rows = std::stoll(raw.Text("SELECT count(*) FROM outcomes"));
    // Every reported commit is there; a commit whose report the kill cut off may be too.
    EXPECT_GE(rows, committed);
    // The writer reports after each commit before starting the next, so a kill can hide at most
    // one per run: 2500 reports allow 2500 to 2700 rows.
    EXPECT_LE(rows, committed + Kills);
    // An outcome without its question would mean that a kill had split one record in two.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM outcomes WHERE question NOT IN "
                       "(SELECT id FROM questions)"),
        "0");
    HistoryStore store(folder_.Path());
    EXPECT_TRUE(store.TakeNotice().isEmpty());
    EXPECT_EQ(store.OutcomeTotal(), rows);
    std::cout << "[          ] " << Kills << " kills, " << committed << " reported commits, "
              << rows << " outcomes kept\n";
}

} // namespace
} // namespace memoral
