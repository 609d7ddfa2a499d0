// The settings dialog's entry points: "Настройки", then its controls, each on its page.
#include "gui/catalogue/gestures_test.h"

#include <QSpinBox>
#include <cmath>

namespace memoral::test {
namespace {

// The section says which part of the time the arrow changes. With the hour section, Up takes 9:00
// to 10:00; with the second section, Down takes 0:00:01 to 0:00:00, which the picker's guard then
// corrects.
Gesture PickerStep(TDateTimePicker* TForm4::*picker, QDateTimeEdit::Section section, Qt::Key key)
{
    return { "a click on a section of the picker's time, then the arrow key", [=](GestureTable& t) {
                // The dialog is looked up when the gesture runs, and the pointer to member picks
                // the picker in it. The step is asserted, since a picker that was left alone would
                // make the later checks misleading.
                ASSERT_TRUE(StepPicker(*(t.SettingsDialog().*picker), section, key));
            } };
}

// A template, so that one helper serves an edit field and a check box alike. The key is sent to
// the named widget; a key it doesn't handle, such as Escape on a check box, passes up to the
// dialog.
template<class Widget> Gesture KeyIn(Widget* TForm4::*focus, Qt::Key key)
{
    return { "the key pressed where the focus is",
        [=](GestureTable& t) { PressKey(t.SettingsDialog().*focus, key); } };
}

// The settings dialog, opened through "Опрос" › "Настройки" on a page: `before` is the state
// its controls had when it opened (as a settings file leaves them), `inside` what the user
// did on the page before the gesture.
Step SettingsPage(int page, std::function<void(TForm4&)> before = nullptr,
    std::function<void(GestureTable&)> inside = nullptr)
{
    // The two callbacks run at different times. `before` is called here, while the dialog is still
    // closed, so what it sets belongs to the opening state and isn't the user's change. `inside`
    // is only stored, for when the dialog is up.
    return [=](GestureTable& t) {
        // Both callbacks may be left out, and calling an empty std::function throws, hence the
        // tests.
        if (before)
            before(t.SettingsDialog());
        // Page 0 holds the period and the order of the questions, 1 is "Режим", 2 is "Условия" and
        // 3 is "Расписание". A gesture needs its control on the open page, as it works with the
        // mouse on visible widgets.
        t.settingsPage = page;
        if (inside)
            t.inSettings = inside;
    };
}

// A picker's time as the dialog opens, with the random period chosen when it is one of its
// pickers.
std::function<void(TForm4&)> PickerAt(TDateTimePicker* TForm4::*picker, double time)
{
    return [=](TForm4& dialog) {
        // The minimum and maximum pickers are enabled only while the random period is chosen, so
        // the radio button comes before the time; otherwise the gesture would meet a disabled
        // picker.
        if (picker == &TForm4::DateTimePicker2 || picker == &TForm4::DateTimePicker3)
            dialog.RadioButton2->setChecked(true);
        (dialog.*picker)->SetDateTime(time);
    };
}

// The time a picker's guard left, as the quiz reads it, and the change unsaved.
Step GuardedTo(double memoral::Settings::*field, int seconds)
{
    return [=](GestureTable& t) {
        // Compared in whole seconds, as the settings keep the time as a double. For the minimum:
        // it opens at 0:04:00, Up makes it 0:05:00, or 300 seconds, which equals the maximum, and
        // the guard leaves 299.
        EXPECT_EQ(TimeOfDaySeconds(t.Live().*field), seconds);
        // The corrected time is already in force, yet it still counts as a change waiting for
        // "Применить" or "ОК".
        EXPECT_TRUE(t.SettingsChanged());
    };
}

// The learning settings as the quiz reads them, and the change unsaved.
Step LearningIs(std::function<bool(const LearningSettings&)> holds)
{
    return [=](GestureTable& t) {
        // The predicate gets the settings in force and not the dialog's controls, so a control
        // that moved without passing its value on fails here.
        EXPECT_TRUE(holds(t.program->SettingsInForce().Learning));
        EXPECT_TRUE(t.SettingsChanged());
    };
}

// The page of the additions with "по интервалам" or "Часы опроса" on.
Step ScheduleWith(QCheckBox* TForm4::*box)
{
    // The box is ticked before the dialog opens, so the controls that depend on it are enabled
    // when the gesture reaches them. The row's own change is then the only one made by the user.
    return SettingsPage(3, [=](TForm4& dialog) { (dialog.*box)->setChecked(true); });
}

Gesture SpinStep(QSpinBox* TForm4::*spin, Qt::Key key)
{
    return { "a click in the box, then the arrow key", [=](GestureTable& t) {
                QSpinBox* box = t.SettingsDialog().*spin;
                // A spin box is disabled while the box that governs it is off, and a disabled one
                // would ignore the click and the key. This catches a row that forgot ScheduleWith.
                ASSERT_TRUE(box->isVisible() && box->isEnabled());
                // The point is near the left edge, over the number and away from the arrow buttons
                // at the other end, so the click gives the focus without stepping the value. The
                // key then makes the only step.
                PointerClick(box, QPoint(8, box->height() / 2));
                PressKey(box, key);
            } };
}

Gesture WeekdayMark(int day)
{
    return { "a click with the mouse on the box's mark", [=](GestureTable& t) {
                // Days count from 0, so 6 is "вс". Its row expects the mask 0x3f, binary 0111111:
                // bits 0 to 5 are still set and bit 6 is cleared, which means that the seven days
                // were on at the start.
                ASSERT_TRUE(ClickMark(*t.SettingsDialog().weekdayBoxes[static_cast<size_t>(day)]));
            } };
}

// "notepad" typed into the program field.
Step NotepadTyped()
{
    // Typed while the dialog is up, as the user would do it, and not set beforehand. The button
    // and the Enter key then start from the same field.
    return SettingsPage(2, nullptr,
        [](GestureTable& t) { TypeText(t.SettingsDialog().Edit1, QStringLiteral("notepad")); });
}

Step NotepadAdded()
{
    return [](GestureTable& t) {
        // The name was typed without a suffix, so the list must show that adding it supplied
        // ".exe".
        EXPECT_EQ(t.ListedPrograms(), QStringList { "notepad.exe" });
        EXPECT_TRUE(t.SettingsDialog().Edit1->text().isEmpty());
        EXPECT_TRUE(t.SettingsChanged());
        // Matters for the row with Enter: in a dialog with a default button the key would press
        // that button and close the window.
        EXPECT_TRUE(t.SettingsDialog().isVisible());
    };
}

// "calc.exe" in the program list as the dialog opens, and chosen with a click.
Step CalcChosen()
{
    return SettingsPage(
        2, [](TForm4& dialog) { dialog.ListBox1->addItem(QStringLiteral("calc.exe")); },
        [](GestureTable& t) { ASSERT_TRUE(ClickEntry(*t.SettingsDialog().ListBox1, 0)); });
}

// Most rows pair a change that is in force at once with a check that it is still unsaved. The rows
// for the dialog's own buttons, near the end, settle what becomes of such a change.
const EntryPoint SettingsDialogRows[] = {
    // The settings dialog: "Настройки", then its controls, each on its page of the dialog
    // opened through that item and worked while it is up.
    { "N15_Settings", "Опрос › Настройки", MainMenu(&P::N13, &P::N15),
        [](GestureTable& t) {
            // The start-up's rules left Apply on; the showing switches it off.
            t.SettingsDialog().CheckBox3->setChecked(true);
            // This hook lets the real modal showing go ahead and only watches it, since modality
            // and position can be judged only on a window that is truly up.
            t.dialogs.onModal = [&t](QWidget& shown) {
                // Posted before the showing, because ShowModal returns only when the dialog has
                // closed; the timer fires in the event loop that runs inside it. The dialog is the
                // timer's context, so the call is dropped if the dialog goes first.
                QTimer::singleShot(0, &shown, [&t, &shown] {
                    // The findings are gathered in one flag and checked after the closing. The
                    // last condition compares the dialog's snapshot with the settings in force.
                    t.settingsUp = QTest::qWaitForWindowExposed(&shown)
                        && QApplication::activeModalWidget() == &shown && !t.SettingsChanged()
                        && t.SettingsDialog().Record == t.Live();
                    const QPoint offset
                        = shown.frameGeometry().center() - t.window->frameGeometry().center();
                    // Up to two pixels in all are allowed between the centres, as halving odd
                    // widths and heights rounds.
                    t.settingsUp = t.settingsUp && offset.manhattanLength() <= 2;
                    // "Отмена" ends the modal showing. Without this press ShowModal wouldn't
                    // return and the test would hang.
                    EXPECT_TRUE(PressButton(*t.SettingsDialog().BitBtn2));
                });
                return SystemDialogs().ShowModal(shown);
            };
        },
        [](GestureTable& t) {
            // The list is compared whole, so a second modal window opened on the way would fail
            // the row as well.
            EXPECT_EQ(t.dialogs.modalWindows, QStringList { "TForm4" });
            // Up, modal, centred over the catalogue window, its snapshot taken, Apply off.
            EXPECT_TRUE(t.settingsUp);
            EXPECT_FALSE(t.SettingsDialog().isVisible());
        } },
    { "TForm4_RadioButton1", "settings › \"каждые\"", Mark(&TForm4::RadioButton1),
        SettingsPage(0, [](TForm4& dialog) { dialog.RadioButton2->setChecked(true); }),
        [](GestureTable& t) {
            // The set-up chose the other radio button first; clicking the one already on would
            // change nothing, and the checks would prove nothing.
            EXPECT_TRUE(t.SettingsDialog().RadioButton1->isChecked());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker1->isEnabled());
            EXPECT_FALSE(t.SettingsDialog().DateTimePicker2->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            // Read from the settings in force while the change is still unsaved: the dialog passes
            // a change on at once, and "Отмена" has to take it back.
            EXPECT_TRUE(t.Live().FixedPeriod);
        } },
    { "TForm4_RadioButton2", "settings › \"случайный от … до\"", Mark(&TForm4::RadioButton2),
        SettingsPage(0),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().DateTimePicker1->isEnabled());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker2->isEnabled());
            EXPECT_TRUE(t.SettingsDialog().DateTimePicker3->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().FixedPeriod);
        } },
    { "TForm4_RadioButton3", "settings › \"по порядку\"", Mark(&TForm4::RadioButton3),
        SettingsPage(0,
            [](TForm4& dialog) {
                // "Без повторов" is open only for random order, so that order is chosen before the
                // box is ticked.
                dialog.RadioButton4->setChecked(true);
                dialog.CheckBox2->setChecked(true);
            }),
        [](GestureTable& t) {
            // Going back to questions in order must both disable the box and clear it. A tick left
            // on a disabled box would be one the user can't remove.
            EXPECT_FALSE(t.SettingsDialog().CheckBox2->isEnabled());
            EXPECT_FALSE(t.SettingsDialog().CheckBox2->isChecked());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().InOrder);
        } },
    { "TForm4_RadioButton4", "settings › \"случайные\"", Mark(&TForm4::RadioButton4),
        SettingsPage(0),
        [](GestureTable& t) {
            // Only enabled, not ticked: choosing random order offers "без повторов" but doesn't
            // turn it on.
            EXPECT_TRUE(t.SettingsDialog().CheckBox2->isEnabled());
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().InOrder);
        } },
    { "TForm4_CheckBox1", "settings › \"При старте опроса сворачивать окно в трей\"",
        Mark(&TForm4::CheckBox1), SettingsPage(0),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            // The click turns the option off, so this row, and the later ones that click the same
            // box, count on it being on when the dialog opens.
            EXPECT_FALSE(t.Live().TrayOnStart);
        } },
    { "TForm4_CheckBox2", "settings › \"без повторов\"", Mark(&TForm4::CheckBox2),
        SettingsPage(0, [](TForm4& dialog) { dialog.RadioButton4->setChecked(true); }),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().NoRepeats);
        } },
    { "TForm4_CheckBox3", "settings › Режим › \"повторять вопрос пока нет верного ответа\"",
        Mark(&TForm4::CheckBox3), SettingsPage(1),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().RepeatUntilRight);
        } },
    { "TForm4_CheckBox4", "settings › Режим › \"приоритет вопросов с низким счетом\"",
        Mark(&TForm4::CheckBox4), SettingsPage(1),
        [](GestureTable& t) {
            EXPECT_TRUE(t.SettingsChanged());
            EXPECT_TRUE(t.Live().LowScoreFirst);
        } },
    { "TForm4_Button1", "settings › Условия › \"Тест\"", Press(&TForm4::Button1),
        SettingsPage(2, nullptr,
            [](GestureTable& t) {
                TypeText(t.SettingsDialog().Edit1, QStringLiteral("memoral-no-such-program"));
                // The reply to the message that "Тест" shows. It is queued before the button is
                // pressed, because the message waits for an answer.
                t.dialogs.answers = { QMessageBox::Ok };
            }),
        [](GestureTable& t) {
            // Asserted, as the first message is indexed next. The name was typed without ".exe",
            // and both the message and the field afterwards show it with the suffix.
            ASSERT_EQ(t.MessageTexts(),
                QStringList { "Программа memoral-no-such-program.exe - не запущена" });
            EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("Information"));
            EXPECT_EQ(
                t.SettingsDialog().Edit1->text(), QStringLiteral("memoral-no-such-program.exe"));
            // Trying a name out isn't a change of the settings, even though the field's text was
            // completed on the way.
            EXPECT_FALSE(t.SettingsChanged());
        } },
    // 0:00:00 is turned into 0:00:01.
    { "TForm4_DateTimePicker1", "settings › the picker after \"каждые\"",
        PickerStep(&TForm4::DateTimePicker1, QDateTimeEdit::SecondSection, Qt::Key_Down),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker1, TimeValue(0, 0, 1))),
        GuardedTo(&memoral::Settings::Period, 1) },
    // Up to the maximum, 0:05:00: one second before it.
    { "TForm4_DateTimePicker2", "settings › the picker \"минимум\"",
        PickerStep(&TForm4::DateTimePicker2, QDateTimeEdit::MinuteSection, Qt::Key_Up),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker2, TimeValue(0, 4, 0))),
        GuardedTo(&memoral::Settings::PeriodMin, 299) },
    // Down to the minimum, 0:01:00: one second after it.
    { "TForm4_DateTimePicker3", "settings › the picker \"максимум\"",
        PickerStep(&TForm4::DateTimePicker3, QDateTimeEdit::MinuteSection, Qt::Key_Down),
        SettingsPage(0, PickerAt(&TForm4::DateTimePicker3, TimeValue(0, 2, 0))),
        GuardedTo(&memoral::Settings::PeriodMax, 61) },
    // 0:00:30 is turned into 0:01:00.
    { "TForm4_DateTimePicker4", "settings › Условия › the picker after \"Проверять через\"",
        PickerStep(&TForm4::DateTimePicker4, QDateTimeEdit::MinuteSection, Qt::Key_Down),
        SettingsPage(2, PickerAt(&TForm4::DateTimePicker4, TimeValue(0, 1, 30))),
        GuardedTo(&memoral::Settings::CheckEvery, 60) },
    { "TForm4_intervalsBox", "settings › Расписание › \"по интервалам\"",
        Mark(&TForm4::intervalsBox), SettingsPage(3),
        [](GestureTable& t) {
            // The two boxes are disabled until "по интервалам" is on; the rows for them tick it in
            // advance through ScheduleWith.
            EXPECT_TRUE(t.SettingsDialog().retentionBox->isEnabled());
            EXPECT_TRUE(t.SettingsDialog().newPerDayBox->isEnabled());
        } },
    { "TForm4_retentionBox", "settings › Расписание › \"Доля вспоминаемых ответов\"",
        SpinStep(&TForm4::retentionBox, Qt::Key_Up), ScheduleWith(&TForm4::intervalsBox),
        LearningIs([](const LearningSettings& l) { return std::abs(l.Retention - 0.91) < 1e-9; }) },
    { "TForm4_newPerDayBox", "settings › Расписание › \"Новых вопросов в день\"",
        SpinStep(&TForm4::newPerDayBox, Qt::Key_Down), ScheduleWith(&TForm4::intervalsBox),
        LearningIs([](const LearningSettings& l) { return l.NewPerDay == 19; }) },
    { "TForm4_hoursBox", "settings › Расписание › \"спрашивать только в часы опроса\"",
        Mark(&TForm4::hoursBox), SettingsPage(3),
        [](GestureTable& t) {
            // The start of the hours opens for editing together with the option, and the option
            // itself is in force before it has been saved.
            EXPECT_TRUE(t.SettingsDialog().hoursFrom->isEnabled());
            EXPECT_TRUE(t.program->SettingsInForce().Learning.Hours.Enabled);
            EXPECT_TRUE(t.SettingsChanged());
        } },
    { "TForm4_hoursFrom", "settings › Расписание › the picker after \"с\"",
        PickerStep(&TForm4::hoursFrom, QDateTimeEdit::HourSection, Qt::Key_Up),
        ScheduleWith(&TForm4::hoursBox),
        LearningIs([](const LearningSettings& l) { return l.Hours.From == QTime(10, 0); }) },
    { "TForm4_hoursTo", "settings › Расписание › the picker after \"до\"",
        PickerStep(&TForm4::hoursTo, QDateTimeEdit::HourSection, Qt::Key_Down),
        ScheduleWith(&TForm4::hoursBox),
        LearningIs([](const LearningSettings& l) { return l.Hours.To == QTime(20, 0); }) },
    { "TForm4_weekdayBox7", "settings › Расписание › \"вс\"", WeekdayMark(6),
        ScheduleWith(&TForm4::hoursBox),
        LearningIs([](const LearningSettings& l) { return l.Hours.Weekdays == 0x3f; }) },
    { "TForm4_Button2", "settings › Условия › \"Добавить\"", Press(&TForm4::Button2),
        NotepadTyped(), NotepadAdded() },
    // The dialog stays: no default button takes the key.
    { "TForm4_Edit1_Enter", "settings › Условия › Enter in the program field",
        KeyIn(&TForm4::Edit1, Qt::Key_Return), NotepadTyped(), NotepadAdded() },
    { "TForm4_Button3", "settings › Условия › \"Изменить\"", Press(&TForm4::Button3), CalcChosen(),
        [](GestureTable& t) {
            // "Изменить" moves the entry out of the list and back into the field, where it can be
            // corrected and added again; until then the program is in no list.
            EXPECT_TRUE(t.ListedPrograms().isEmpty());
            EXPECT_EQ(t.SettingsDialog().Edit1->text(), QStringLiteral("calc.exe"));
            EXPECT_TRUE(t.SettingsChanged());
        } },
    { "TForm4_Button4", "settings › Условия › \"Удалить\"", Press(&TForm4::Button4), CalcChosen(),
        [](GestureTable& t) {
            // Unlike "Изменить", the entry is gone from the list and isn't put back into the
            // field.
            EXPECT_TRUE(t.ListedPrograms().isEmpty());
            EXPECT_TRUE(t.SettingsDialog().Edit1->text().isEmpty());
            EXPECT_TRUE(t.SettingsChanged());
        } },
    { "TForm4_BitBtn1", "settings › \"ОК\"", Press(&TForm4::BitBtn1),
        SettingsPage(0, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1)); }),
        [](GestureTable& t) {
            // "ОК" both closes and saves: the new value stays in force, nothing is left waiting
            // and the settings file has it.
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_FALSE(t.SettingsChanged());
            EXPECT_FALSE(t.Live().TrayOnStart);
            EXPECT_TRUE(t.SettingsFileHolds(false));
            Sections spare;
            // "ОК" also leaves a spare copy of the questions beside the settings. It is loaded
            // back and compared whole, so a cut or empty file would fail.
            LoadBankFile(t.FilePath(QStringLiteral("questions.saq")), spare);
            EXPECT_EQ(spare, GestureTable::Catalogue());
        } },
    { "Enter_TForm4_BitBtn1", "Enter on the focused \"ОК\" of the settings",
        { "Enter on the keyboard, the focus on the button",
            [](GestureTable& t) { PressKey(t.SettingsDialog().BitBtn1, Qt::Key_Return); } },
        SettingsPage(0, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1)); }),
        [](GestureTable& t) {
            // The same outcome as the click on "ОК", reached from the keyboard; the key is sent to
            // the button itself.
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_FALSE(t.Live().TrayOnStart);
            EXPECT_TRUE(t.SettingsFileHolds(false));
        } },
    { "TForm4_BitBtn2", "settings › \"Отмена\"", Press(&TForm4::BitBtn2),
        SettingsPage(2, nullptr,
            [](GestureTable& t) {
                // The line break stands for the Enter that adds the program, so the list is
                // changed before the page is turned.
                TypeText(t.SettingsDialog().Edit1, QStringLiteral("notepad\n"));
                // The tick box is on page 0, so that page must be in front before its mark can be
                // clicked. The row now has two changes of different kinds, one in the list and one
                // in an option, and both must be undone.
                ASSERT_TRUE(ChoosePage(t.SettingsDialog(), 0));
                ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1));
            }),
        [](GestureTable& t) {
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            // Compared with what was recorded as the dialog came up, not with fixed values, so
            // that the whole set of settings is covered and not just the option that was clicked.
            EXPECT_EQ(t.Live(), t.atShowing);
            EXPECT_EQ(t.ListedPrograms(), t.listAtShowing);
            // A cancelled dialog must not even create the settings file.
            EXPECT_FALSE(t.FileExists(QStringLiteral("settings.ini")));
        } },
    { "TForm4_BitBtn3", "settings › \"Применить\"", Press(&TForm4::BitBtn3),
        SettingsPage(0, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox1)); }),
        [](GestureTable& t) {
            // "Применить" saves as "ОК" does but keeps the dialog up, and nothing is left to apply
            // afterwards.
            EXPECT_TRUE(t.SettingsDialog().isVisible());
            EXPECT_FALSE(t.SettingsChanged());
            EXPECT_TRUE(t.SettingsFileHolds(false));
        } },
    { "TForm4_Close", "settings › the dialog's close button",
        { "the window manager's close",
            [](GestureTable& t) { CloseByWindowManager(&t.SettingsDialog()); } },
        SettingsPage(1, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox4)); }),
        [](GestureTable& t) {
            // Closing by the window's own button is a cancel: the clicked option goes back to its
            // value at the opening.
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_EQ(t.Live(), t.atShowing);
        } },
    { "TForm4_Escape", "settings › Escape", KeyIn(&TForm4::CheckBox3, Qt::Key_Escape),
        SettingsPage(1, nullptr,
            [](GestureTable& t) { ASSERT_TRUE(ClickMark(*t.SettingsDialog().CheckBox3)); }),
        [](GestureTable& t) {
            // Escape is pressed on the very box that was just clicked, and it must undo that click
            // like "Отмена" does.
            EXPECT_FALSE(t.SettingsDialog().isVisible());
            EXPECT_EQ(t.Live(), t.atShowing);
        } },
};

} // namespace

// The helpers in the table bind to members of the dialog and not to a dialog, so the rows can be
// built before there is any window and used again by each test.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, GestureTable, ::testing::ValuesIn(SettingsDialogRows), RowName);

} // namespace memoral::test
