#include "gui/widgets/timepicker.h"

#include "core/settings/timeofday.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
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
    connect(this, &QAbstractSpinBox::editingFinished, this, &TDateTimePicker::TakeShownTime);
}

QTime TDateTimePicker::ValueTime() const
{
    return QTime(0, 0).addSecs(TimeOfDaySeconds(value_));
}

void TDateTimePicker::SetDateTime(double value)
{
    value_ = value;
    settingByProgram_ = true;
    setTime(ValueTime());
    settingByProgram_ = false;
    emit DateTimeChanged();
}

void TDateTimePicker::DropTypedTime()
{
    movedOnByDigit_ = false;
    if (time() == ValueTime())
        return;
    settingByProgram_ = true;
    setTime(ValueTime());
    settingByProgram_ = false;
}

void TDateTimePicker::TakeShownTime()
{
    if (settingByProgram_ || time() == ValueTime())
        return;
    // A date before 30 Dec 1899 is negative and counts its time of day away from zero,
    // so the new time takes the sign of the value it replaces.
    const double day = std::isfinite(value_) ? std::trunc(value_) : 0.0;
    const double fraction = QTime(0, 0).secsTo(time()) / SecondsPerDay;
    value_ = value_ < 0 ? day - fraction : day + fraction;
    emit DateTimeChanged();
    emit UserChanged();
}

void TDateTimePicker::stepBy(int steps)
{
    movedOnByDigit_ = false;
    QTimeEdit::stepBy(steps);
    TakeShownTime();
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.front().isDigit();
    const bool separator = typed == QLatin1String(":");
    if (separator && movedOnByDigit_) {
        movedOnByDigit_ = false;
        event->accept();
        return;
    }
    movedOnByDigit_ = false;
    QLineEdit* text = lineEdit();
    // Qt refuses a digit typed over several sections at once (the text would lose its
    // separators), so Ctrl+A and a new time would lose its first part.
    if (digit && text->selectedText().contains(QLatin1Char(':'))) {
        const int colons
            = static_cast<int>(text->text().left(text->selectionStart()).count(QLatin1Char(':')));
        setSelectedSection(sectionAt(std::min(colons, sectionCount() - 1)));
    } else if (digit && !text->hasSelectedText() && sectionText(currentSection()).size() >= 2) {
        // A full section takes no more digits: one typed into it starts it anew, as a click
        // into a section of the Windows picker selects it.
        setSelectedSection(currentSection());
    }
    const Section before = currentSection();
    QTimeEdit::keyPressEvent(event);
    movedOnByDigit_ = digit && currentSection() != before;
}

} // namespace memoral
