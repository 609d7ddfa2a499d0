#pragma once

#include "core/system/processes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace memoral {

// Fills a list with the processes running now; GetProcessList unless a test gives its own.
using ProcessSource = std::function<void(std::vector<ProcessEntry>*)>;

// A watched name against one name of a process, both in the same encoding: equal lengths,
// Latin A-Z folded to a-z and nothing else folded, nothing trimmed. An entry ending in ".exe"
// also matches the same name without it, as Linux programs carry no such suffix.
bool ProgramNameMatches(std::string_view entry, std::string_view name);

// Whether a process runs under the program name (Windows-1251): its file-name part is
// compared, or with wholePath its whole path. Takes a fresh process list for every call.
bool IsProgramRunning(
    std::string_view program, bool wholePath, const ProcessSource& source = GetProcessList);
// Checks every entry of the watch list against one process list taken for this call;
// false for an empty list, which takes no list at all.
bool AnyWatchedProgramRunning(
    const std::vector<std::string>& watchList, const ProcessSource& source = GetProcessList);

// The "Тест" button's field: nothing to test when it is blank; otherwise the field's text
// as it stands, with ".exe" appended when it holds no ".exe" (case-sensitive).
std::optional<std::string> ProgramTestField(std::string_view fieldText);
// "Программа <name> - запущена" or "... - не запущена", in Windows-1251.
std::string ProgramTestMessage(std::string_view name, bool running);

} // namespace memoral
