#pragma once

#include "core/settings/settingsfile.h"

namespace memoral {

// Writes "settings.ini" in the program folder; safe on any thread. Writes never overlap.
// Reports nothing: a failed write leaves the old file as it was.
void WriteSettings(const SettingsFile& settings);

} // namespace memoral
