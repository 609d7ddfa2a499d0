#pragma once

#include <QDateTimeEdit>
#include <Qt>
#include <functional>
#include <gtest/gtest.h>

class QAbstractButton;
class QListWidget;

namespace memoral {
class Program;
class TDateTimePicker;
class TForm4;
} // namespace memoral

namespace memoral::test {

class ScriptedDialogs;

// The settings dialog as the user works it.

// Opens the dialog through "Опрос" › "Настройки" with the mouse, in its real modal loop, and
// runs `inside` once it is up on the screen. A dialog still up afterwards is closed with
// its close button, so the loop ends whatever happened. Other modal windows shown meanwhile
// go to the script's own onModal.
::testing::AssertionResult WhileSettingsOpen(
    Program& program, ScriptedDialogs& dialogs, const std::function<void(TForm4&)>& inside);

// A click on a page's tab.
::testing::AssertionResult ChoosePage(TForm4& dialog, int page);
// A click in the middle of a button.
::testing::AssertionResult PressButton(QAbstractButton& button);
// A click on an entry of the program list.
::testing::AssertionResult ClickEntry(QListWidget& list, int row);
// A click on a section of a time picker's text.
::testing::AssertionResult ClickPickerSection(
    TDateTimePicker& picker, QDateTimeEdit::Section section);
// The same, then a key (Up or Down steps it).
::testing::AssertionResult StepPicker(
    TDateTimePicker& picker, QDateTimeEdit::Section section, Qt::Key key);

} // namespace memoral::test
