// Tests of the daily copies of the working file, over a simulated month.

#include "core/bank/backups.h"

#include "core/bank/questionfile.h"
#include "core/system/atomicfile.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace memoral {
namespace {

// A catalogue of one section (and its root) holding n questions.
void SaveCatalogue(const QString& path, int n)
{
    Sections sections(2);
    sections[0].Name = "root";
    sections[1].Name = "day";
    for (int i = 0; i < n; ++i)
        sections[1].Tests.push_back(test::Question("q", "a"));
    SaveBank(sections, path);
}

class Backups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.IsValid());
        working_ = folder_.Path(QStringLiteral("questions.qls"));
    }

    QStringList BackupNames() const
    {
        return QDir(BackupFolder(working_)).entryList(QDir::Files, QDir::Name);
    }

    test::TempFolder folder_;
    QString working_;
};

TEST_F(Backups, AMonthAndAHalfOfSavesKeepsTheLastThirtyDays)
{
    DailyBackups backups(working_);
    const QDateTime start(QDate(2027, 1, 1), QTime(9, 0));
    // Nothing to copy before the first save.
    EXPECT_EQ(backups.BeforeSave(start), QString());
    SaveCatalogue(working_, 0);
    // Files that are no daily copies stay whatever their age.
    QDir().mkpath(BackupFolder(working_));
    const QStringList foreign { "questions-2026-13-45.qls", "questions-2020-01-01.qls.txt",
        "notes.txt", "questions-before-restore-2020-01-01-101010.qls" };
    for (const QString& name : foreign)
        test::WriteBytes(QDir(BackupFolder(working_)).filePath(name), "x");
    for (int day = 0; day < 45; ++day) {
        // Three saves a day, at 9:00, 13:00 and 23:59; each writes the day's number of questions.
        for (const int hour : { 9, 13, 23 }) {
            const QDateTime now(start.date().addDays(day), QTime(hour, hour == 23 ? 59 : 0));
            EXPECT_EQ(backups.BeforeSave(now), QString());
            SaveCatalogue(working_, day + 1);
        }
    }
    QStringList expected;
    for (int day = 15; day < 45; ++day)
        expected.push_back(DailyBackupName(start.date().addDays(day)));
    expected += foreign;
    expected.sort();
    EXPECT_EQ(BackupNames(), expected);
    // Each day's copy holds the catalogue as the day found it: the last save of the day before
    // (the saves replace the file by a rename, as the program's writer does).
    const std::vector<BackupCopy> copies = ListBackups(working_);
    ASSERT_EQ(copies.size(), 31u); // thirty days and the copy made before a restore
    EXPECT_EQ(copies.front().when, QDateTime(QDate(2027, 2, 14), QTime(0, 0)));
    EXPECT_EQ(copies.front().sections, 2);
    EXPECT_EQ(copies.front().questions, 44);
    EXPECT_EQ(copies[29].when.date(), QDate(2027, 1, 16));
    EXPECT_EQ(copies[29].questions, 15);
    EXPECT_TRUE(copies.back().beforeRestore);
    EXPECT_EQ(copies.back().sections, 0); // "x" holds no element
    // A new run on a day that has its copy makes none.
    DailyBackups again(working_);
    SaveCatalogue(working_, 1000);
    EXPECT_EQ(again.AtExit(QDateTime(QDate(2027, 2, 14), QTime(23, 59, 59))), QString());
    EXPECT_EQ(ListBackups(working_).front().questions, 44);
    // At exit on a day without a save, the day's copy is made.
    EXPECT_EQ(again.AtExit(QDateTime(QDate(2027, 2, 15), QTime(0, 0, 1))), QString());
    EXPECT_EQ(ListBackups(working_).front().questions, 1000);
    EXPECT_EQ(BackupNames().size(), static_cast<qsizetype>(30 + foreign.size()));
}

TEST_F(Backups, ACopyThatCannotBeMadeIsToldOnceAndTheFileIsUntouched)
{
    SaveCatalogue(working_, 3);
    const QByteArray before = test::ReadBytes(working_);
    // A file where the folder should be.
    test::WriteBytes(BackupFolder(working_), "in the way");
    DailyBackups backups(working_);
    const QDateTime now(QDate(2027, 3, 1), QTime(10, 0));
    const QString told = backups.BeforeSave(now);
    EXPECT_TRUE(told.startsWith(QStringLiteral("Резервная копия каталога не сделана: Не удалось "
                                               "создать папку")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("Сам каталог сохраняется как обычно.")));
    EXPECT_EQ(backups.BeforeSave(now.addSecs(60)), QString());
    EXPECT_EQ(backups.BeforeSave(now.addDays(1)), QString());
    EXPECT_EQ(test::ReadBytes(working_), before);
    // Once a copy is made again, the next failure is told again.
    QFile::remove(BackupFolder(working_));
    EXPECT_EQ(backups.BeforeSave(now.addDays(2)), QString());
    EXPECT_EQ(BackupNames(), QStringList { DailyBackupName(now.date().addDays(2)) });
    // Something else where the day's copy should go.
    QDir(BackupFolder(working_)).mkdir(DailyBackupName(now.date().addDays(3)));
    EXPECT_TRUE(backups.BeforeSave(now.addDays(3)).contains(QStringLiteral("уже существует")));
    EXPECT_EQ(BackupNames(), QStringList { DailyBackupName(now.date().addDays(2)) });
    EXPECT_EQ(test::ReadBytes(working_), before);
}

TEST_F(Backups, ACopyBeforeARestore)
{
    SaveCatalogue(working_, 5);
    QString error;
    const QDateTime now(QDate(2027, 4, 2), QTime(8, 7, 6));
    Sections catalogue = { test::Section("Все", 0, { test::Question("в памяти", "ещё") }) };
    const QByteArray working = test::ReadBytes(working_);
    const QString copy = SaveBeforeRestore(catalogue, working_, now, &error);
    EXPECT_EQ(QFileInfo(copy).fileName(),
        QStringLiteral("questions-before-restore-2027-04-02-080706.qls"));
    // The catalogue in memory is kept, the working file left as it was.
    Sections read;
    LoadBankFile(copy, read);
    EXPECT_EQ(read, catalogue);
    EXPECT_EQ(test::ReadBytes(working_), working);
    const std::vector<BackupCopy> copies = ListBackups(working_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].beforeRestore);
    EXPECT_EQ(copies[0].when, now);
    EXPECT_EQ(copies[0].sections, 1);
    EXPECT_EQ(copies[0].questions, 1);
    // A backups folder that cannot be made says why.
    test::TempFolder other;
    const QString blocked = other.Path(QStringLiteral("questions.qls"));
    QFile(other.Path(QStringLiteral("backups"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(SaveBeforeRestore(catalogue, blocked, now, &error), QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось создать папку")))
        << error.toStdString();
}

TEST(CountQuestionFile, CountsElementsAcrossBlocks)
{
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("q.qls"));
    // Enough questions to span several blocks of the count pass.
    Sections sections(3);
    sections[1].Root = 0;
    sections[2].Root = 1;
    for (int i = 0; i < 60000; ++i)
        sections[i % 3].Tests.push_back(test::Question("<t> & <q", "ответ"));
    SaveBank(sections, path);
    EXPECT_GT(QFileInfo(path).size(), 2 << 20);
    EXPECT_EQ(CountQuestionFile(path), std::make_pair(3, 60000));
    EXPECT_EQ(CountQuestionFile(folder.Path(QStringLiteral("missing"))), std::make_pair(-1, -1));
}

} // namespace
} // namespace memoral
