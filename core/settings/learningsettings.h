#pragma once

#include "core/quiz/activehours.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace memoral {

// The settings of the learning history, kept apart from "settings.ini" (whose fixed record
// has no room for them) in the INI file "memoral.ini" beside the catalogue.
struct LearningSettings
{
    bool Intervals = false; // the selection mode "по интервалам"
    double Retention = 0.9; // the recall probability the intervals aim at
    int32_t NewPerDay = 20; // new questions a day at most, in "по интервалам"
    ActiveHours Hours; // "Часы опроса"

    friend bool operator==(const LearningSettings&, const LearningSettings&) = default;
};

constexpr double MinRetention = 0.7;
constexpr double MaxRetention = 0.99;
constexpr int32_t MaxNewPerDay = 9999;
constexpr const char* LearningSettingsFileName = "memoral.ini";

// The file's text (QSettings' INI format).
QByteArray EncodeLearningSettings(const LearningSettings& settings);
// The settings in "memoral.ini" in folder, read with QSettings. A missing, unreadable or
// damaged file gives the defaults, and so does each value that is missing or out of range.
// Only a regular file of a sane size is read (a named pipe would hold the start for ever).
LearningSettings ReadLearningSettings(const QString& folder);
// Written through the atomic writer; false with *error in Russian when it failed.
[[nodiscard]] bool WriteLearningSettings(
    const QString& folder, const LearningSettings& settings, QString* error = nullptr);

} // namespace memoral
