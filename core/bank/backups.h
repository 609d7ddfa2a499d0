#pragma once

#include "core/bank/questionbank.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace memoral {

// Daily copies of the working file, in the folder "backups" beside it.
//
// Before the first save of a day writes the working file (and at exit when no save came that
// day), the file as it then stands is kept as "backups/questions-YYYY-MM-DD.qls": so each
// day's copy holds the catalogue as the day found it. It is kept as a second name of the
// file (a hard link), which the save's rename then leaves to the copy alone; where the file
// system has no second names, it is copied through the atomic writer. The copies
// of the last KeptBackupDays days (today's among them) are kept; older ones are removed,
// and only files named exactly so. A copy that cannot be made is told once (until one is
// made again), and the save goes on as if nothing had happened; the working file is only
// ever read.

constexpr int KeptBackupDays = 30;

// "backups" beside the working file.
QString BackupFolder(const QString& workingFile);
// "questions-2027-01-05.qls".
QString DailyBackupName(QDate day);

class DailyBackups
{
public:
    explicit DailyBackups(QString workingFile);
    const QString& WorkingFile() const { return workingFile_; }

    // Before a save of the working file, at the local time now: makes the day's copy when
    // there is none yet, then removes the copies that are too old. Returns what to tell the
    // user: empty, or, for the first failure in a row, why the copy could not be made.
    QString BeforeSave(const QDateTime& now);
    // At exit: the same, for a day that had no save.
    QString AtExit(const QDateTime& now) { return BeforeSave(now); }

private:
    QString workingFile_;
    QDate done_; // the last day whose copy is known to exist
    bool told_ = false;
};

// One copy in the backups folder, as the restore lists it.
struct BackupCopy
{
    QString path;
    // The day of a daily copy; the moment of a copy made before a restore.
    QDateTime when;
    bool beforeRestore = false;
    // Counted over the file without reading the catalogue; -1 when it cannot be read.
    int sections = -1;
    int questions = -1;
};

// The copies in the backups folder, the newest first: the daily ones and those made before
// a restore; no other file.
std::vector<BackupCopy> ListBackups(const QString& workingFile);

// The sections and questions of a question file, by a count pass over its elements (a file
// the program wrote holds "<" only in its markup); -1 each when it cannot be read.
std::pair<int, int> CountQuestionFile(const QString& path);

// Before a restore replaces the catalogue: the catalogue as it is in memory (with the
// changes that wait for the next write) saved as
// "backups/questions-before-restore-YYYY-MM-DD-HHMMSS.qls" beside the working file, which is
// not touched. Returns its path, or an empty string with *error saying why in Russian.
QString SaveBeforeRestore(
    const Sections& catalogue, const QString& workingFile, const QDateTime& now, QString* error);

} // namespace memoral
