#pragma once

#include <QStringList>

namespace memoral {

struct Windows;

// Runs once at start, right after the settings dialog is created: reads the settings file
// into the dialog and the window sizes, loads the working question file, and either starts
// a quiz (the word "start") or shows the catalogue window. Only the windows created so far
// (up to the settings dialog) are touched.
void StartupLoad(Windows& windows, const QStringList& arguments);

} // namespace memoral
