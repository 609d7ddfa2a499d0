#include "core/system/processes.h"

#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace memoral {

namespace {

constexpr std::string_view DeletedSuffix = " (deleted)";

bool IsProcessId(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    }
    return true;
}

// The target of the link "<pid>/exe"; empty when it cannot be read. Paths relative to the
// folder save opening every process folder: kernel threads cost one call each.
std::string ReadExecutable(int procFolder, const std::string& pid)
{
    char buffer[4096];
    const std::string link = pid + "/exe";
    const ssize_t length = readlinkat(procFolder, link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    // The executable's file was removed (or replaced) after the process started.
    if (path.size() > DeletedSuffix.size() && path.ends_with(DeletedSuffix))
        path.resize(path.size() - DeletedSuffix.size());
    return path;
}

// argv[0]: the command line up to its first NUL; empty for kernel threads.
std::string ReadFirstArgument(int procFolder, const std::string& pid)
{
    const std::string file = pid + "/cmdline";
    const int fd = openat(procFolder, file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string word;
    char buffer[4096];
    for (;;) {
        const ssize_t length = read(fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        const std::string_view chunk(buffer, static_cast<size_t>(length));
        const size_t end = chunk.find('\0');
        word.append(chunk.substr(0, end));
        if (end != std::string_view::npos)
            break;
    }
    close(fd);
    return word;
}

} // namespace

ProcessEntry ExecutableEntry(std::string path)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return { std::move(path), start };
}

ProcessEntry CommandLineEntry(std::string word)
{
    const size_t separator = word.find_last_of("/\\:");
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    return { std::move(word), start };
}

void ReadProcessList(const std::string& procFolder, std::vector<ProcessEntry>* list)
{
    if (list == nullptr)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(procFolder.c_str()), closedir);
    if (!folder)
        return;
    const int folderFd = dirfd(folder.get());
    while (const dirent* entry = readdir(folder.get())) {
        if (!IsProcessId(entry->d_name))
            continue;
        const std::string pid = entry->d_name;
        std::string executable = ReadExecutable(folderFd, pid);
        // A process whose executable may not be read (or that ended meanwhile) is not seen
        // at all, command line included, like a process that cannot be opened.
        if (executable.empty())
            continue;
        std::string first = ReadFirstArgument(folderFd, pid);
        const bool differs = !first.empty() && first != executable;
        list->push_back(ExecutableEntry(std::move(executable)));
        if (differs)
            list->push_back(CommandLineEntry(std::move(first)));
    }
}

void GetProcessList(std::vector<ProcessEntry>* list)
{
    ReadProcessList("/proc", list);
}

} // namespace memoral
