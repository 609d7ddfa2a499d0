// Tests of the atomic file writer, on its own and through the two files written with it.

#include "core/system/atomicfile.h"

#include "core/bank/questionfile.h"
#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"
#include "tests/support/diskseams.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <tuple>

namespace memoral {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class AtomicFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    TempFolder folder;
};

TEST_F(AtomicFile, WritesAndReplacesWholeFiles)
{
    const QString path = folder.Path(QStringLiteral("a.bin"));
    QString error = QStringLiteral("untouched");
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(100000, 'x'), &error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView("short")));
    EXPECT_EQ(ReadBytes(path), QByteArray("short"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView()));
    EXPECT_EQ(ReadBytes(path), QByteArray());
    EXPECT_EQ(folder.Entries(), QStringList { "a.bin" });
}

TEST_F(AtomicFile, WritesThroughALinkIntoItsTarget)
{
    const QString target = folder.Path(QStringLiteral("target"));
    WriteBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, folder.Path(QStringLiteral("link"))));
    ASSERT_TRUE(WriteFileAtomically(folder.Path(QStringLiteral("link")), QByteArrayView("new")));
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(folder.Path(QStringLiteral("link"))).isSymLink());
}

// A link is followed only where no one else can have put it: a link another user planted
// in a shared folder (or one anyone could have swapped for theirs) would otherwise make this
// user's write replace a file of the planter's choosing. Without root a link cannot be
// given to another user, so those rows need root.
struct LinkCase
{
    const char* name;
    mode_t folderMode; // of the folder that holds the link
    bool othersLink; // the link belongs to another user
    const char* refusal; // nullptr: the link is followed
};

class LinkAtPath : public AtomicFile, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(LinkAtPath, IsFollowedOnlyWhereNoOneElseCanHavePutIt)
{
    const LinkCase& c = GetParam();
    if (c.othersLink && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    const QString target = folder.Path(QStringLiteral("victim.xml"));
    WriteBytes(target, "the victim's own");
    const QString shared = folder.Path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    const QString link = shared + QStringLiteral("/export.xml");
    ASSERT_TRUE(QFile::link(target, link));
    if (c.othersLink) {
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.folderMode), 0);

    QString error;
    const bool written = WriteFileAtomically(link, QByteArrayView("the export"), &error);
    if (c.refusal == nullptr) {
        EXPECT_TRUE(written) << error.toStdString();
        EXPECT_EQ(ReadBytes(target), QByteArray("the export"));
    } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(error.toStdString(),
            QStringLiteral("Не удалось записать файл «%1»: %2.")
                .arg(link, QString::fromUtf8(c.refusal))
                .toStdString());
        EXPECT_EQ(ReadBytes(target), QByteArray("the victim's own"));
    }
    // The link stays a link, and no temporary is left on either side.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(shared).entryList(
                  QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("export.xml") });
    EXPECT_EQ(folder.Entries(), (QStringList { "shared", "victim.xml" }));
}

const char* const OthersLink
    = "это символическая ссылка другого пользователя, а по чужим ссылкам программа файлы не "
      "записывает";
const char* const OpenFolderLink
    = "это символическая ссылка в папке, куда могут писать другие пользователи, а по таким "
      "ссылкам программа файлы не записывает";

const LinkCase LinkCases[] = {
    { "OwnLinkInAPrivateFolder", 0700, false, nullptr },
    { "OwnLinkInAFolderOnlyItsOwnerWrites", 0755, false, nullptr },
    // In a sticky folder no one else may remove or rename this user's link.
    { "OwnLinkInASharedStickyFolder", 01777, false, nullptr },
    { "OwnLinkInAFolderAllCanWrite", 0777, false, OpenFolderLink },
    { "OthersLinkInASharedStickyFolder", 01777, true, OthersLink },
    { "OthersLinkInAPrivateFolder", 0700, true, OthersLink },
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkAtPath, testing::ValuesIn(LinkCases),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of links is judged link by link: the second may be another user's even where
// the first is this user's own.
TEST_F(AtomicFile, EveryLinkOfAChainIsJudged)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    const QString target = folder.Path(QStringLiteral("victim.xml"));
    WriteBytes(target, "kept");
    const QString second = folder.Path(QStringLiteral("second"));
    ASSERT_TRUE(QFile::link(target, second));
    ASSERT_EQ(::lchown(QFile::encodeName(second).constData(), 65534, 65534), 0);
    const QString first = folder.Path(QStringLiteral("first"));
    ASSERT_TRUE(QFile::link(second, first));
    QString error;
    EXPECT_FALSE(WriteFileAtomically(first, QByteArrayView("new"), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("ссылка другого пользователя")), -1)
        << error.toStdString();
    EXPECT_EQ(ReadBytes(target), QByteArray("kept"));
}

// The replaced file keeps its permissions; a new one gets the usual ones.
TEST_F(AtomicFile, KeepsThePermissionsOfTheFileItReplaces)
{
    const QString path = folder.Path(QStringLiteral("a.bin"));
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView("new")));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString fresh = folder.Path(QStringLiteral("fresh.bin"));
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomically(fresh, QByteArrayView("new")));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A file written piece by piece is the pieces one after another, replacing a large file
// (held over the rename and let go of afterwards) as well as a small one.
TEST_F(AtomicFile, PiecesMakeOneFile)
{
    const QString path = folder.Path(QStringLiteral("a.bin"));
    for (const qsizetype old : { qsizetype(3), qsizetype(9 * 1024 * 1024) }) {
        SCOPED_TRACE(old);
        WriteBytes(path, QByteArray(old, 'o'));
        QByteArray expected;
        {
            AtomicFileWriter file(path);
            for (int piece = 0; piece < 40; ++piece) {
                // Empty pieces, small ones and some of 1 MiB, over 4 MiB in all.
                const QByteArray bytes(piece % 5 == 0 ? 0
                        : piece % 3 == 0              ? 1 << 20
                                                      : piece,
                    static_cast<char>('a' + piece % 26));
                EXPECT_TRUE(file.Write(bytes));
                expected += bytes;
            }
            EXPECT_EQ(ReadBytes(path), QByteArray(old, 'o')) << "replaced before the commit";
            QString error = QStringLiteral("untouched");
            ASSERT_TRUE(file.Commit(&error));
            EXPECT_EQ(error, QStringLiteral("untouched"));
        }
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_EQ(folder.Entries(), QStringList { "a.bin" });
    }
}

// A write never committed (the writing stopped half way) leaves the old file and no
// temporary.
TEST_F(AtomicFile, AnUncommittedWriteLeavesTheOldFile)
{
    const QString path = folder.Path(QStringLiteral("a.bin"));
    WriteBytes(path, "old");
    {
        AtomicFileWriter file(path);
        EXPECT_TRUE(file.Write(QByteArray(100000, 'x')));
        EXPECT_TRUE(file.Ok());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_EQ(folder.Entries(), QStringList { "a.bin" });
}

// The piece that does not fit is the failure reported; the pieces after it are dropped, and
// the old file stays.
TEST_F(AtomicFile, TheFirstPieceThatFailsIsReported)
{
    const QString path = folder.Path(QStringLiteral("a.bin"));
    WriteBytes(path, "old");
    const ScopedDiskRoom room(5);
    AtomicFileWriter file(path);
    EXPECT_TRUE(file.Write(QByteArrayView("abc")));
    EXPECT_FALSE(file.Write(QByteArrayView("defg")));
    EXPECT_FALSE(file.Ok());
    EXPECT_EQ(room.Room(), 0);
    EXPECT_FALSE(file.Write(QByteArrayView("h")));
    QString error;
    EXPECT_FALSE(file.Commit(&error));
    EXPECT_EQ(
        error, QStringLiteral("Не удалось записать файл «%1»: на диске нет места.").arg(path));
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
}

// Places that cannot take the file: the message names the file and the reason. (The tests
// may run as root, so access rights prove nothing here; their texts are checked below.)
TEST_F(AtomicFile, UnwritablePlacesNameTheReason)
{
    WriteBytes(folder.Path(QStringLiteral("plain")), "plain");
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(
        QFile::link(folder.Path(QStringLiteral("loop2")), folder.Path(QStringLiteral("loop1"))));
    ASSERT_TRUE(
        QFile::link(folder.Path(QStringLiteral("loop1")), folder.Path(QStringLiteral("loop2"))));
    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "missing/file", "папка файла не существует" },
        { "sub", "это папка, а не файл" },
        { "plain/file", "часть пути не является папкой" },
        { "loop1", "символические ссылки пути образуют петлю" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Path(QString::fromUtf8(c.name));
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArrayView("data"), &error));
        EXPECT_EQ(error,
            QStringLiteral("Не удалось записать файл «%1»: %2.")
                .arg(path, QString::fromUtf8(c.reason)));
    }
    EXPECT_EQ(ReadBytes(folder.Path(QStringLiteral("plain"))), QByteArray("plain"));
    EXPECT_EQ(folder.Entries(), (QStringList { "loop1", "loop2", "plain", "sub" }));
    EXPECT_TRUE(QDir(folder.Path(QStringLiteral("sub"))).isEmpty());
}

TEST(FileErrorReason, CommonErrorsHaveRussianTexts)
{
    struct Case
    {
        int error;
        const char* text;
    };
    const Case cases[] = {
        { ENOSPC, "на диске нет места" },
        { EDQUOT, "на диске нет места: исчерпана дисковая квота" },
        { EACCES, "доступ запрещён" },
        { EPERM, "доступ запрещён" },
        { EROFS, "диск доступен только для чтения" },
        { EFBIG, "файл превысил допустимый размер" },
        { ENOENT, "папка или файл не существует" },
        { EISDIR, "это папка, а не файл" },
        { EIO, "ошибка ввода-вывода на диске" },
        { 0, "система не сообщила причину" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileErrorReason(c.error), QString::fromUtf8(c.text)) << c.error;
    }
    // A rare one keeps its number and the system's text, never "unknown".
    const QString rare = FileErrorReason(EHOSTUNREACH);
    EXPECT_TRUE(rare.startsWith(QStringLiteral("системная ошибка %1 (").arg(EHOSTUNREACH)))
        << rare.toStdString();
    EXPECT_GT(rare.size(), 25);
}

// ---- A write that fails half way --------------------------------------------------------

enum class Written
{
    SmallCatalogue,
    LargeCatalogue,
    SmallSettings,
    LargeSettings,
};

enum class Fault
{
    FileSizeLimit,
    FullDisk,
};

Sections Catalogue(int questions, const std::string& name)
{
    TTheme theme;
    theme.Name = name;
    for (int i = 0; i < questions; ++i) {
        theme.Tests.push_back(
            { std::string(60, char('a' + i % 26)), std::string(40, 'z'), i % 7 - 3, i % 2 == 0 });
        theme.EnabledCount += i % 2 == 0 ? 1 : 0;
    }
    return { theme };
}

SettingsFile Settings(int entries)
{
    SettingsFile f = DesignSettingsFile();
    for (int i = 0; i < entries; ++i)
        f.WatchList.push_back("program" + std::to_string(i) + ".exe");
    return f;
}

bool IsCatalogue(Written w)
{
    return w == Written::SmallCatalogue || w == Written::LargeCatalogue;
}

// Writes the old or the new contents of the case's file; an error message, or "" when the
// write went through (settings writes report only that they failed).
std::string Write(Written w, const QString& path, bool old)
{
    if (IsCatalogue(w)) {
        const int questions = w == Written::SmallCatalogue ? 40 : 40000;
        try {
            SaveBank(Catalogue(old ? 3 : questions, old ? "old" : "new"), path);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
    const int entries = w == Written::SmallSettings ? 2 : 20000;
    return WriteSettingsFile(path, Settings(old ? 0 : entries)) ? "" : "failed";
}

class WriteFailure : public testing::TestWithParam<std::tuple<Written, Fault>>
{
};

TEST_P(WriteFailure, IsReportedAndLeavesTheOldFile)
{
    const auto [written, fault] = GetParam();
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const QString name
        = IsCatalogue(written) ? QStringLiteral("questions.qls") : QStringLiteral("settings.ini");
    const QString path = folder.Path(name);

    // How large the new file is, written elsewhere.
    TempFolder scratch;
    ASSERT_EQ(Write(written, scratch.Path(name), false), "");
    const qint64 size = QFileInfo(scratch.Path(name)).size();
    if (written == Written::SmallCatalogue || written == Written::SmallSettings) {
        ASSERT_LT(size, 16 * 1024); // below Qt's write buffer
    } else {
        ASSERT_GT(size, 3 * 1024 * 1024);
    }

    ASSERT_EQ(Write(written, path, true), "");
    const QByteArray old = ReadBytes(path);
    ASSERT_LT(old.size(), size / 2);

    std::string message;
    if (fault == Fault::FileSizeLimit) {
        const test::FileSizeLimit limit(rlim_t(size / 2));
        ASSERT_TRUE(limit.Ok());
        message = Write(written, path, false);
    } else {
        const ScopedDiskRoom room(size / 2);
        message = Write(written, path, false);
        EXPECT_EQ(room.Room(), 0); // the disk did run full
    }
    if (IsCatalogue(written)) {
        EXPECT_EQ(message,
            "Не удалось записать файл «" + path.toStdString() + "»: "
                + (fault == Fault::FullDisk ? "на диске нет места."
                                            : "файл превысил допустимый размер."));
    } else {
        EXPECT_EQ(message, "failed");
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder.Entries(), QStringList { name }) << "a temporary file is left";
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Written, Fault>>& info)
{
    static const char* const written[]
        = { "SmallCatalogue", "LargeCatalogue", "SmallSettings", "LargeSettings" };
    static const char* const fault[] = { "FileSizeLimit", "FullDisk" };
    return std::string(written[int(std::get<0>(info.param))]) + "_"
        + fault[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Files, WriteFailure,
    testing::Combine(testing::Values(Written::SmallCatalogue, Written::LargeCatalogue,
                         Written::SmallSettings, Written::LargeSettings),
        testing::Values(Fault::FileSizeLimit, Fault::FullDisk)),
    CaseName);

// ---- The folder after the rename ---------------------------------------------------------

// The rename is durable only once the folder is synced: the folder of the file itself,
// where a link at path leads there.
TEST_F(AtomicFile, SyncsTheFolderAfterTheRename)
{
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("real")));
    const QString target = folder.Path(QStringLiteral("real/target"));
    WriteBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, folder.Path(QStringLiteral("link"))));
    const ScopedFolderSync sync;
    ASSERT_TRUE(WriteFileAtomically(folder.Path(QStringLiteral("a.bin")), QByteArrayView("a")));
    ASSERT_TRUE(WriteFileAtomically(folder.Path(QStringLiteral("link")), QByteArrayView("new")));
    const QStringList folders = { QFileInfo(folder.Path()).canonicalFilePath(),
        QFileInfo(folder.Path(QStringLiteral("real"))).canonicalFilePath() };
    EXPECT_EQ(sync.Folders().join(QLatin1Char('|')).toStdString(),
        folders.join(QLatin1Char('|')).toStdString());
}

// A folder that cannot be synced is reported, naming the file: the file is in place, but
// a power loss may still take the change back.
TEST_F(AtomicFile, AFolderSyncThatFailsIsReported)
{
    const QString path = folder.Path(QStringLiteral("questions.qls"));
    const std::string expected = "Файл «" + path.toStdString()
        + "» записан, но изменение папки не удалось сохранить на диске: ошибка ввода-вывода на "
          "диске. После сбоя питания файл может вернуться к прежнему содержимому или пропасть.";
    const ScopedFolderSync sync(EIO);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, QByteArrayView("new"), &error));
    EXPECT_EQ(error.toStdString(), expected);
    EXPECT_EQ(ReadBytes(path), QByteArray("new"));
    EXPECT_EQ(folder.Entries(), QStringList { "questions.qls" });
    // Through the two files written with it.
    std::string message;
    try {
        SaveBank(Catalogue(2, "c"), path);
    } catch (const Error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, expected);
    EXPECT_FALSE(WriteSettingsFile(folder.Path(QStringLiteral("settings.ini")), Settings(1)));
    EXPECT_EQ(sync.Folders().size(), 3);
}

} // namespace
} // namespace memoral
