#pragma once

#include "core/settings/learningsettings.h"
#include "core/settings/settingsfile.h"

#include <string>
#include <vector>

namespace memoral {

// The settings in force: the ten values of the record, the watched programs and the
// learning settings. One value for the whole run: the settings dialog edits it (a change
// there takes effect at once, saved or not), the quiz and the start-up read it at the moment
// of use, and "settings.ini" (the record and the list) and "memoral.ini" (the learning
// settings) are written from it.
struct QuizSettings
{
    Settings Record;
    std::vector<std::string> WatchList; // program file names, Windows-1251
    LearningSettings Learning;

    friend bool operator==(const QuizSettings&, const QuizSettings&) = default;
};

} // namespace memoral
