#pragma once

#include "core/settings/settingsfile.h"

namespace memoral::test {

// The settings a new program starts with: the dialog's design values (fixed period of
// 0:05:00, in order, tray on start, random 0:01:00..0:05:00, watched programs checked every
// 0:03:00) and the catalogue window's design sizes; no watched program.
Settings DesignRecord();
SettingsFile DesignSettingsFile();

} // namespace memoral::test
