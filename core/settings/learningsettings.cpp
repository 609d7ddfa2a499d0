/*
 * Turns the learning settings into INI text and back. Writing builds the text by hand and passes
 * it to the atomic writer; reading goes through QSettings instead, so the two sides agree only
 * through the key names and value spellings used here. A read starts from the defaults and
 * replaces a field once its value has parsed and passed its checks, so one bad value leaves its
 * neighbours alone.
 */
#include "core/settings/learningsettings.h"

#include "core/system/atomicfile.h"
#include "core/system/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace memoral {

namespace {

// A real file is a few hundred bytes.
constexpr qint64 ReadLimit = 64 * 1024;

QString FilePath(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(LearningSettingsFileName));
}

// Accepts the words true and false in either case. Other text, such as "1" or "yes", and a missing
// key give nullopt, and the caller keeps its default.
std::optional<bool> Flag(const QSettings& ini, const QString& key)
{
    const QString text = ini.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<QTime> TimeOfDay(const QSettings& ini, const QString& key)
{
    const QTime time
        = QTime::fromString(ini.value(key).toString().trimmed(), QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// Day 1 is bit 0, so "1 3" gives 1 | 4 = 0b101. One bad word rejects the whole value rather than
// leaving a partial set. A present but empty value gives 0, no day chosen, which differs from the
// nullopt of a missing key.
std::optional<uint8_t> Weekdays(const QSettings& ini, const QString& key)
{
    if (!ini.contains(key))
        return std::nullopt;
    // A value with commas reads as a list; the digits may stand in either.
    const QVariant value = ini.value(key);
    const QString text = value.typeId() == QMetaType::QStringList
        ? value.toStringList().join(QLatin1Char(' '))
        : value.toString();
    uint8_t days = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int day = word.toInt(&ok);
        // The range check also keeps the shift below within bits 0 to 6.
        if (!ok || day < 1 || day > 7)
            return std::nullopt;
        days |= static_cast<uint8_t>(1 << (day - 1));
    }
    return days;
}

} // namespace

QByteArray EncodeLearningSettings(const LearningSettings& settings)
{
    // Days are separated by spaces because QSettings would split an unquoted value at commas.
    QByteArray days;
    for (int day = 1; day <= 7; ++day) {
        if (WeekdayChosen(settings.Hours.Weekdays, day))
            days += (days.isEmpty() ? "" : " ") + QByteArray::number(day);
    }
    auto flag = [](bool on) { return QByteArray(on ? "true" : "false"); };
    auto time = [](const QTime& t) { return t.toString(QStringLiteral("HH:mm")).toLatin1(); };
    return "[Intervals]\n"
           "On="
        + flag(settings.Intervals) + "\nRetention=" + QByteArray::number(settings.Retention, 'g', 6)
        + "\nNewPerDay=" + QByteArray::number(settings.NewPerDay) + "\n\n[ActiveHours]\nOn="
        + flag(settings.Hours.Enabled) + "\nFrom=" + time(settings.Hours.From)
        + "\nTo=" + time(settings.Hours.To) + "\nWeekdays=" + days + "\n";
}

LearningSettings ReadLearningSettings(const QString& folder)
{
    LearningSettings settings;
    const QString path = FilePath(folder);
    const QFileInfo info(path);
    // These checks must come before the QSettings object, which opens the path itself.
    if (!NotAFileReason(path).isEmpty() || !info.exists() || info.size() > ReadLimit)
        return settings;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return settings;
    if (const auto on = Flag(ini, QStringLiteral("Intervals/On")))
        settings.Intervals = *on;
    bool ok = false;
    const double retention
        = ini.value(QStringLiteral("Intervals/Retention")).toString().toDouble(&ok);
    // Asking for a value inside the range also turns down NaN, which fails both comparisons.
    if (ok && retention >= MinRetention && retention <= MaxRetention)
        settings.Retention = retention;
    // toInt sets ok afresh; a missing key gives empty text, which fails to parse like an
    // overflowing number.
    const int newPerDay = ini.value(QStringLiteral("Intervals/NewPerDay")).toString().toInt(&ok);
    if (ok && newPerDay >= 0 && newPerDay <= MaxNewPerDay)
        settings.NewPerDay = newPerDay;
    if (const auto on = Flag(ini, QStringLiteral("ActiveHours/On")))
        settings.Hours.Enabled = *on;
    if (const auto from = TimeOfDay(ini, QStringLiteral("ActiveHours/From")))
        settings.Hours.From = *from;
    if (const auto to = TimeOfDay(ini, QStringLiteral("ActiveHours/To")))
        settings.Hours.To = *to;
    // Tests that a value is present, not that it is nonzero, so an empty day set is kept.
    if (const auto days = Weekdays(ini, QStringLiteral("ActiveHours/Weekdays")))
        settings.Hours.Weekdays = *days;
    return settings;
}

bool WriteLearningSettings(const QString& folder, const LearningSettings& settings, QString* error)
{
    return WriteFileAtomically(FilePath(folder), EncodeLearningSettings(settings), error);
}

} // namespace memoral
