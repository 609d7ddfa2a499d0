#include "core/settings/savesettings.h"

#include "core/system/programfolder.h"

#include <mutex>

namespace memoral {

void WriteSettings(const SettingsFile& settings)
{
    // The save thread of the dialog and the exit may both write; one at a time.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    // A failed write is not reported; the committed save leaves the old file whole.
    WriteSettingsFile(ProgramFile(QStringLiteral("settings.ini")), settings);
}

} // namespace memoral
