/*
 * Works the settings dialog with pointer and key events, as a user would, for tests.
 * WhileSettingsOpen chooses the menu entry in the catalogue window and runs the caller's steps
 * from inside the dialog's modal loop; the other functions are the steps a caller can take there.
 * Those check that their target is shown before they move the pointer to it and click. A failure
 * comes back as an AssertionResult that names the step, so the caller has to test the result.
 */
#include "tests/support/settingsdialog.h"

#include "app/program.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/timepicker.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/scripteddialogs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace memoral::test {

::testing::AssertionResult WhileSettingsOpen(
    Program& program, ScriptedDialogs& dialogs, const std::function<void(TForm4&)>& inside)
{
    TForm4& dialog = *program.Form4;
    TForm1& window = *program.Form1;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return ::testing::AssertionFailure() << "the catalogue window is not active";
    // Both flags are set from within the modal loop and read after the menu choice has returned.
    bool up = false;
    bool modal = false;
    // Kept so that other modal windows still reach the script's handler, and so that it can be put
    // back afterwards.
    const std::function<int(QWidget&)> others = dialogs.onModal;
    dialogs.onModal = [&](QWidget& shown) {
        if (&shown != &dialog)
            return others ? others(shown) : 0;
        // The zero timer is queued before ShowModal starts its loop, so it fires once that loop
        // handles events. Run directly here, the steps would meet a dialog that is not shown yet.
        QTimer::singleShot(0, &dialog, [&] {
            up = QTest::qWaitForWindowExposed(&dialog);
            // Read while the dialog is up, because after the loop ends it is no longer the active
            // modal widget.
            modal = QApplication::activeModalWidget() == &dialog;
            if (up)
                inside(dialog);
            // The caller's steps may have closed the dialog already; if not, the modal loop would
            // go on.
            if (dialog.isVisible())
                CloseByWindowManager(&dialog);
        });
        return SystemDialogs().ShowModal(shown);
    };
    const TForm1Parts& form = Inside(window);
    const ::testing::AssertionResult chosen
        = ChooseFromMenuBar(*window.menuBar(), { form.N13->menuAction(), form.N15 });
    // Put back before the checks below can return, since the handler above refers to locals of
    // this call.
    dialogs.onModal = others;
    if (!chosen)
        return chosen;
    if (!up)
        return ::testing::AssertionFailure() << "the settings dialog never came up";
    if (!modal)
        return ::testing::AssertionFailure() << "the settings dialog was not modal";
    if (dialog.isVisible())
        return ::testing::AssertionFailure() << "the settings dialog stayed up";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChoosePage(TForm4& dialog, int page)
{
    QTabBar* tabs = dialog.PageControl1->tabBar();
    const QRect tab = tabs->tabRect(page);
    // tabRect gives an empty rectangle for an index outside the bar, so a wrong page number fails
    // here.
    if (!tabs->isVisible() || tab.isEmpty())
        return ::testing::AssertionFailure() << "tab " << page << " is not shown";
    PointerMove(tabs, tab.center());
    PointerClick(tabs, tab.center());
    // Read back from the widget, since sending a click does not prove that the page changed.
    if (dialog.PageControl1->currentIndex() != page)
        return ::testing::AssertionFailure() << "the click did not choose page " << page;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PressButton(QAbstractButton& button)
{
    if (!button.isVisible())
        return ::testing::AssertionFailure()
            << "\"" << button.text().toStdString() << "\" is not shown";
    PointerMove(&button, button.rect().center());
    PointerClick(&button, button.rect().center());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickEntry(QListWidget& list, int row)
{
    QListWidgetItem* entry = list.item(row);
    // item() returns null for a row outside the list.
    if (!entry || !list.isVisible())
        return ::testing::AssertionFailure() << "entry " << row << " is not shown";
    const QRect place = list.visualItemRect(entry);
    // visualItemRect is in the viewport's coordinates, so the events go to the viewport and not to
    // the list around it.
    PointerMove(list.viewport(), place.center());
    PointerClick(list.viewport(), place.center());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClickPickerSection(
    TDateTimePicker& picker, QDateTimeEdit::Section section)
{
    auto* text = picker.findChild<QLineEdit*>();
    if (!text || !picker.isVisible() || !picker.isEnabled())
        return ::testing::AssertionFailure()
            << picker.objectName().toStdString() << " is not shown or not enabled";
    // "H:mm:ss" or "H:mm": the section's first character follows its colon.
    const QString shown = text->text();
    // In "0:05:00" the colons stand at 1 and 4, so minutes give cursor position 3 and seconds 6,
    // between the two digits of each. In "H:mm" secondColon is -1, and asking for seconds ends in
    // the failure below.
    const int firstColon = shown.indexOf(QLatin1Char(':'));
    const int secondColon = shown.indexOf(QLatin1Char(':'), firstColon + 1);
    int inside = 0;
    if (section == QDateTimeEdit::MinuteSection)
        inside = firstColon + 2;
    else if (section == QDateTimeEdit::SecondSection && secondColon > 0)
        inside = secondColon + 2;
    else if (section != QDateTimeEdit::HourSection)
        return ::testing::AssertionFailure() << "no such section in the picker";
    // Where a click puts the cursor at that character.
    const int middle = text->height() / 2;
    // Asking the line edit pixel by pixel makes the result independent of font and margins. For
    // hours the wanted position is 0, so x stays 0.
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, middle)) < inside)
        ++x;
    if (x >= text->width())
        return ::testing::AssertionFailure() << "the section is out of sight";
    PointerMove(text, QPoint(x, middle));
    PointerClick(text, QPoint(x, middle));
    if (picker.currentSection() != section)
        return ::testing::AssertionFailure() << "the click chose another section";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StepPicker(
    TDateTimePicker& picker, QDateTimeEdit::Section section, Qt::Key key)
{
    // The key acts on the picker's current section, so the click has to choose it first.
    if (::testing::AssertionResult clicked = ClickPickerSection(picker, section); !clicked)
        return clicked;
    PressKey(&picker, key);
    return ::testing::AssertionSuccess();
}

} // namespace memoral::test
