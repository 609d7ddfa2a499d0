#pragma once

#include <QTimeEdit>

namespace memoral {

// A time picker that holds a date-time value (days since 30 Dec 1899). It shows and edits
// only the time of day; the date part is kept as it was set and means nothing.
class TDateTimePicker final : public QTimeEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDateTimePicker)

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // Exactly the value last set while the user has not edited the time since.
    double DateTime() const { return value_; }
    // A change by program: UserChanged is not emitted.
    void SetDateTime(double value);

signals:
    // The user edited the time; DateTime() already holds the new value.
    void UserChanged();
    // The value was set, by the user or by program.
    void DateTimeChanged();

private:
    void TimeEdited(QTime time);

    double value_ = 0;
    bool settingByProgram_ = false;
};

} // namespace memoral
