/*
 * Checks name matching, the running-program queries and the test field helpers, first on literal
 * tables and invented process lists, then on real child processes. The invented list counts how
 * often it is taken, so the tests pin the number of lists as well as the answers. The real-process
 * tests copy sleep into a temporary folder under a name holding the process id, start it and
 * search with the default source. Each copy must be killed and reaped before a test can expect it
 * to be gone.
 */
#include "core/quiz/watch.h"

#include "core/system/cp1251.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace memoral {
namespace {

namespace fs = std::filesystem;

// Turns a UTF-8 literal into Windows-1251, the encoding in which the queries take a program name
// and ProgramTestMessage returns its text.
std::string W(const char* utf8)
{
    return ToCp1251(QString::fromUtf8(utf8));
}

struct NameCase
{
    const char* entry;
    const char* name;
    bool matches;
};

TEST(ProgramNameMatches, Table)
{
    // The suffix is taken off once and from the entry only: "x.exe.exe" finds "x.exe" but not "x".
    // A bare ".exe" is no longer than the suffix, so it is never cut down to an empty name. The
    // Cyrillic rows show that "И" and "и" stay different.
    const NameCase cases[] = {
        { "notepad.exe", "notepad.exe", true },
        { "notepad.exe", "NOTEPAD.EXE", true },
        { "NotePad.Exe", "notepad.exe", true },
        { "notepad.exe", "notepad", true },
        { "NOTEPAD.EXE", "notepad", true },
        { "notepad", "notepad.exe", false },
        { "notepad.exe", "notepad.ex", false },
        { "notepad.exe ", "notepad.exe", false },
        { " notepad.exe", "notepad", false },
        { "notepad.exe", "notepad ", false },
        { "x.exe.exe", "x.exe", true },
        { "x.exe.exe", "x", false },
        { ".exe", ".exe", true },
        { ".exe", "", false },
        { "", "", true },
        { "system32\\notepad.exe", "notepad.exe", false },
        { "игра.exe", "игра", true },
        { "Игра.exe", "игра", false },
        { "ИГРА.EXE", "ИГРА", true },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.entry << "\" / \"" << c.name << '"');
        EXPECT_EQ(ProgramNameMatches(c.entry, c.name), c.matches);
    }
}

// A process list that a test decides, counting how often it is taken.
struct Processes
{
    std::vector<ProcessEntry> entries;
    int taken = 0;

    // The returned function points back at this object, which must outlive it. It appends to the
    // list it is given and leaves what is already there.
    ProcessSource Source()
    {
        return [this](std::vector<ProcessEntry>* list) {
            ++taken;
            list->insert(list->end(), entries.begin(), entries.end());
        };
    }
};

TEST(IsProgramRunning, ComparesTheFileNamePartOrTheWholePath)
{
    // The Cyrillic path is put in as UTF-8 because the query converts the program name to UTF-8
    // before comparing, while the checks below pass that name in Windows-1251.
    Processes running { { CommandLineEntry("C:\\WINDOWS\\system32\\NOTEPAD.EXE"),
        ExecutableEntry("/usr/bin/wine64-preloader"),
        ExecutableEntry(Cp1251ToUtf8(W("/home/u/игра"))) } };
    EXPECT_TRUE(IsProgramRunning("notepad.exe", false, running.Source()));
    EXPECT_TRUE(IsProgramRunning("wine64-preloader", false, running.Source()));
    EXPECT_TRUE(IsProgramRunning("wine64-preloader.exe", false, running.Source()));
    EXPECT_FALSE(IsProgramRunning("system32\\notepad.exe", false, running.Source()));
    EXPECT_FALSE(IsProgramRunning("C:\\WINDOWS\\system32\\notepad.exe", false, running.Source()));
    EXPECT_TRUE(IsProgramRunning("c:\\windows\\system32\\notepad.exe", true, running.Source()));
    EXPECT_FALSE(IsProgramRunning("notepad.exe", true, running.Source()));
    EXPECT_TRUE(IsProgramRunning(W("игра.exe"), false, running.Source()));
    EXPECT_FALSE(IsProgramRunning(W("Игра.exe"), false, running.Source()));
    EXPECT_FALSE(IsProgramRunning("notepad.exe ", false, running.Source()));
    EXPECT_EQ(running.taken, 10); // a fresh list for every check
}

TEST(AnyWatchedProgramRunning, ChecksEveryEntryAndIsTrueWhenOneRuns)
{
    Processes running { { ExecutableEntry("/usr/bin/vlc"), ExecutableEntry("/usr/games/chess") } };
    EXPECT_TRUE(AnyWatchedProgramRunning({ "vlc.exe", "none.exe", "chess.exe" }, running.Source()));
    EXPECT_EQ(running.taken, 1); // a fresh list for every check, one for the whole watch list
    EXPECT_TRUE(AnyWatchedProgramRunning({ "none.exe", "chess.exe" }, running.Source()));
    // The space after "vlc.exe " means the entry no longer ends in ".exe", so the suffix is not
    // dropped and "vlc" is not matched.
    EXPECT_FALSE(AnyWatchedProgramRunning({ "none.exe", "vlc.exe " }, running.Source()));
    EXPECT_EQ(running.taken, 3);
    running.taken = 0;
    EXPECT_FALSE(AnyWatchedProgramRunning({}, running.Source()));
    EXPECT_EQ(running.taken, 0);
}

TEST(ProgramTest, FieldGetsExeUnlessItHoldsItAndBlankFieldsTestNothing)
{
    EXPECT_EQ(ProgramTestField("notepad"), "notepad.exe");
    EXPECT_EQ(ProgramTestField("notepad.exe "), "notepad.exe ");
    // The suffix goes after the trailing space, since the field is not trimmed.
    EXPECT_EQ(ProgramTestField(" notepad "), " notepad .exe");
    // The search for ".exe" is case-sensitive, so an upper-case suffix counts as missing and a
    // second one is added.
    EXPECT_EQ(ProgramTestField("NOTEPAD.EXE"), "NOTEPAD.EXE.exe");
    EXPECT_EQ(ProgramTestField("a.exe.b"), "a.exe.b");
    EXPECT_EQ(ProgramTestField(""), std::nullopt);
    EXPECT_EQ(ProgramTestField(" \t\r\n"), std::nullopt);
    EXPECT_EQ(ProgramTestMessage("notepad.exe", true), W("Программа notepad.exe - запущена"));
    EXPECT_EQ(ProgramTestMessage("notepad.exe", false), W("Программа notepad.exe - не запущена"));
}

// A copy of sleep under a name of the test's choosing, running until killed.
class RunningCopy
{
public:
    // Returns only once the exec has succeeded or failed, so Started() is settled from then on.
    // The first word of the command line is chosen separately from the file name, which lets a
    // test make the two disagree.
    RunningCopy(const fs::path& file, const std::string& firstWord)
    {
        fs::copy_file("/bin/sleep", file, fs::copy_options::overwrite_existing);
        // The path and arguments are built before the fork, so the child has only system calls
        // left to make.
        const std::string path = file.string();
        const std::string seconds = "300";
        char* const argv[]
            = { const_cast<char*>(firstWord.c_str()), const_cast<char*>(seconds.c_str()), nullptr };
        int pipeEnds[2];
        // Close-on-exec is what makes a successful exec shut the child's write end. When no pipe
        // can be made, pid_ stays -1 and Kill() does nothing.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            execv(path.c_str(), argv);
            const char failed = 1;
            (void)!write(pipeEnds[1], &failed, 1);
            // Leaves without running the exit handlers or flushing the stream buffers inherited
            // from the test process.
            _exit(127);
        }
        // The parent's own write end has to go first, or the read below would never see the end of
        // the pipe.
        close(pipeEnds[1]);
        // The pipe closes without a byte once the exec has replaced the child.
        char byte;
        started_ = pid_ > 0 && read(pipeEnds[0], &byte, 1) == 0;
        close(pipeEnds[0]);
    }
    ~RunningCopy() { Kill(); }

    bool Started() const { return started_; }
    void Kill()
    {
        // Makes a second call harmless, as when the destructor follows an explicit Kill(). It also
        // keeps -1 away from kill(), where it would mean every process that may be signalled.
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0); // reaped: gone from the process list
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

class RealProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/memoral-watch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The process id keeps parallel runs of the tests apart.
        name = "memoraltestprog" + std::to_string(getpid());
    }
    // Runs after the test body, where the local RunningCopy has already been destroyed and its
    // process killed.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string name;
};

TEST_F(RealProcess, IsFoundByItsNameWithAndWithoutExeUntilKilled)
{
    RunningCopy copy(folder / name, (folder / name).string());
    ASSERT_TRUE(copy.Started());
    EXPECT_TRUE(IsProgramRunning(name, false));
    EXPECT_TRUE(IsProgramRunning(name + ".exe", false));
    EXPECT_TRUE(IsProgramRunning("MemoralTestProg" + std::to_string(getpid()) + ".EXE", false));
    EXPECT_TRUE(IsProgramRunning((folder / name).string(), true));
    EXPECT_FALSE(IsProgramRunning(name + " ", false));
    // Without wholePath only the file-name part is compared, so a full path finds nothing.
    EXPECT_FALSE(IsProgramRunning((folder / name).string(), false));
    EXPECT_TRUE(AnyWatchedProgramRunning({ "absent-program.exe", name + ".exe" }));
    copy.Kill();
    EXPECT_FALSE(IsProgramRunning(name, false));
    EXPECT_FALSE(IsProgramRunning(name + ".exe", false));
    EXPECT_FALSE(AnyWatchedProgramRunning({ "absent-program.exe", name + ".exe" }));
}

TEST_F(RealProcess, IsFoundByAWindowsFirstWordOfItsCommandLine)
{
    const std::string game = "memoralgame" + std::to_string(getpid()) + ".exe";
    // The file name and the first word differ here, and the process has to be found under both.
    RunningCopy copy(folder / name, "C:\\Games\\" + game);
    ASSERT_TRUE(copy.Started());
    EXPECT_TRUE(IsProgramRunning(game, false));
    EXPECT_TRUE(IsProgramRunning(name + ".exe", false));
    copy.Kill();
    EXPECT_FALSE(IsProgramRunning(game, false));
}

TEST_F(RealProcess, IsFoundAfterItsFileWasDeleted)
{
    // The unrelated first word leaves the executable's own name as the only way to a match. Linux
    // marks the executable link of a deleted file, and the name must match all the same.
    RunningCopy copy(folder / name, "unrelated-word");
    ASSERT_TRUE(copy.Started());
    fs::remove(folder / name);
    EXPECT_TRUE(IsProgramRunning(name + ".exe", false));
    copy.Kill();
    EXPECT_FALSE(IsProgramRunning(name + ".exe", false));
}

} // namespace
} // namespace memoral
