#pragma once

#include "settings/settingsfile.h"

namespace memoral {

class TForm4;

// Takes the values "settings.ini" holds from the dialog's controls, the program list and
// the catalogue window's sizes (user-interface thread only). Also renews the dialog's
// settings record and its undo copy of the program list, as every save does.
SettingsFile CaptureSettings(TForm4& form);
// Writes "settings.ini" in the program folder; safe on any thread. Writes never overlap.
// Reports nothing: a failed write leaves the old file as it was.
void WriteSettings(const SettingsFile& settings);
// Both, on the user-interface thread.
void SaveSettings(TForm4& form);

} // namespace memoral
