#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace memoral {

// The ten quiz settings: the fixed 40-byte record of "settings.ini".
struct Settings
{
    bool FixedPeriod = false;
    bool InOrder = false;
    bool NoRepeats = false;
    bool TrayOnStart = false;
    bool RepeatUntilRight = false;
    bool LowScoreFirst = false;
    uint8_t Reserved[2] = { 0, 0 }; // never set by the program; written back as read
    double Period = 0; // date-time values: days since 30 Dec 1899
    double PeriodMin = 0;
    double PeriodMax = 0;
    double CheckEvery = 0;

    friend bool operator==(const Settings&, const Settings&) = default;
};

constexpr int SettingsRecordSize = 40;
constexpr int WatchEntrySize = 256;
// A real file is a few kilobytes; a larger one is junk and is read only this far.
constexpr qint64 SettingsFileReadLimit = 16 * 1024 * 1024;

// The whole "settings.ini". What a short or damaged file lacks stays empty here, so the
// caller keeps its defaults for it.
struct SettingsFile
{
    std::optional<Settings> Record;
    std::vector<std::string> WatchList; // program file names, Windows-1251
    std::optional<int32_t> Width;
    std::optional<int32_t> Height;
    std::optional<int32_t> TreeWidth;
    std::optional<int32_t> Column0;
    std::optional<int32_t> Column1;
    std::optional<int32_t> Column2;

    friend bool operator==(const SettingsFile&, const SettingsFile&) = default;
};

// The exact bytes of the file; every optional must be set (the writer always has them).
QByteArray EncodeSettingsFile(const SettingsFile& file);
// Never throws and never allocates from the stored count.
SettingsFile DecodeSettingsFile(const QByteArray& bytes);

// Written in one committed save; false when the file could not be written (the old file
// stays whole), with *error, when given, saying why in Russian and naming the file.
bool WriteSettingsFile(const QString& path, const SettingsFile& file, QString* error = nullptr);
// nullopt when the file does not exist, cannot be read, or is not a regular file (a
// folder, a named pipe, a device: none of them is opened).
std::optional<SettingsFile> ReadSettingsFile(const QString& path);

} // namespace memoral
