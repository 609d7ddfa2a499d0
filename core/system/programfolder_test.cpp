#include "core/system/programfolder.h"

#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace memoral::test {
namespace {

// The temporary root is removed together with this object. The constructor makes "bin" but not
// "data": tests that call CarryFilesOver directly make it themselves, while UseProgramFolderFor
// has to make it.
struct Layout
{
    QTemporaryDir root;
    QString Bin() const { return root.filePath(QStringLiteral("bin")); }
    QString Data() const { return root.filePath(QStringLiteral("data")); }
    Layout() { QDir(root.path()).mkpath(QStringLiteral("bin")); }
    // Makes "bin" look installed: "share" lies next to it, where "bin/../share" leads. The entry
    // stays empty, since its existence is what the rule looks at.
    void Install() const
    {
        QDir(root.path()).mkpath(QStringLiteral("share/applications"));
        QFile entry(root.filePath(QStringLiteral("share/applications/memoral.desktop")));
        entry.open(QIODevice::WriteOnly);
    }
};

// A failed ASSERT leaves this helper but not the test that called it; the test goes on with the
// failure recorded.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The marker keeps a file that is absent apart from one that is empty, so one comparison covers
// both presence and contents.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs check as the unprivileged user 65534 in a child process and gives its exit status.
// Root may write into any folder, so a folder that cannot be written can only be tried
// as another user; the child only runs the rule and ends.
int AsUnprivilegedUser(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The user changes last: once root is given up, the process may no longer change its
        // groups. Status 100 lies outside the 0 to 3 that the check below can return.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    // A failed fork gives -1 and is caught before waitpid, for which -1 would mean any child.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 101;
    // 102 stands for a child that a signal ended, which has no exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

TEST(ProgramFolder, AProgramRunFromItsBuildFolderKeepsItsFilesBesideItself)
{
    Layout layout;
    EXPECT_EQ(ProgramFolderFor(layout.Bin(), layout.Data()), layout.Bin());
}

// "bin" stays writable here, so the desktop entry alone turns the choice to the data folder.
TEST(ProgramFolder, AnInstalledProgramKeepsItsFilesInTheDataFolderEvenWhereItCouldWrite)
{
    Layout layout;
    layout.Install();
    EXPECT_TRUE(IsInstalledExecutableFolder(layout.Bin()));
    EXPECT_EQ(ProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
}

// As root the rule runs as an ordinary user, for whom the folder's mode counts; beside
// it a folder that user can write, so that the child proves it could tell them apart.
TEST(ProgramFolder, AFolderThatCannotBeWrittenGivesTheDataFolder)
{
    Layout layout;
    const QString open = layout.root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    // The owner may list and enter "bin" but not create files in it.
    ASSERT_TRUE(QFile::setPermissions(layout.Bin(), QFile::ReadOwner | QFile::ExeOwner));
    // Each half has its own bit, so the status names what went wrong: 1 or 2 for one wrong answer,
    // 3 for both.
    const auto check = [&] {
        return (ProgramFolderFor(layout.Bin(), layout.Data()) == layout.Data() ? 0 : 1)
            | (ProgramFolderFor(open, layout.Data()) == open ? 0 : 2);
    };
    // For an ordinary user the mode already counts, so no child process is needed.
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    // The temporary root is open to its owner alone, so it must change hands too, or the child
    // could not reach the folders inside. As their owner, the child is then held to the owner bits
    // set above.
    for (const QString& path : { layout.root.path(), layout.Bin(), open })
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_EQ(AsUnprivilegedUser(check), 0) << "1: read-only folder kept, 2: writable one left";
}

// Another user who can write the executable's folder could put a catalogue of theirs there,
// or a link where the program has not made its file yet: such a folder counts as one the
// program cannot write. A sticky bit does not help, since it only keeps others from files
// that are there already.
TEST(ProgramFolder, AFolderOthersCanWriteGivesTheDataFolder)
{
    struct Case
    {
        mode_t mode;
        bool used;
    };
    for (const Case c : { Case { 0755, true }, Case { 0700, true }, Case { 0777, false },
             Case { 01777, false }, Case { 0757, false } }) {
        SCOPED_TRACE(c.mode);
        Layout layout;
        ASSERT_EQ(::chmod(QFile::encodeName(layout.Bin()).constData(), c.mode), 0);
        EXPECT_EQ(IsFolderOpenToOthers(layout.Bin()), !c.used);
        EXPECT_EQ(
            ProgramFolderFor(layout.Bin(), layout.Data()), c.used ? layout.Bin() : layout.Data());
    }
}

// The files beside the program come over as from a folder that cannot be written, and the
// note says why the program left its folder.
TEST(ProgramFolder, LeavingAFolderOthersCanWriteIsToldOnce)
{
    Layout layout;
    Write(QDir(layout.Bin()).filePath(QStringLiteral("questions.qls")), "catalogue");
    ASSERT_EQ(::chmod(QFile::encodeName(layout.Bin()).constData(), 0777), 0);
    EXPECT_EQ(UseProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
    EXPECT_EQ(Read(QDir(layout.Data()).filePath(QStringLiteral("questions.qls"))),
        QByteArray("catalogue"));
    EXPECT_EQ(TakeProgramFolderNote().toStdString(),
        QStringLiteral("Каталог и настройки теперь хранятся в папке «%1», а не в папке программы "
                       "«%2». В папку программы могут записывать и другие пользователи, а они "
                       "могли бы подменить в ней файлы программы.\n\nОттуда скопирован файл "
                       "«questions.qls». Там он остался как был, но программа его больше не "
                       "меняет.")
            .arg(layout.Data(), layout.Bin())
            .toStdString());
    EXPECT_EQ(UseProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
    EXPECT_EQ(TakeProgramFolderNote(), QString());
    SetProgramFolder(QString());
}

// ---- Files carried over to the data folder ----------------------------------------------

using Files = std::map<QString, QByteArray>;

// One starting state of both folders and the names expected to be copied, in the order in which
// CarryFilesOver tries them.
struct CarryCase
{
    const char* name;
    Files beside; // in the executable's folder
    Files data; // in the data folder before
    QStringList copied;
};

const QString Qls = QStringLiteral("questions.qls");
const QString Saq = QStringLiteral("questions.saq");
const QString Ini = QStringLiteral("settings.ini");
const QString Learning = QStringLiteral("memoral.ini");
const QString History = QStringLiteral("history.db");
const QString HistoryLog = QStringLiteral("history.db-wal");

// The instantiation below names its suite "Cases/CarryOver", so the plain tests called CarryOver
// form a separate suite without this fixture.
class CarryOver : public testing::TestWithParam<CarryCase>
{
};

TEST_P(CarryOver, CopiesWhatTheDataFolderLacksAndLeavesTheOriginals)
{
    const CarryCase& c = GetParam();
    Layout layout;
    ASSERT_TRUE(QDir().mkpath(layout.Data()));
    for (const auto& [name, bytes] : c.beside)
        Write(QDir(layout.Bin()).filePath(name), bytes);
    for (const auto& [name, bytes] : c.data)
        Write(QDir(layout.Data()).filePath(name), bytes);

    const CarriedFiles carried = CarryFilesOver(layout.Bin(), layout.Data());
    EXPECT_EQ(carried.copied, c.copied);
    EXPECT_TRUE(carried.failures.isEmpty()) << carried.failures.join('\n').toStdString();
    Files expected = c.data;
    for (const QString& name : c.copied)
        expected[name] = c.beside.at(name);
    for (const QString& name : { Qls, Saq, Ini, Learning, History, HistoryLog }) {
        SCOPED_TRACE(name.toStdString());
        const auto kept = expected.find(name);
        EXPECT_EQ(Read(QDir(layout.Data()).filePath(name)),
            kept == expected.end() ? QByteArray("<missing>") : kept->second);
        const auto beside = c.beside.find(name);
        EXPECT_EQ(Read(QDir(layout.Bin()).filePath(name)),
            beside == c.beside.end() ? QByteArray("<missing>") : beside->second);
    }
}

const CarryCase CarryCases[] = {
    { "AllThree", { { Qls, "catalogue" }, { Saq, "spare" }, { Ini, "settings" } }, {},
        { Qls, Saq, Ini } },
    { "OnlyWhatIsThere", { { Qls, "catalogue" } }, {}, { Qls } },
    { "NotOverTheDataFoldersOwn", { { Qls, "catalogue" }, { Saq, "spare" }, { Ini, "settings" } },
        { { Ini, "own settings" } }, { Qls, Saq } },
    { "NothingOnceTheDataFolderHasACatalogue",
        { { Qls, "catalogue" }, { Saq, "spare" }, { Ini, "settings" } }, { { Qls, "own" } }, {} },
    { "NothingWithoutACatalogueBesideTheProgram", { { Saq, "spare" }, { Ini, "settings" } }, {},
        {} },
    { "TheLearningSettingsAndTheHistoryWithItsLog",
        { { Qls, "catalogue" }, { Learning, "learning" }, { History, "history" },
            { HistoryLog, "log" } },
        {}, { Qls, Learning, History, HistoryLog } },
    { "NoLogBesideAnotherHistory",
        { { Qls, "catalogue" }, { History, "history" }, { HistoryLog, "log" } },
        { { History, "own history" } }, { Qls } },
};

// The test framework accepts letters, digits and underscores in these names, and they must differ
// from one another.
INSTANTIATE_TEST_SUITE_P(Cases, CarryOver, testing::ValuesIn(CarryCases),
    [](const auto& info) { return std::string(info.param.name); });

// The spare is a named pipe and the settings a folder. Both exist, yet they must be passed over
// without being reported as failures.
TEST(CarryOver, WhatIsNoRegularFileIsNotCopied)
{
    Layout layout;
    ASSERT_TRUE(QDir().mkpath(layout.Data()));
    Write(QDir(layout.Bin()).filePath(Qls), "catalogue");
    // Opening a pipe for reading waits for a writer, so code that tried to copy it would hang
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(layout.Bin()).filePath(Saq)).constData(), 0600), 0);
    ASSERT_TRUE(QDir(layout.Bin()).mkdir(Ini));
    const CarriedFiles carried = CarryFilesOver(layout.Bin(), layout.Data());
    EXPECT_EQ(carried.copied, QStringList { Qls });
    EXPECT_TRUE(carried.failures.isEmpty());
    // Listing the folder also shows leftovers under other names, which a look at the three known
    // files would miss.
    EXPECT_EQ(QDir(layout.Data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { Qls });
}

TEST(CarryOver, AFailedCopyIsToldAndTheOthersGoOn)
{
    Layout layout;
    ASSERT_TRUE(QDir().mkpath(layout.Data()));
    Write(QDir(layout.Bin()).filePath(Qls), "catalogue");
    // Twice the limit set below, while the other two files have 9 and 8 bytes and fit. All are
    // written before the limit applies.
    Write(QDir(layout.Bin()).filePath(Saq), QByteArray(1000, 's'));
    Write(QDir(layout.Bin()).filePath(Ini), "settings");
    CarriedFiles carried;
    {
        const FileSizeLimit limit(500); // the spare copy does not fit
        ASSERT_TRUE(limit.Ok());
        carried = CarryFilesOver(layout.Bin(), layout.Data());
    }
    // The failing file is the middle one, so the settings in this list prove that the loop went on
    // after it.
    EXPECT_EQ(carried.copied, (QStringList { Qls, Ini }));
    ASSERT_EQ(carried.failures.size(), 1);
    EXPECT_EQ(carried.failures[0].toStdString(),
        QStringLiteral("Не удалось записать файл «%1»: файл превысил допустимый размер.")
            .arg(QDir(layout.Data()).filePath(Saq))
            .toStdString());
    // A failed write must not leave the first 500 bytes behind as if they were the file.
    EXPECT_FALSE(QFile::exists(QDir(layout.Data()).filePath(Saq)));
}

// Covers the forms of the text: none at all, several names with the plural wording, and one name
// with the singular wording followed by a failure as its own paragraph.
TEST(CarryOver, TheMessageSaysWhereTheFilesAreNowAndWhatWasCopied)
{
    const QString exe = QStringLiteral("/opt/memoral");
    const QString data = QStringLiteral("/home/u/.local/share/memoral");
    EXPECT_EQ(CarriedFilesMessage(exe, data, {}), QString());
    EXPECT_EQ(CarriedFilesMessage(exe, data, { { Qls, Saq, Ini }, {} }),
        QStringLiteral("Каталог и настройки теперь хранятся в папке "
                       "«/home/u/.local/share/memoral», а не в папке программы «/opt/memoral»."
                       "\n\nОттуда скопированы файлы «questions.qls», «questions.saq» и "
                       "«settings.ini». Там они остались как были, но программа их больше не "
                       "меняет."));
    EXPECT_EQ(
        CarriedFilesMessage(exe, data,
            { { Qls }, { QStringLiteral("Не удалось записать файл «x»: доступ запрещён.") } }),
        QStringLiteral("Каталог и настройки теперь хранятся в папке "
                       "«/home/u/.local/share/memoral», а не в папке программы «/opt/memoral»."
                       "\n\nОттуда скопирован файл «questions.qls». Там он остался как был, но "
                       "программа его больше не меняет.\n\nНе удалось записать файл «x»: доступ "
                       "запрещён."));
}

// The whole choice, for an installed program (the data folder whatever the rights): the
// files come over once, and the message waits for the start to show it, once.
TEST(CarryOver, TheChoiceCarriesTheFilesOverOnceAndLeavesOneNote)
{
    Layout layout;
    layout.Install();
    Write(QDir(layout.Bin()).filePath(Qls), "catalogue");
    // "data" does not exist yet; the copy can succeed because the choice makes the folder first.
    EXPECT_EQ(UseProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
    // The remembered folder is returned here, so the test program's own location is not consulted.
    EXPECT_EQ(ProgramFolder(), layout.Data());
    EXPECT_EQ(Read(QDir(layout.Data()).filePath(Qls)), QByteArray("catalogue"));
    EXPECT_EQ(
        TakeProgramFolderNote(), CarriedFilesMessage(layout.Bin(), layout.Data(), { { Qls }, {} }));
    EXPECT_EQ(TakeProgramFolderNote(), QString());

    // The next start finds the catalogue in the data folder: nothing more to say.
    Write(QDir(layout.Bin()).filePath(Qls), "changed beside the program");
    EXPECT_EQ(UseProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
    EXPECT_EQ(TakeProgramFolderNote(), QString());
    EXPECT_EQ(Read(QDir(layout.Data()).filePath(Qls)), QByteArray("catalogue"));
    // The choice is process-wide, and without this later tests would be given a folder that is
    // about to be deleted.
    SetProgramFolder(QString());
}

} // namespace
} // namespace memoral::test
