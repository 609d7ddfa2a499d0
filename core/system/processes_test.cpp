/*
 * Checks how process names are split and how a /proc tree is turned into a list. Most reader tests
 * build a small imitation of /proc in a temporary folder, run the reader on it and compare whole
 * entries, so the start of the name counts as well as the path. The last test reads the real /proc
 * and looks for the test program itself.
 */
#include "core/system/processes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace memoral {
namespace {

namespace fs = std::filesystem;

TEST(ProcessEntry, FileNamePartsOfPathsAndCommandWords)
{
    EXPECT_EQ(ExecutableEntry("/usr/bin/python3").FileName(), "python3");
    // On Linux a backslash or colon is an ordinary character of a file name, so only '/' splits an
    // executable's path.
    EXPECT_EQ(ExecutableEntry("/opt/odd\\name:x").FileName(), "odd\\name:x");
    EXPECT_EQ(ExecutableEntry("plain").FileName(), "plain");
    EXPECT_EQ(CommandLineEntry("C:\\Games\\game.exe").FileName(), "game.exe");
    EXPECT_EQ(CommandLineEntry("C:game.exe").FileName(), "game.exe");
    EXPECT_EQ(CommandLineEntry("/usr/lib/wine/wine64").FileName(), "wine64");
    EXPECT_EQ(CommandLineEntry("bash").FileName(), "bash");
    // The name starts at 9, the length of the word; substr allows that position and gives an empty
    // view.
    EXPECT_EQ(CommandLineEntry("C:\\Games\\").FileName(), "");
}

// A folder laid out as /proc, with processes of every kind the reader meets.
class FakeProc : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/memoral-proc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    // remove_all deletes the links themselves and not what they point to, such as
    // /usr/bin/python3.
    void TearDown() override { fs::remove_all(root); }

    // A null exe leaves out the link, so reading it fails as it would for a process of another
    // user. The targets need not exist, since the reader takes only the link's text.
    void Process(const std::string& pid, const char* exe, const std::string& cmdline)
    {
        fs::create_directory(root / pid);
        if (exe != nullptr)
            fs::create_symlink(exe, root / pid / "exe");
        std::ofstream(root / pid / "cmdline", std::ios::binary) << cmdline;
    }

    std::vector<ProcessEntry> Read()
    {
        std::vector<ProcessEntry> list;
        ReadProcessList(root.string(), &list);
        return list;
    }

    fs::path root;
};

TEST_F(FakeProc, ReadsExecutablesAndDifferingFirstWordsAndSkipsTheUnreadable)
{
    using namespace std::string_literals;
    // The s suffix keeps the NULs between arguments; a plain literal would be cut at the first
    // one.
    Process("100", "/opt/wine/wine64-preloader", "C:\\Games\\game.exe\0-windowed\0"s);
    Process("200", "/usr/bin/python3", "/usr/bin/python3\0/home/u/tool.py\0"s);
    Process("300", nullptr, "/usr/sbin/secret\0"s); // executable may not be read
    // The suffix is dropped from the path, and "./prog" still differs from what is left, so this
    // process gives two entries.
    Process("400", "/home/u/build/prog (deleted)", "./prog\0"s);
    Process("500", "/usr/bin/kworker-like", ""); // no command line
    // "net" and "self" fail the digits test. "600" passes it, but being a file it has no exe
    // inside and is skipped at the next step.
    fs::create_directory(root / "net");
    fs::create_symlink("100", root / "self");
    std::ofstream(root / "600") << "not a process folder";

    std::vector<ProcessEntry> list = Read();
    const auto byPath
        = [](const ProcessEntry& a, const ProcessEntry& b) { return a.Path < b.Path; };
    // readdir promises no order, so both lists are sorted before they are compared.
    std::sort(list.begin(), list.end(), byPath);
    std::vector<ProcessEntry> expected = {
        ExecutableEntry("/opt/wine/wine64-preloader"),
        CommandLineEntry("C:\\Games\\game.exe"),
        ExecutableEntry("/usr/bin/python3"),
        ExecutableEntry("/home/u/build/prog"),
        CommandLineEntry("./prog"),
        ExecutableEntry("/usr/bin/kworker-like"),
    };
    std::sort(expected.begin(), expected.end(), byPath);
    EXPECT_EQ(list, expected);
}

TEST_F(FakeProc, AppendsToWhatTheListHeldAndToleratesNoListOrNoFolder)
{
    Process("7", "/bin/true", "true");
    std::vector<ProcessEntry> list = { ExecutableEntry("/kept") };
    ReadProcessList(root.string(), &list);
    // One entry was there before, and process 7 adds two because "true" differs from "/bin/true".
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Path, "/kept");
    ReadProcessList(root.string(), nullptr);
    GetProcessList(nullptr);
    std::vector<ProcessEntry> none;
    ReadProcessList((root / "missing").string(), &none);
    EXPECT_TRUE(none.empty());
}

TEST(GetProcessList, HoldsThisVeryProcess)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(length, 0);
    std::vector<ProcessEntry> list;
    GetProcessList(&list);
    // readlink adds no terminating NUL, so the string is built from the returned length.
    const std::string path(self, static_cast<size_t>(length));
    EXPECT_NE(std::find(list.begin(), list.end(), ExecutableEntry(path)), list.end());
}

} // namespace
} // namespace memoral
