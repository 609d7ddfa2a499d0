#pragma once

#include <QTimeEdit>

namespace memoral {

// A time picker that holds a date-time value (days since 30 Dec 1899). It shows and edits
// only the time of day; the date part is kept as it was set and means nothing.
//
// A time the user types is taken when the editing ends: Enter, the focus leaving, or a step
// (an arrow key, Page Up or Down, the wheel, the picker's buttons). Until then only the text
// shown changes, so a rule that corrects the time never acts on half a typed time. Typing
// over a selection of several sections (Ctrl+A) starts at the first of them, a digit typed
// into a full section starts that section anew, and a ':' typed where a full section
// already moved on to the next is taken as that move.
class TDateTimePicker final : public QTimeEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDateTimePicker)

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // Exactly the value last set or taken from the user's editing.
    double DateTime() const { return value_; }
    // A change by program: UserChanged is not emitted. A time being typed is dropped.
    void SetDateTime(double value);
    // A time typed and not taken yet goes; the picker shows its value again.
    void DropTypedTime();

signals:
    // The user's editing ended with another time; DateTime() already holds it.
    void UserChanged();
    // The value was set, by the user or by program.
    void DateTimeChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;

private:
    // Takes the time shown as the value, when it differs.
    void TakeShownTime();
    QTime ValueTime() const;

    double value_ = 0;
    bool settingByProgram_ = false;
    // The last digit typed filled its section and the cursor went on to the next one.
    bool movedOnByDigit_ = false;
};

} // namespace memoral
