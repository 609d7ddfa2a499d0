#include "tests/support/programfixture.h"

#include "core/bank/questionfile.h"

#include "core/system/programfolder.h"
#include "core/system/random.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace memoral::test {

void ProgramFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    SetProgramFolder(folder.path());
    // The autostart entry the program writes lands in the test's folder, never the user's.
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FilePath(QStringLiteral("config"))));
}

void ProgramFixture::TearDown()
{
    program.reset();
    SetProgramFolder(QString());
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // Each test starts clean: no window of an earlier program may survive it.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

void ProgramFixture::Start(const QStringList& arguments)
{
    program = std::make_unique<Program>(QStringList { QStringLiteral("memoral") } + arguments);
    // Tests are repeatable: one fixed seed after the clock's seeding at creation.
    SeedRandom(12345);
}

void ProgramFixture::StartOn(const Sections& sections, const QStringList& arguments)
{
    SaveBank(sections, FilePath(QStringLiteral("questions.qls")));
    Start(arguments);
}

QString ProgramFixture::FilePath(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

void ProgramFixture::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(FilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ProgramFixture::ReadFile(const QString& name) const
{
    QFile file(FilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool ProgramFixture::FileExists(const QString& name) const
{
    return QFile::exists(FilePath(name));
}

} // namespace memoral::test
