#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace memoral {

// One name a running process goes by, as the system gives it (bytes of the file system's
// encoding, UTF-8 on Linux), with the place where its file-name part begins.
struct ProcessEntry
{
    std::string Path;
    size_t NameStart = 0;

    std::string_view FileName() const { return std::string_view(Path).substr(NameStart); }

    friend bool operator==(const ProcessEntry&, const ProcessEntry&) = default;
};

// An executable's path: the file name follows the last '/'.
ProcessEntry ExecutableEntry(std::string path);
// The first word of a command line, which may be a Windows path under Wine: the file name
// follows the last '/', '\' or ':'.
ProcessEntry CommandLineEntry(std::string word);

// Appends the processes running now: for every process whose executable the user may read,
// that executable's path and, when it differs, the first word of its command line (a script
// or a Windows program under Wine shows its interpreter as the executable). Processes that
// cannot be read add nothing. Does nothing when given no list. Nothing is cached.
void GetProcessList(std::vector<ProcessEntry>* list);
// The same from a folder laid out as /proc (tests pass a folder of their own).
void ReadProcessList(const std::string& procFolder, std::vector<ProcessEntry>* list);

} // namespace memoral
