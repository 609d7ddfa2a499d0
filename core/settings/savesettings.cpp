#include "core/settings/savesettings.h"

#include "core/system/error.h"
#include "core/system/programfolder.h"

#include <mutex>

namespace memoral {

void WriteSettings(const SettingsFile& settings)
{
    // The save thread of the dialog and the exit may both write; one at a time.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    // The committed save leaves the old file whole when it fails.
    if (QString error;
        !WriteSettingsFile(ProgramFile(QStringLiteral("settings.ini")), settings, &error))
        throw Error(error.toStdString());
}

void WriteLearningSettings(const LearningSettings& settings)
{
    static std::mutex writing;
    const std::lock_guard lock(writing);
    // A file that already means these settings (a missing one means the defaults) is left
    // as it is, so a user who never touched them gets no file.
    if (ReadLearningSettings(ProgramFolder()) == settings)
        return;
    if (QString error; !WriteLearningSettings(ProgramFolder(), settings, &error))
        throw Error(error.toStdString());
}

} // namespace memoral
