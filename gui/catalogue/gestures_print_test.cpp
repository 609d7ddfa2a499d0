// The print window's entry points: "Печать" and the window's buttons.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

// The print window open on "Столицы", the default printer writing to "job.pdf"; with short
// pages two rows fill a page, so the three rows take two.
Step PrintWindowOn(bool shortPages = false, int nextClicks = 0)
{
    return [=](GestureTable& t) {
        t.printers.installed = true;
        t.printers.outputFile = t.FilePath(QStringLiteral("job.pdf"));
        if (shortPages) {
            t.printers.pageSize = QPageSize(QSizeF(100, 12), QPageSize::Millimeter);
            t.printers.margins = {};
        }
        t.Choose(1);
        TForm9& window = *t.program->Form9;
        window.N51Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int click = 0; click < nextClicks; ++click)
            window.Btn2->click();
    };
}

TForm9& PrintWindow(GestureTable& t)
{
    return *t.program->Form9;
}

const EntryPoint PrintWindowRows[] = {
    { "N51_Print", "Файл › Печать", MainMenu(&P::N1, &P::N51), Capitals(),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: 1"));
            EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
            EXPECT_EQ(window.ListRows().size(), 3u);
            window.hide();
        } },
    { "TForm9_Button4", "print window › \"Печать\"", Press(&TForm9::Button4),
        [](GestureTable& t) {
            PrintWindowOn()(t);
            t.dialogs.answers = { QMessageBox::Ok };
        },
        [](GestureTable& t) {
            EXPECT_EQ(t.MessageTexts(), QStringList { "сдед. страница" });
            EXPECT_EQ(PdfPageCount(t.FilePath(QStringLiteral("job.pdf"))), 1);
            PrintWindow(t).hide();
        } },
    { "TForm9_Btn2", "print window › \">\"", Press(&TForm9::Btn2), PrintWindowOn(true),
        [](GestureTable& t) {
            TForm9& window = PrintWindow(t);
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
            ASSERT_GE(log.size(), 2);
            EXPECT_EQ(log[log.size() - 2], QStringLiteral("область печати:"));
            EXPECT_EQ(log.back(), QStringLiteral("w > %1; h > %2").arg(window.W).arg(window.H));
            EXPECT_GT(window.W, 0);
            window.hide();
        } },
};

} // namespace

INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(PrintWindowRows), RowName);

} // namespace memoral::test
