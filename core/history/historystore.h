#pragma once

#include "core/history/fsrs.h"
#include "core/history/outcome.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace memoral {

// The outcomes of one day (by the user's calendar), as the history sums them up.
struct DayTally
{
    int64_t JulianDay = 0;
    int32_t Right = 0;
    int32_t Typo = 0;
    int32_t GaveUp = 0;
    int32_t Skipped = 0;
    int32_t Closed = 0;
    int32_t Introduced = 0; // questions reviewed for the first time that day

    int32_t Answered() const { return Right + Typo + GaveUp; }
    friend bool operator==(const DayTally&, const DayTally&) = default;
};

// A question the history knows, with its memory (phase New when it was only ever skipped
// or closed) and how often its answer had to be shown.
struct QuestionMemory
{
    int64_t Hash = 0;
    MemoryState Memory;
    int32_t Failed = 0;
};

struct FailedQuestion
{
    std::string Question; // Windows-1251
    std::string Answer;
    std::string Section; // where it was last shown
    int32_t Failed = 0;
    int32_t Shown = 0;
};

// The learning history: every showing's outcome and each question's memory, in the SQLite
// database "history.db" in the catalogue's folder, in WAL mode; every outcome is one
// transaction. It never touches the catalogue's files. A damaged or unreadable database is
// moved aside ("history.db.bad", then ".bad2" …, its journal files with it) and a new one
// is started; what happened waits in TakeNotice() for the caller to tell the user. Failures
// to write are told once (a full disk once until a write succeeds again) and the store goes
// on: every later call simply tries again. Used on one thread.
class HistoryStore
{
public:
    static constexpr const char* FileName = "history.db";

    explicit HistoryStore(const QString& folder);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    QString Path() const;
    // A database is open (it may still fail to write).
    bool IsOpen() const;
    // The Russian message the user must read, once: a database moved aside, one that could
    // not be opened, a write that failed, a full disk. Empty when there is nothing new.
    QString TakeNotice();
    // The last write failed for want of disk space; cleared by a write that succeeds.
    bool DiskFull() const;

    // Records one showing and, when the outcome is a review, the question's new memory.
    // Returns the question's memory after it (unchanged by a skip or a close); nothing when
    // it could not be recorded.
    std::optional<MemoryState> Record(const ShowingOutcome& outcome, const FsrsParameters& fsrs);
    // Many outcomes in one transaction, in order (imports, simulations, benchmarks).
    bool RecordAll(const std::vector<ShowingOutcome>& outcomes, const FsrsParameters& fsrs);

    std::optional<MemoryState> MemoryOf(std::string_view question, std::string_view answer);
    // Every question the history knows.
    std::vector<QuestionMemory> Memories();
    // The days from first to last (Julian day numbers) that have outcomes, in order.
    std::vector<DayTally> Days(int64_t firstJulianDay, int64_t lastJulianDay);
    // Questions reviewed for the first time on that day (the daily limit of new ones).
    int32_t IntroducedOn(const QDate& day);
    // The questions whose answer had to be shown most often, most first.
    std::vector<FailedQuestion> MostFailed(int limit);
    int64_t OutcomeTotal();

    // Test seam: the database may grow by only this many more pages, so that the next
    // writes fail as on a full disk; a negative number lifts the limit.
    void LimitGrowthForTest(int pages);

private:
    struct Database;
    bool Open();
    void Close();
    // A read or write found the file damaged: moved aside, and a new one started.
    void Damaged(const QString& reason);
    bool Failed(int code, const QString& what);
    bool RecordOne(const ShowingOutcome& outcome, const FsrsParameters& fsrs,
        std::optional<MemoryState>* memory);
    bool InTransaction(const std::function<bool()>& work);
    // A read; its result is empty when it fails.
    template<class Result, class Work> Result Read(Work&& work);

    QString folder_;
    std::unique_ptr<Database> db_;
    QString notice_;
    bool diskFull_ = false;
    int lastFailure_ = 0;
};

} // namespace memoral
