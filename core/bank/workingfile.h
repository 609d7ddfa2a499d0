#pragma once

#include "core/bank/backups.h"
#include "core/bank/catalogue.h"
#include "core/bank/questionfile.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace memoral {

// Full name of the working question file, "questions.qls" in the program folder.
QString WorkingFilePath();
// Full name of the spare copy, "questions.saq" in the program folder.
QString SpareCopyPath();

// Reads the working file into the catalogue at start-up. Returns false when there is no
// file (the catalogue is left as it is). A file that cannot be read, whatever the reason,
// is first moved aside so that no later save can write over it, and the error that stops
// the read then names the kept file; the catalogue is left as it is.
// The reader is LoadBankFile; tests hand in one that fails in other ways.
using BankFileReader = std::function<void(const QString& path, Sections& loadBuffer)>;
bool LoadWorkingFile(Catalogue& catalogue, const BankFileReader& read = LoadBankFile);

// What a command did to the catalogue, as far as the working file is concerned.
enum class CatalogueEdit
{
    // Written at once.
    Opened, // "Открыть", and a restore from a backup copy
    Merged, // "Добавить"
    Imported, // "Импорт из таблицы…"
    SectionAdded,
    SectionRenamed,
    SectionDeleted,
    SectionScoresReset, // "Сбросить счет темы"
    ChecksToggled, // "Отметить все / Снять все" of either menu
    QuestionDeleted,
    QuestionCopied,
    QuestionScoreReset, // outside search mode
    EditorCommitted, // also when nothing changed
    QuestionAnswered, // a quiz showing ended

    // Left for the next write, at the latest the exit's.
    QuestionTicked, // a row's check box
    QuestionMoved, // "Переместить вверх" / "Переместить вниз" of the list
    SectionMoved, // the same of the tree, and a drop
    HitScoreReset, // "Сбросить счет вопроса" among search hits
};

// The one writer of "questions.qls": it decides when the catalogue is written. After each
// command it hears what the command did and writes the whole catalogue at once, unless the
// change is one that waits for the next write; the exit writes it whatever came before.
// A write that fails throws Error (the file keeps its old contents).
//
// Before the day's first write (the exit's, when no other came that day), the file as it
// stands is copied into "backups" beside it (DailyBackups). A copy that cannot be made is
// told once through the notice, after the write, which goes on as if nothing had happened.
class WorkingFileSaver
{
public:
    using Clock = std::function<QDateTime()>;
    using Notice = std::function<void(const QString&)>;

    explicit WorkingFileSaver(const Catalogue& catalogue);

    static bool WrittenAtOnce(CatalogueEdit edit);

    void Edited(CatalogueEdit edit);
    void Save();

    // The local time the backups' days are counted in (tests: a clock of their own).
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    QDateTime Now() const { return clock_(); }
    void SetBackupNotice(Notice notice) { notice_ = std::move(notice); }

private:
    const Catalogue& catalogue_;
    Clock clock_;
    Notice notice_;
    // For the working file's path: the program folder is set once the program starts.
    std::optional<DailyBackups> backups_;
};

// Moves an unreadable file out of the way ("x.bad", then "x.bad2" …); returns the name it
// now has, or an empty string when it could not be moved.
QString KeepUnreadableFile(const QString& path);

} // namespace memoral
