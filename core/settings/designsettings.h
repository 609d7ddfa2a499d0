#pragma once

#include "core/settings/settingsfile.h"

#include <cstdint>

namespace memoral {

// The catalogue window's design sizes, as a first "settings.ini" keeps them.
struct DesignSizes
{
    static constexpr int32_t Width = 761;
    static constexpr int32_t Height = 497;
    static constexpr int32_t TreeWidth = 161;
    static constexpr int32_t Column0 = 245;
    static constexpr int32_t Column1 = 230;
    static constexpr int32_t Column2 = 45;
};

// The settings a new program starts with: a fixed period of 0:05:00, questions in order,
// tray on start, a random period of 0:01:00..0:05:00, watched programs checked every 0:03:00.
Settings DesignSettings();
// The design settings with the catalogue window's design sizes and no watched program: the
// file a first exit writes.
SettingsFile DesignSettingsFile();

} // namespace memoral
