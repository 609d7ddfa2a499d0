/*
 * Runs the loading and saving of the working file questions.qls against real files in a temporary
 * folder. The shared fixture points the program folder there, so LoadWorkingFile and
 * WorkingFileSaver find the file without being given a path. The load tests put something
 * unreadable in its place and check the error, the name it is kept under and a catalogue still
 * holding its root section. The save tests report an edit to the saver, look at the disk, and read
 * the file back or compare its bytes.
 */
#include "core/bank/workingfile.h"

#include "core/bank/questionfile.h"
#include "core/system/atomicfile.h"

#include "core/system/error.h"
#include "core/system/programfolder.h"
#include "tests/support/diskseams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace memoral::test {
namespace {

class WorkingFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // folder of its own.
        ASSERT_TRUE(folder.isValid());
        SetProgramFolder(folder.path());
    }
    // Runs before the fixture's members are destroyed, so the program folder stops pointing at the
    // temporary folder before that folder is deleted.
    void TearDown() override { SetProgramFolder(QString()); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // Returns void because ASSERT_TRUE leaves the function by a plain return. The QFile closes at
    // the end of the scope, which flushes the bytes before the code under test opens the file.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that can't be opened reads as empty bytes, so a match with a non-empty text also
    // proves that the file is there.
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Deleted with its contents when the fixture goes, so every test starts with an empty folder.
    QTemporaryDir folder;
    Catalogue bank;
};

// One way for a read to break off. The name becomes part of the test's name, where gtest takes
// only letters, digits and underscores.
struct ReadFailure
{
    const char* name;
    std::function<void()> fail;
};

// WorkingFile already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class FailedStartupRead : public WorkingFile, public ::testing::WithParamInterface<ReadFailure>
{
};

// Whatever stops the read, the user's file is moved aside before anything can write over
// it, the error names the kept file and the catalogue stays the root section.
TEST_P(FailedStartupRead, KeepsTheFileAsideWhateverTheKindOfFailure)
{
    // Well-formed on purpose: the injected reader never parses it, so the failure comes from the
    // parameter alone and the bytes serve only for comparison.
    const QByteArray original(
        "<Interrogation><t Name=\"x\" Size=\"0\" Root=\"0\"/></Interrogation>");
    Write(QStringLiteral("questions.qls"), original);
    // Stands in for the reader. It leaves three sections in the buffer before it throws, so a
    // half-filled buffer that reached the catalogue would show up in the section count below.
    const auto failing = [&](const QString&, Sections& buffer) {
        buffer.resize(3);
        GetParam().fail();
    };
    try {
        LoadWorkingFile(bank, failing);
        FAIL() << "the read did not fail";
    } catch (const Error& error) {
        // This also matches a longer name such as questions.qls.bad2; the bytes read from
        // questions.qls.bad below settle which name was used.
        EXPECT_NE(std::string(error.what()).find("questions.qls.bad"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("questions.qls"))));
    EXPECT_EQ(Read(QStringLiteral("questions.qls.bad")), original);
    // Fatal, because the next line indexes the first section.
    ASSERT_EQ(bank.SectionCount(), 1);
    EXPECT_EQ(bank.Themes()[0].Name, RootSectionName);
}

// The last kind throws an int, which a handler for std::exception would miss. All four must still
// reach the test as Error, since any other type would escape the catch above and fail it.
INSTANTIATE_TEST_SUITE_P(Kinds, FailedStartupRead,
    ::testing::Values(ReadFailure { "ReaderError", [] { throw Error("Ошибка разбора"); } },
        ReadFailure { "OutOfMemory", [] { throw std::bad_alloc(); } },
        ReadFailure { "OtherException", [] { throw std::runtime_error("boom"); } },
        ReadFailure { "NotAnException", [] { throw 42; } }),
    [](const auto& info) { return std::string(info.param.name); });

// With questions.qls.bad taken, the next kept file gets the suffix bad2, and the bytes of the
// earlier one stay as they were.
TEST_F(WorkingFile, ASecondUnreadableFileIsKeptBesideTheFirst)
{
    Write(QStringLiteral("questions.qls.bad"), "first");
    Write(QStringLiteral("questions.qls"), "second");
    EXPECT_THROW(LoadWorkingFile(bank), Error);
    EXPECT_EQ(Read(QStringLiteral("questions.qls.bad")), QByteArray("first"));
    EXPECT_EQ(Read(QStringLiteral("questions.qls.bad2")), QByteArray("second"));
}

// A missing file is no error: the load returns false and throws nothing.
TEST_F(WorkingFile, NoFileLeavesTheCatalogueAsItIs)
{
    EXPECT_FALSE(LoadWorkingFile(bank));
    EXPECT_EQ(bank.SectionCount(), 1);
}

class NotARegularFile : public WorkingFile, public ::testing::WithParamInterface<bool>
{
};

// A folder or a symbolic link that leads nowhere in the file's place is reported and moved
// aside, so that the exit can write the catalogue.
TEST_P(NotARegularFile, IsReportedAndMovedAside)
{
    const QString path = Path(QStringLiteral("questions.qls"));
    if (GetParam())
        ASSERT_TRUE(QDir().mkdir(path));
    else
        ASSERT_TRUE(QFile::link(path, path)); // a link to itself: a loop
    // No reader is injected here: what stands at the path is itself the cause of the error.
    try {
        LoadWorkingFile(bank);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("не является обычным файлом"), std::string::npos)
            << error.what();
    }
    const QFileInfo kept(Path(QStringLiteral("questions.qls.bad")));
    // exists() follows a link and is false for one that loops, while isSymLink() looks at the link
    // itself. The folder case needs the first test and the link case the second, here and for the
    // old path below.
    EXPECT_TRUE(kept.exists() || kept.isSymLink());
    EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    EXPECT_EQ(bank.SectionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, ::testing::Values(true, false),
    [](const auto& info) { return std::string(info.param ? "Folder" : "SymlinkLoop"); });

// Which changes the working file gets at once and which wait for the next write.
struct EditCase
{
    const char* name;
    CatalogueEdit edit;
    bool atOnce;
};

class SaverAfter : public WorkingFile, public ::testing::WithParamInterface<EditCase>
{
};

// No file exists at the start, so its presence right after Edited shows whether that edit wrote
// it.
TEST_P(SaverAfter, WritesTheWholeCatalogueAtOnceOrLeavesItForTheNextWrite)
{
    const EditCase& c = GetParam();
    bank.AppendQuestion(0, TTest { "q", "a", 3, true });
    WorkingFileSaver saver(bank);
    // The static answer and the effect on disk are checked against the same column, so the two
    // can't drift apart.
    EXPECT_EQ(WorkingFileSaver::WrittenAtOnce(c.edit), c.atOnce);
    saver.Edited(c.edit);
    EXPECT_EQ(QFile::exists(Path(QStringLiteral("questions.qls"))), c.atOnce);
    // The exit writes whatever came before.
    saver.Save();
    Sections saved;
    // Read into a separate buffer and compared as a whole, so the appended question has to come
    // back with its score 3 and its check too.
    LoadBankFile(Path(QStringLiteral("questions.qls")), saved);
    EXPECT_EQ(saved, bank.Themes());
}

// Four edits wait: a tick, the two moves and HitScoreReset. The table is written by hand, so a new
// CatalogueEdit value is covered only once it gets a row.
INSTANTIATE_TEST_SUITE_P(Edits, SaverAfter,
    ::testing::Values(EditCase { "Opened", CatalogueEdit::Opened, true },
        EditCase { "Merged", CatalogueEdit::Merged, true },
        EditCase { "Imported", CatalogueEdit::Imported, true },
        EditCase { "SectionAdded", CatalogueEdit::SectionAdded, true },
        EditCase { "SectionRenamed", CatalogueEdit::SectionRenamed, true },
        EditCase { "SectionDeleted", CatalogueEdit::SectionDeleted, true },
        EditCase { "SectionScoresReset", CatalogueEdit::SectionScoresReset, true },
        EditCase { "ChecksToggled", CatalogueEdit::ChecksToggled, true },
        EditCase { "QuestionDeleted", CatalogueEdit::QuestionDeleted, true },
        EditCase { "QuestionCopied", CatalogueEdit::QuestionCopied, true },
        EditCase { "QuestionScoreReset", CatalogueEdit::QuestionScoreReset, true },
        EditCase { "EditorCommitted", CatalogueEdit::EditorCommitted, true },
        EditCase { "QuestionAnswered", CatalogueEdit::QuestionAnswered, true },
        EditCase { "QuestionTicked", CatalogueEdit::QuestionTicked, false },
        EditCase { "QuestionMoved", CatalogueEdit::QuestionMoved, false },
        EditCase { "SectionMoved", CatalogueEdit::SectionMoved, false },
        EditCase { "HitScoreReset", CatalogueEdit::HitScoreReset, false }),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails says so and leaves the file as it was.
TEST_F(WorkingFile, AFailedWriteThrowsAndKeepsTheOldFile)
{
    WorkingFileSaver saver(bank);
    // Puts a good file on disk first; the question appended afterwards makes the catalogue differ
    // from it, so a write that went through would change the bytes.
    saver.Save();
    const QByteArray before = Read(QStringLiteral("questions.qls"));
    bank.AppendQuestion(0, TTest { "q", "a", 3, true });
    {
        const ScopedDiskRoom full(10);
        try {
            // QuestionCopied is one of the edits written at once, so the failure surfaces from
            // this call.
            saver.Edited(CatalogueEdit::QuestionCopied);
            FAIL() << "the write did not fail";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("questions.qls"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(Read(QStringLiteral("questions.qls")), before);
}

} // namespace
} // namespace memoral::test
