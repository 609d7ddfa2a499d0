// The print window's entry points: "Печать" and the window's buttons.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

// The print window open on "Столицы", the default printer writing to "job.pdf"; with short
// pages each of the three rows takes a page of its own.
Step PrintWindowOn(bool shortPages = false, int nextClicks = 0)
{
    // Captured by value, as the step runs after this call has returned. With the defaults the
    // window opens on ordinary pages and stays on its first one.
    return [=](GestureTable& t) {
        // The printer is described before the window opens on it. The output file lies in the
        // test's own folder, where the check can count the pages of the finished job.
        t.printers.installed = true;
        t.printers.outputFile = t.FilePath(QStringLiteral("job.pdf"));
        if (shortPages) {
            // A page 100 mm wide and 12 mm high, with the margins cleared, leaves room for one
            // row, so a section of three questions gives "<" and ">" pages to move between.
            t.printers.pageSize = QPageSize(QSizeF(100, 12), QPageSize::Millimeter);
            t.printers.margins = {};
        }
        t.Choose(1);
        TForm9& window = *t.program->Form9;
        // Called directly, because opening the window is only preparation here; the row N51_Print
        // goes through the menu itself.
        window.N51Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The window opens on page 1, so one click leaves it on page 2, which is where the row for
        // "<" has to start.
        for (int click = 0; click < nextClicks; ++click)
            window.Btn2->click();
    };
}

TForm9& PrintWindow(GestureTable& t)
{
    return *t.program->Form9;
}

// The print window's controls beyond the first ones: the preview's scale, the stop after
// each page, the closing.

Gesture Tick(QCheckBox* TForm9::*box)
{
    // The box is named by a pointer to member and looked up when the gesture runs, since the
    // window belongs to the test's own program and doesn't exist when the rows are built.
    return { "a click with the mouse on the box", [=](GestureTable& t) {
                QCheckBox* target = t.program->Form9->*box;
                ASSERT_TRUE(target->isVisible());
                // The point lies 8 pixels from the left edge, on the mark, and not at the centre:
                // a check box stretched wider than its text takes clicks only on the mark and the
                // text.
                PointerMove(target, QPoint(8, target->height() / 2));
                PointerClick(target, QPoint(8, target->height() / 2));
            } };
}

Gesture PrintWindowKey(Qt::Key key)
{
    return { "the key in the print window", [=](GestureTable& t) {
                TForm9& window = *t.program->Form9;
                // focusWidget() is null when no child has had the focus; the key then goes to the
                // window itself. A key that a child leaves unhandled passes up to its parents, so
                // Escape can reach the window either way.
                QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
                QTest::keyClick(focus, key);
            } };
}

// The print window open, its preview at 150 %.
Step PrintWindowZoomed()
{
    return [](GestureTable& t) {
        // The step is built and run at once, which opens the window with the default pages before
        // the scale is touched.
        PrintWindowOn()(t);
        TForm9& window = *t.program->Form9;
        // Stops at the first scale of 150 % or more. The rows that follow count on landing exactly
        // on 150: one step up must read 200 % and one step down 125 %. The loop ends only if "+"
        // can reach that scale.
        while (window.Zoom() < 1.5)
            window.ZoomInButton->click();
    };
}

// A check that finds the window still open hides it at its end; the rows for "Закрыть" and Escape
// have no need to, as the closing is what they test.
const EntryPoint PrintWindowRows[] = {
    { "N51_Print", "Файл › Печать", MainMenu(&P::N1, &P::N51), Capitals(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: 1"));
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
            // The three questions of "Столицы" fit on one ordinary page, hence the single page in
            // the labels above.
            EXPECT_EQ(window.ListRows().size(), 3u);
            window.hide();
        } },
    { "TForm9_Button4", "print window › \"Печать\"", Press(&TForm9::Button4),
        [](GestureTable& t) {
            PrintWindowOn()(t);
            // One choice with default values is queued as the reply to the print dialog. It is set
            // after the window has opened and before the button is pressed.
            t.printers.choices = { {} };
        },
        [](GestureTable& t) {
            // The print dialog, then the job, with no question on the way.
            EXPECT_EQ(t.printers.asked.size(), 1u);
            EXPECT_TRUE(t.MessageTexts().isEmpty());
            // Counted in the written file, so the job must have reached the printer and not just
            // passed the dialog.
            EXPECT_EQ(PdfPageCount(t.FilePath(QStringLiteral("job.pdf"))), 1);
            PrintWindow(t).hide();
        } },
    { "TForm9_Btn2", "print window › \">\"", Press(&TForm9::Btn2), PrintWindowOn(true),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            // Two pages are the least that ">" needs in order to move. The exact number is left
            // open, as it depends on the height of a row.
            EXPECT_GE(window.PageCount, 2);
            EXPECT_EQ(window.CurrentPage, 2);
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 2"));
            window.hide();
        } },
    { "TForm9_Btn1", "print window › \"<\"", Press(&TForm9::Btn1), PrintWindowOn(true, 1),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.CurrentPage, 1);
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
            window.hide();
        } },
    { "TForm9_Button1", "print window › \"Button1\"", Press(&TForm9::Button1), PrintWindowOn(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            const QStringList log = t.program->F5->M1->toPlainText().split(QLatin1Char('\n'));
            // The developer window's memo may hold earlier lines, so only the last two are read,
            // and there must be that many.
            ASSERT_GE(log.size(), 2);
            EXPECT_EQ(log[log.size() - 2], QStringLiteral("область печати:"));
            EXPECT_EQ(log.back(), QStringLiteral("w > %1; h > %2").arg(window.W).arg(window.H));
            // Without this, a print area that was never worked out would pass, since the line
            // above compares the log with the window's own numbers and zeros would agree.
            EXPECT_GT(window.W, 0);
            window.hide();
        } },
    // The print window's controls beyond the first ones.
    { "TForm9_FitButton", "print window › \"По размеру страницы\"", Press(&TForm9::FitButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.FitButton->isChecked());
            // maximumViewportSize is the room there would be without scroll bars, so the page must
            // fit in height without needing them.
            EXPECT_LE(window.Img1->height(), window.ScrollBox1->maximumViewportSize().height());
            // The set-up left the preview at 150 %, so a smaller scale shows that the button
            // changed it.
            EXPECT_LT(window.Zoom(), 1.5);
            window.hide();
        } },
    { "TForm9_ZoomInButton", "print window › \"+\"", Press(&TForm9::ZoomInButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("200 %"));
            EXPECT_FALSE(window.FitButton->isChecked());
            window.hide();
        } },
    { "TForm9_ZoomOutButton", "print window › \"−\"", Press(&TForm9::ZoomOutButton),
        PrintWindowZoomed(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("125 %"));
            window.hide();
        } },
    { "TForm9_StopCheck", "print window › \"Останавливаться после каждой страницы\"",
        Tick(&TForm9::StopCheck), PrintWindowOn(true),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.StopCheck->isChecked());
            // Printing now stops after each page.
            t.printers.choices = { {} };
            // A message waits after each page, the last one included, so as many answers are
            // queued as there are pages: three pages take three.
            t.dialogs.answers.assign(static_cast<std::size_t>(window.PageCount), QMessageBox::Ok);
            window.Button4->click();
            EXPECT_EQ(t.MessageTexts(), QStringList(window.PageCount, "сдед. страница"));
            window.hide();
        } },
    { "TForm9_CloseButton", "print window › \"Закрыть\"", Press(&TForm9::CloseButton),
        PrintWindowOn(), [](GestureTable& t) { EXPECT_FALSE(PrintWindow(t).isVisible()); } },
    { "TForm9_Escape", "print window › Escape", PrintWindowKey(Qt::Key_Escape), PrintWindowOn(),
        [](GestureTable& t) { EXPECT_FALSE(PrintWindow(t).isVisible()); } },
};

} // namespace

// The rows are copied into the suite when it is instantiated; a row added to the table becomes a
// test without further registration.
INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(PrintWindowRows), RowName);

} // namespace memoral::test
