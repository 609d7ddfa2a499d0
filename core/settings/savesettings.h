#pragma once

#include "core/settings/settingsfile.h"

namespace memoral {

// Writes "settings.ini" in the program folder; safe on any thread. Writes never overlap.
// A failed write leaves the old file as it was and throws Error, which names the file and
// says why.
void WriteSettings(const SettingsFile& settings);

} // namespace memoral
