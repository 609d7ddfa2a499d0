#pragma once

namespace memoral {

class TForm4;

// Runs once at start, from the settings dialog's creation: reads the settings file into
// the dialog and the window sizes, loads the working question file, and either starts a
// quiz (the word "start") or shows the catalogue window.
void StartupLoad(TForm4& form);

} // namespace memoral
