#include "core/system/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace memoral::test {
namespace {

struct Layout
{
    QTemporaryDir root;
    QString Bin() const { return root.filePath(QStringLiteral("bin")); }
    QString Data() const { return root.filePath(QStringLiteral("data")); }
    Layout() { QDir(root.path()).mkpath(QStringLiteral("bin")); }
    void Install() const
    {
        QDir(root.path()).mkpath(QStringLiteral("share/applications"));
        QFile entry(root.filePath(QStringLiteral("share/applications/memoral.desktop")));
        entry.open(QIODevice::WriteOnly);
    }
};

TEST(ProgramFolder, AProgramRunFromItsBuildFolderKeepsItsFilesBesideItself)
{
    Layout layout;
    EXPECT_EQ(ProgramFolderFor(layout.Bin(), layout.Data()), layout.Bin());
}

TEST(ProgramFolder, AnInstalledProgramKeepsItsFilesInTheDataFolderEvenWhereItCouldWrite)
{
    Layout layout;
    layout.Install();
    EXPECT_TRUE(IsInstalledExecutableFolder(layout.Bin()));
    EXPECT_EQ(ProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
}

TEST(ProgramFolder, AFolderThatCannotBeWrittenGivesTheDataFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    Layout layout;
    QFile::setPermissions(layout.Bin(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(ProgramFolderFor(layout.Bin(), layout.Data()), layout.Data());
}

} // namespace
} // namespace memoral::test
