// Tests of the private folder rule: what another user, a link or a file at the folder's
// name gets instead.

#include "core/system/privatefolder.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace memoral {
namespace {

using test::TempFolder;

// Another user's uid: as root a folder can really be given away; without root the rule
// is told that its owner is someone else.
constexpr uid_t OtherUser = 65534;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat LinkStat(const QString& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(Native(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A real folder of this process's user, with mode 0700.
void ExpectPrivate(const QString& path)
{
    ASSERT_FALSE(path.isEmpty());
    const struct stat st = LinkStat(path);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << path.toStdString();
    EXPECT_EQ(st.st_uid, geteuid()) << path.toStdString();
    EXPECT_EQ(st.st_mode & 07777, 0700u) << path.toStdString();
}

// The name and its nine fallbacks, "m" to "m.9".
QStringList TakenNames()
{
    QStringList names { QStringLiteral("m") };
    for (int i = 1; i <= 9; ++i)
        names.append(QStringLiteral("m.%1").arg(i));
    return names;
}

enum class Found
{
    Nothing,
    OwnFolderOpenToAll,
    OtherUsersFolder,
    LinkToOwnFolder,
    LinkToNothing,
    File,
};

struct Case
{
    const char* name;
    Found found;
    bool used; // whether base/name itself is the folder
};

class PrivateFolderRule : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override { ASSERT_TRUE(base.IsValid()); }

    // Puts what the case finds at path; the owner to judge it for.
    uid_t Plant(Found found, const QString& path)
    {
        const QByteArray native = Native(path);
        switch (found) {
        case Found::Nothing:
            break;
        case Found::OwnFolderOpenToAll:
            // Anyone may have put a lock of their own in it meanwhile.
            EXPECT_EQ(::mkdir(native.constData(), 0700), 0);
            EXPECT_EQ(::chmod(native.constData(), 0777), 0);
            test::WriteBytes(path + QStringLiteral("/planted.lock"), "1\nmemoral\n");
            break;
        case Found::OtherUsersFolder:
            EXPECT_EQ(::mkdir(native.constData(), 0700), 0);
            EXPECT_EQ(::chmod(native.constData(), 0777), 0);
            test::WriteBytes(path + QStringLiteral("/planted.lock"), "1\nmemoral\n");
            if (geteuid() != 0)
                return geteuid() + 1; // the folder is this user's: the rule is told otherwise
            EXPECT_EQ(::chown(native.constData(), OtherUser, OtherUser), 0);
            break;
        case Found::LinkToOwnFolder:
            EXPECT_TRUE(QDir(base.Path()).mkdir(QStringLiteral("elsewhere")));
            EXPECT_TRUE(QFile::link(base.Path(QStringLiteral("elsewhere")), path));
            break;
        case Found::LinkToNothing:
            EXPECT_TRUE(QFile::link(base.Path(QStringLiteral("nowhere")), path));
            break;
        case Found::File:
            test::WriteBytes(path, "file");
            break;
        }
        return geteuid();
    }

    TempFolder base;
};

TEST_P(PrivateFolderRule, GivesAFolderOnlyThisUserCanEnter)
{
    const Case& c = GetParam();
    const QString own = base.Path(QStringLiteral("memoral-7"));
    const uid_t user = Plant(c.found, own);
    const QString folder = PrivateFolder(base.Path(), QStringLiteral("memoral-7"), QString(), user);
    ExpectPrivate(folder);
    if (c.used) {
        EXPECT_EQ(folder, own);
        return;
    }
    EXPECT_EQ(folder, base.Path(QStringLiteral("memoral-7.1")));
    // What was there is left as it was.
    const struct stat st = LinkStat(own);
    EXPECT_EQ(
        S_ISLNK(st.st_mode), c.found == Found::LinkToOwnFolder || c.found == Found::LinkToNothing);
    if (c.found == Found::OtherUsersFolder || c.found == Found::OwnFolderOpenToAll) {
        EXPECT_EQ(st.st_mode & 07777, 0777u);
        EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/planted.lock")));
    }
    if (c.found == Found::LinkToOwnFolder) {
        EXPECT_TRUE(QDir(base.Path(QStringLiteral("elsewhere"))).isEmpty());
    }
}

const Case Cases[] = {
    { "Nothing", Found::Nothing, true },
    { "OwnFolderOpenToAll", Found::OwnFolderOpenToAll, false },
    { "OtherUsersFolder", Found::OtherUsersFolder, false },
    { "LinkToOwnFolder", Found::LinkToOwnFolder, false },
    { "LinkToNothing", Found::LinkToNothing, false },
    { "File", Found::File, false },
};

INSTANTIATE_TEST_SUITE_P(Found, PrivateFolderRule, testing::ValuesIn(Cases),
    [](const auto& info) { return std::string(info.param.name); });

// Every copy of the program must meet in the same folder, also after the obstacle at the
// first name is gone again.
TEST(PrivateFolder, EveryCallFindsTheSameFolder)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    const QString first = base.Path(QStringLiteral("m"));
    test::WriteBytes(first, "in the way");
    const QString folder = PrivateFolder(base.Path(), QStringLiteral("m"), QString());
    ExpectPrivate(folder);
    EXPECT_NE(folder, first);
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), QString()), folder);
    ASSERT_TRUE(QFile::remove(first));
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), QString()), folder);
    EXPECT_FALSE(QFileInfo::exists(first));
}

// Copies started together (a double click that launched twice) meet in one folder too: the
// one that finds the folder just made by the other takes it. Each round lets several
// processes go at once; one that took another name would let two copies run. With every
// name taken by another user, they meet in the last resort.
class CopiesStartedTogether : public testing::TestWithParam<bool>
{
};

TEST_P(CopiesStartedTogether, FindTheSameFolder)
{
    const bool everyNameTaken = GetParam();
    constexpr int Rounds = 40;
    constexpr int Copies = 6;
    for (int round = 0; round < Rounds; ++round) {
        TempFolder base;
        TempFolder home;
        ASSERT_TRUE(base.IsValid() && home.IsValid());
        if (everyNameTaken) {
            for (const QString& name : TakenNames())
                test::WriteBytes(base.Path(name), "taken");
        }
        const QString lastResort = home.Path(QStringLiteral("cache/memoral/runtime"));
        const QString expected = everyNameTaken ? lastResort : base.Path(QStringLiteral("m"));
        int go[2];
        int answers[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(answers), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < Copies; ++copy) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char start = 0;
                // Every copy waits until the pipe closes, then all look at once.
                while (::read(go[0], &start, 1) > 0) { }
                const QByteArray folder
                    = PrivateFolder(base.Path(), QStringLiteral("m"), lastResort).toUtf8() + '\n';
                // One short write into a pipe is never mixed with another's.
                const bool written
                    = ::write(answers[1], folder.constData(), static_cast<size_t>(folder.size()))
                    == folder.size();
                ::_exit(written ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(answers[1]);
        ::close(go[1]);
        QByteArray all;
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(answers[0], buffer, sizeof buffer)) > 0;)
            all.append(buffer, got);
        ::close(answers[0]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QList<QByteArray> folders = all.trimmed().split('\n');
        ASSERT_EQ(folders.size(), Copies);
        for (const QByteArray& folder : folders)
            ASSERT_EQ(folder.toStdString(), expected.toStdString()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, CopiesStartedTogether, testing::Bool(),
    [](const auto& info) { return info.param ? "EveryNameTaken" : "NamesFree"; });

// A umask that takes the owner's own rights still leaves a folder the program makes usable,
// and the next call finds that same folder.
TEST(PrivateFolder, AFolderMadeUnderAStrictUmaskIsSetTo0700)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    const mode_t before = ::umask(0277);
    const QString folder = PrivateFolder(base.Path(), QStringLiteral("m"), QString());
    ::umask(before);
    EXPECT_EQ(folder, base.Path(QStringLiteral("m")));
    ExpectPrivate(folder);
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), QString()), folder);
}

// Another user who takes every name in the shared folder gets no copy of this user's
// program into a folder of its own: a fresh folder of a random name would be one the next
// copy cannot find, and two copies would run. The last resort is a folder under the home,
// where no one else can make anything; its parent is made private too.
TEST(PrivateFolder, WithEveryNameTakenTheLastResortIsUsed)
{
    TempFolder base;
    TempFolder home;
    ASSERT_TRUE(base.IsValid() && home.IsValid());
    for (const QString& name : TakenNames())
        test::WriteBytes(base.Path(name), "taken");
    const QString lastResort = home.Path(QStringLiteral("cache/memoral/runtime"));
    const QString folder = PrivateFolder(base.Path(), QStringLiteral("m"), lastResort);
    EXPECT_EQ(folder, lastResort);
    ExpectPrivate(folder);
    ExpectPrivate(home.Path(QStringLiteral("cache/memoral")));
    EXPECT_EQ(base.Entries().size(), 10) << base.Entries().join(u' ').toStdString();
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), lastResort), lastResort);
    // Without a last resort nothing can be had.
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), QString()), QString());
}

// The other user lets go of a name while a copy runs in the last resort: the next copy
// still finds the folder the first one made, rather than making one at the name set free.
TEST(PrivateFolder, AFolderThereAlreadyWinsOverANameSetFree)
{
    TempFolder base;
    TempFolder home;
    ASSERT_TRUE(base.IsValid() && home.IsValid());
    for (const QString& name : TakenNames())
        test::WriteBytes(base.Path(name), "taken");
    const QString lastResort = home.Path(QStringLiteral("runtime"));
    ASSERT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), lastResort), lastResort);
    ASSERT_TRUE(QFile::remove(base.Path(QStringLiteral("m"))));
    ASSERT_TRUE(QFile::remove(base.Path(QStringLiteral("m.4"))));
    EXPECT_EQ(PrivateFolder(base.Path(), QStringLiteral("m"), lastResort), lastResort);
    EXPECT_FALSE(QFileInfo::exists(base.Path(QStringLiteral("m"))));
}

TEST(PrivateFolder, NothingUnderAMissingBase)
{
    TempFolder base;
    ASSERT_TRUE(base.IsValid());
    EXPECT_EQ(PrivateFolder(base.Path(QStringLiteral("absent")), QStringLiteral("m"), QString()),
        QString());
}

} // namespace
} // namespace memoral
