#include "gui/widgets/timepicker.h"

#include "core/settings/timeofday.h"

#include <cmath>

namespace memoral {

namespace {

constexpr double SecondsPerDay = 86400.0;

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent)
    : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("H:mm:ss"));
    setTime(QTime(0, 0));
    connect(this, &QTimeEdit::timeChanged, this, &TDateTimePicker::TimeEdited);
}

void TDateTimePicker::SetDateTime(double value)
{
    value_ = value;
    const int seconds = TimeOfDaySeconds(value);
    settingByProgram_ = true;
    setTime(QTime(0, 0).addSecs(seconds));
    settingByProgram_ = false;
    emit DateTimeChanged();
}

void TDateTimePicker::TimeEdited(QTime time)
{
    if (settingByProgram_)
        return;
    // A date before 30 Dec 1899 is negative and counts its time of day away from zero,
    // so the new time takes the sign of the value it replaces.
    const double day = std::isfinite(value_) ? std::trunc(value_) : 0.0;
    const double fraction = QTime(0, 0).secsTo(time) / SecondsPerDay;
    value_ = value_ < 0 ? day - fraction : day + fraction;
    emit DateTimeChanged();
    emit UserChanged();
}

} // namespace memoral
