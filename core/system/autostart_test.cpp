// Tests of the autostart entry that starts the program at login.

#include "core/system/autostart.h"

#include "core/system/error.h"
#include "tests/support/files.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace memoral {
namespace {

// The environment of the autostart folder, set for one test and restored after it.
class Autostart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.IsValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedHome = qgetenv("HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one, so this
        // flag is what lets TearDown choose between restoring and unsetting.
        hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.Path()));
        // The folder is only named here, not made; WriteAutostartEntry has to create it together
        // with "autostart" below it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path(QStringLiteral("config"))));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString Entry() const { return home.Path(QStringLiteral("config/autostart/memoral.desktop")); }

    test::TempFolder home;
    QByteArray savedConfig;
    QByteArray savedHome;
    bool hadConfig = false;
};

// One program path and the form it must take in the file, given as plain UTF-8 literals so that
// the same bytes can be compared with the written entry.
struct ExecCase
{
    const char* name;
    const char* program; // UTF-8
    const char* exec; // the Exec value's first word as the file holds it
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const ExecCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the temporary environment with the case parameter, since these tests also write a real
// entry.
class AutostartExec : public Autostart, public ::testing::WithParamInterface<ExecCase>
{
};

TEST_P(AutostartExec, IsQuotedByTheDesktopEntryRulesAndAccepted)
{
    const ExecCase& c = GetParam();
    const QString program = QString::fromUtf8(c.program);
    EXPECT_EQ(ExecArgument(program), QString::fromUtf8(c.exec));
    // The round trip: the written form with " start" after it must split back into exactly two
    // arguments, whatever spaces or quotes the path holds.
    EXPECT_EQ(ExecArguments(ExecArgument(program) + QStringLiteral(" start")),
        (QStringList { program, QStringLiteral("start") }));

    WriteAutostartEntry(program);
    const QByteArray written = test::ReadBytes(Entry());
    // The line breaks on both sides pin the whole Exec line, so extra text before or after the
    // command would fail.
    EXPECT_TRUE(written.contains("\nExec=" + QByteArray(c.exec) + " start\n")) << written.data();
    EXPECT_TRUE(AutostartRuns(program));
    // The skip comes after the program's own checks, so those still run on a machine without the
    // validator.
    if (test::DesktopFileValidateMissing())
        GTEST_SKIP() << "desktop-file-validate is missing";
    EXPECT_TRUE(test::DesktopEntryValid(Entry()));
}

// The literals carry C++ escaping on top of the two layers in the file. In the Backslash case one
// backslash in the path becomes two by quoting and four by the string escapes, hence eight in the
// source.
const ExecCase ExecCases[] = {
    { "Plain", "/usr/bin/memoral", "/usr/bin/memoral" },
    { "Cyrillic", "/home/пользователь/memoral", "/home/пользователь/memoral" },
    { "Space", "/opt/my programs/memoral", "\"/opt/my programs/memoral\"" },
    { "DoubleQuote", "/opt/a\"b/memoral", "\"/opt/a\\\\\"b/memoral\"" },
    { "Backslash", "/opt/a\\b/memoral", "\"/opt/a\\\\\\\\b/memoral\"" },
    { "DollarAndBacktick", "/opt/$x`y`/memoral", "\"/opt/\\\\$x\\\\`y\\\\`/memoral\"" },
    { "SingleQuoteAndSemicolon", "/opt/it's;here/memoral", "\"/opt/it's;here/memoral\"" },
    { "Percent", "/opt/100%/memoral", "/opt/100%%/memoral" },
    { "PercentInQuotes", "/opt/100 %/memoral", "\"/opt/100 %%/memoral\"" },
    { "Tilde", "/opt/~x/memoral", "\"/opt/~x/memoral\"" },
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AutostartExec, ::testing::ValuesIn(ExecCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Autostart, TheEntryIsWrittenInAFolderMadeForItAndRemoved)
{
    const QString program = QStringLiteral("/opt/memoral/memoral");
    // Without an entry the file cannot be opened, and the answer is false rather than an error.
    EXPECT_FALSE(AutostartRuns(program));
    EXPECT_EQ(AutostartEntryPath(), Entry());
    WriteAutostartEntry(program);
    EXPECT_EQ(test::ReadBytes(Entry()),
        QByteArray("[Desktop Entry]\nType=Application\nName=Memoral\n"
                   "Comment=Тренажёр для запоминания вопросов и ответов\n"
                   "Exec=/opt/memoral/memoral start\nIcon=memoral\nTerminal=false\n"));
    EXPECT_TRUE(AutostartRuns(program));
    // The entry is intact but names another program, so existence alone is not enough.
    EXPECT_FALSE(AutostartRuns(QStringLiteral("/usr/bin/memoral")));
    RemoveAutostartEntry();
    EXPECT_FALSE(QFileInfo::exists(Entry()));
    EXPECT_FALSE(AutostartRuns(program));
    RemoveAutostartEntry(); // nothing to remove
}

TEST_F(Autostart, AnEntryThatRunsThisProgramThroughALinkCounts)
{
    const QString program = home.Path(QStringLiteral("memoral"));
    // The target has to exist: links are resolved only for real files, and missing ones are
    // compared by their cleaned paths.
    test::WriteBytes(program, "#!/bin/sh\n");
    const QString link = home.Path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(program, link));
    // The entry keeps the path of the link; both sides resolve to the same file only when
    // AutostartRuns compares them.
    WriteAutostartEntry(link);
    EXPECT_TRUE(AutostartRuns(program));
}

TEST_F(Autostart, AHiddenOrBrokenEntryDoesNotCount)
{
    const QString program = QStringLiteral("/opt/memoral/memoral");
    WriteAutostartEntry(program);
    QByteArray entry = test::ReadBytes(Entry());
    // The entry has a single group, so a line added at the end still belongs to it.
    test::WriteBytes(Entry(), entry + "Hidden=true\n");
    EXPECT_FALSE(AutostartRuns(program));
    // The quote is never closed, so ExecArguments returns nothing.
    test::WriteBytes(Entry(), "[Desktop Entry]\nExec=\"/opt/memoral/memoral start\n");
    EXPECT_FALSE(AutostartRuns(program));
    // Another group's Exec is not the entry's.
    test::WriteBytes(Entry(), "[Desktop Action x]\nExec=/opt/memoral/memoral\n");
    EXPECT_FALSE(AutostartRuns(program));
    // Spaces around "=" are trimmed from both the key and the value.
    test::WriteBytes(Entry(), "[Desktop Entry]\nExec = /opt/memoral/memoral start\n");
    EXPECT_TRUE(AutostartRuns(program));
}

TEST_F(Autostart, WithoutAnAbsoluteConfigFolderTheHomeOneIsUsed)
{
    // HOME already points to the temporary folder, so the fallback path can be predicted.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntryPath(), home.Path(QStringLiteral(".config/autostart/memoral.desktop")));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(AutostartEntryPath(), home.Path(QStringLiteral(".config/autostart/memoral.desktop")));
}

TEST_F(Autostart, AFolderThatCannotBeMadeStopsTheWriteWithItsReason)
{
    // The config folder is a file, so no folder can be made inside it.
    test::WriteBytes(home.Path(QStringLiteral("config")), "not a folder");
    try {
        WriteAutostartEntry(QStringLiteral("/opt/memoral/memoral"));
        FAIL() << "no error";
    } catch (const Error& error) {
        // Only the start is compared, as the rest holds the path and the reason from the system.
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).startsWith(QStringLiteral("Не удалось создать папку")))
            << error.what();
    }
    // The entry's path leads through a plain file, so it cannot be opened and the check answers
    // false without throwing.
    EXPECT_FALSE(AutostartRuns(QStringLiteral("/opt/memoral/memoral")));
}

} // namespace
} // namespace memoral
