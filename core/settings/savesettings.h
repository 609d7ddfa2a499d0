#pragma once

#include "core/settings/learningsettings.h"
#include "core/settings/settingsfile.h"

namespace memoral {

// Writes "settings.ini" in the program folder; safe on any thread. Writes never overlap.
// A failed write leaves the old file as it was and throws Error, which names the file and
// says why.
void WriteSettings(const SettingsFile& settings);
// Writes "memoral.ini" in the program folder, in the same way, unless the file already
// means these settings (a missing file means the defaults).
void WriteLearningSettings(const LearningSettings& settings);

} // namespace memoral
