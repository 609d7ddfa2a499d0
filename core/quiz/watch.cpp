#include "core/quiz/watch.h"

#include "core/system/cp1251.h"

namespace memoral {

namespace {

constexpr std::string_view ExeSuffix = ".exe";

char FoldLatin(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualFoldingLatin(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldLatin(a[i]) != FoldLatin(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool ProgramNameMatches(std::string_view entry, std::string_view name)
{
    if (EqualFoldingLatin(entry, name))
        return true;
    if (entry.size() <= ExeSuffix.size()
        || !EqualFoldingLatin(entry.substr(entry.size() - ExeSuffix.size()), ExeSuffix))
        return false;
    return EqualFoldingLatin(entry.substr(0, entry.size() - ExeSuffix.size()), name);
}

namespace {

bool RunsAmong(std::string_view program, bool wholePath, const std::vector<ProcessEntry>& processes)
{
    // Process names come in the system's encoding; Windows-1251 to UTF-8 is one to one, so
    // comparing there loses nothing, and a name the code page cannot spell matches nothing.
    const std::string name = Cp1251ToUtf8(program);
    for (const ProcessEntry& process : processes) {
        if (ProgramNameMatches(
                name, wholePath ? std::string_view(process.Path) : process.FileName()))
            return true;
    }
    return false;
}

} // namespace

bool IsProgramRunning(std::string_view program, bool wholePath, const ProcessSource& source)
{
    std::vector<ProcessEntry> processes;
    source(&processes);
    return RunsAmong(program, wholePath, processes);
}

bool AnyWatchedProgramRunning(
    const std::vector<std::string>& watchList, const ProcessSource& source)
{
    if (watchList.empty())
        return false;
    // One list for the whole watch list: reading /proc costs milliseconds with a few hundred
    // processes, ten times that per tick would be felt. It is still taken afresh per call.
    std::vector<ProcessEntry> processes;
    source(&processes);
    bool running = false;
    for (const std::string& entry : watchList)
        running = RunsAmong(entry, false, processes) || running;
    return running;
}

std::optional<std::string> ProgramTestField(std::string_view fieldText)
{
    bool blank = true;
    for (char ch : fieldText)
        blank = blank && static_cast<unsigned char>(ch) <= 32;
    if (blank)
        return std::nullopt;
    std::string text(fieldText);
    if (text.find(ExeSuffix) == std::string::npos)
        text += ExeSuffix;
    return text;
}

std::string ProgramTestMessage(std::string_view name, bool running)
{
    std::string text = Utf8ToCp1251("Программа ");
    text += name;
    text += Utf8ToCp1251(running ? " - запущена" : " - не запущена");
    return text;
}

} // namespace memoral
