/*
 * Drives the print window through the running program with substitutes for the printer, the print
 * dialog and the message boxes, and then checks the window's state, its page image and the PDF
 * files it writes. A test normally sets up the printer, starts the program on a list, opens the
 * window and prints; answers for dialogs are queued before the click that raises them, because the
 * click returns only when the dialogs are done. Printed text is compared with the list without
 * blanks, as wrapping moves them. The last tests check the scaling and the one-bit conversion of
 * page images without a window.
 */
#include "gui/print/tform9.h"

#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tf5.h"
#include "gui/print/pagepainter.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <sys/stat.h>

namespace memoral::test {
namespace {

// Texts of 40 to 300 characters: words of a few letters, so the cells wrap in the middle
// of words as well as at blanks.
QString Text(const char* what, int n)
{
    // Eight words, stepped through by threes below. As 3 and 8 share no factor, all eight are used
    // before one repeats.
    static const QStringList words { QStringLiteral("столица"), QStringLiteral("река"),
        QStringLiteral("гора"), QStringLiteral("озеро"), QStringLiteral("море"),
        QStringLiteral("остров"), QStringLiteral("пролив"), QStringLiteral("залив") };
    QString text = QString::fromUtf8(what) + QString::number(n);
    // The length aimed at depends on n: 77 for n = 1 and 299 for n = 7. Whole words are added
    // until it is reached, so a text can run over it by part of a word.
    for (int i = 0; text.size() < 40 + (n * 37) % 260; ++i)
        text += QLatin1Char(' ') + words[(n + i * 3) % words.size()];
    return text;
}

// Numbers the questions from 1 and gives the answer the same number, so a row that is lost,
// doubled or paired with the wrong answer shows up in a comparison. The texts depend on n alone
// and are the same in each run.
TTheme ManyQuestions(
    const char* name, int count, const char* question = "Вопрос", const char* answer = "Ответ")
{
    TTheme section = Section(name, 0);
    for (int n = 1; n <= count; ++n) {
        TTest test;
        test.Que = ToCp1251(Text(question, n));
        test.Ans = ToCp1251(Text(answer, n));
        test.Sco = 0;
        test.Ena = true;
        section.Tests.push_back(test);
    }
    section.Size();
    return section;
}

// Line breaks in a cell can fall inside a word or replace a blank, so text read back from a PDF
// matches the list only once blanks are removed from both.
QString NoBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// What the print dialog is answered with.
PrintChoice Cancelled()
{
    PrintChoice choice;
    choice.accepted = false;
    return choice;
}

// Page numbers count from 1 and both ends are printed. With two copies of pages 1 and 2, collating
// gives 1 2 1 2, and without it 1 1 2 2.
PrintChoice Pages(int from, int to, int copies = 1, bool collate = true)
{
    PrintChoice choice;
    choice.range = QPrinter::PageRange;
    choice.from = from;
    choice.to = to;
    choice.copies = copies;
    choice.collate = collate;
    return choice;
}

PrintChoice CurrentPage()
{
    PrintChoice choice;
    choice.range = QPrinter::CurrentPage;
    return choice;
}

PrintChoice Landscape()
{
    PrintChoice choice;
    choice.orientation = QPageLayout::Landscape;
    return choice;
}

// A file name in the choice sends the pages to that file; no job reaches the printer.
PrintChoice ToFile(const QString& file)
{
    PrintChoice choice;
    choice.file = file;
    return choice;
}

// Holds the steps the tests share. InstallPrinter has to come before Open, since the window makes
// its printer when shown; without it the window works as if no printer were installed.
class PrintWindow : public ProgramFixture
{
protected:
    // Section 1 holds `count` questions and is chosen in the tree.
    void StartOnQuestions(int count)
    {
        // Three sections give the tree nodes 0, 1 and 2. Node 2, with three short rows that fit on
        // one page, is what tests switch to when they need a visibly different list.
        StartOn({ Section("Все", 0), ManyQuestions("Раздел", count),
            ManyQuestions("Другой", 3, "Иной вопрос", "Иной ответ") });
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
        ASSERT_TRUE(ClickNode(*f, 1));
    }

    // The test may have stopped before the program was made, hence the check. The windows are
    // hidden before the base class takes the program down.
    void TearDown() override
    {
        if (program) {
            program->Form9->hide();
            program->Form1->hide();
        }
        ProgramFixture::TearDown();
    }

    TForm9& Window() const { return *program->Form9; }

    // Goes through the menu action as the user would. It needs f, so the program must have been
    // started first.
    void Open()
    {
        f->N51->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    static void Click(QWidget* button)
    {
        PointerMove(button, button->rect().center());
        PointerClick(button, button->rect().center());
    }

    // "Печать" with the print dialog answered so.
    void Print(PrintChoice choice = {})
    {
        // Queued before the click, because the choice is taken while the click is still being
        // handled.
        printers.choices.push_back(choice);
        Click(Window().Button4);
    }

    // "Останавливаться после каждой страницы" ticked with a click on its box.
    void StopAfterEachPage()
    {
        QCheckBox* box = Window().StopCheck;
        PointerClick(box, QPoint(8, box->height() / 2));
        ASSERT_TRUE(box->isChecked());
    }

    // What the label shows, which is the scaled picture, as opposed to PageBitmap at the printer's
    // resolution.
    QImage Preview() const { return Window().Img1->pixmap().toImage(); }

    // The default printer writes the jobs to a file of the test's folder.
    QString InstallPrinter(int resolution = 150)
    {
        // Returns the path of the file that receives the jobs. A later job writes to the same
        // path, so a test reads the file before it prints again.
        printers.installed = true;
        printers.resolution = resolution;
        printers.outputFile = FilePath(QStringLiteral("job.pdf"));
        return printers.outputFile;
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownMessage& message : dialogs.messages)
            texts.push_back(message.text);
        return texts;
    }

    // The table's height on the page, above the footer.
    int TableHeight() const
    {
        const TForm9& window = Window();
        // Works the resolution back from the width. The width was cut to whole pixels, so the
        // quotient falls just short: 559 points at 600 dpi are 4658 pixels, which gives 599.96.
        // Rounding restores 600 where a plain cast would make 599.
        const int dpi = static_cast<int>(std::lround(window.W * 72.0 / PageWidthInPoints()));
        return TableArea({ window.W, window.H, CellPadAt(dpi) }, PageFont(dpi).Measure()).H;
    }

    // The printable width: the paper's width less the left and right margins, in points.
    double PageWidthInPoints() const
    {
        return printers.pageSize.size(QPageSize::Point).width() - printers.margins.left()
            - printers.margins.right();
    }

    // The texts of one column of a printed file (0 the questions, 1 the answers), without
    // blanks, as pdftotext reads them from that half of the pages' tables.
    QString PrintedColumn(const QString& file, int column) const
    {
        // The page's printable area begins 10 points from the paper's edge; pdftotext
        // measures in points at 72 dpi.
        const double split = 10 + (Window().W / 2) * 72.0 / printers.resolution;
        const QSizeF paper = printers.pageSize.size(QPageSize::Point);
        // The answers' half begins one point past the middle, so the two regions do not overlap
        // and no letter is read into both columns.
        const int from = column == 0 ? 0 : static_cast<int>(split) + 1;
        const int width
            = column == 0 ? static_cast<int>(split) : static_cast<int>(paper.width()) - from;
        // Ends at the table's lower edge. The footer would otherwise be mixed into the text of the
        // columns on each page.
        const int height = static_cast<int>(10 + TableHeight() * 72.0 / printers.resolution);
        return NoBlanks(PdfText(file,
            { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"),
                QString::number(from), QStringLiteral("-y"), QStringLiteral("0"),
                QStringLiteral("-W"), QString::number(width), QStringLiteral("-H"),
                QString::number(height) }));
    }

    // The text of one page of a printed file.
    static QString PrintedPage(const QString& file, int page)
    {
        // The first and the last page to read are the same, which limits the output to that one.
        return PdfText(file,
            { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page) });
    }

    // What the list showed in one column, without blanks.
    static QString ListedColumn(const PrintRows& rows, int column)
    {
        // Joined in list order without separators, the form in which PrintedColumn returns the
        // pages.
        QString all;
        for (const PrintRow& row : rows)
            all += column == 0 ? row.Question : row.Answer;
        return NoBlanks(all);
    }

    // Null until the program has been started; tests that start it with their own sections set it
    // themselves.
    TForm1Parts* f = nullptr;
};

// The window exists from the program's start, but its controls and page image are costly and wait
// for the first showing. Code that touches the controls earlier meets null pointers.
TEST_F(PrintWindow, NothingIsMadeBeforeTheWindowIsFirstOpened)
{
    StartOnQuestions(3);
    TForm9& window = Window();
    EXPECT_EQ(window.objectName(), QStringLiteral("TForm9"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Печать"));
    EXPECT_EQ(window.Img1, nullptr);
    EXPECT_TRUE(window.PageBitmap.isNull());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    Open();
    EXPECT_NE(window.Img1, nullptr);
    EXPECT_FALSE(window.PageBitmap.isNull());
}

TEST_F(PrintWindow, OpensCentredOnTheScreenWithTheListLaidOutFromPageOne)
{
    StartOnQuestions(200);
    Open();
    TForm9& window = Window();
    // Needs a list of several pages, so that the order of the page starts and the step to page 2
    // below mean something.
    EXPECT_GT(window.PageCount, 5);
    EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: ") + QString::number(window.PageCount));
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
    EXPECT_EQ(window.CurrentPage, 1);
    // One start for each page, the first at the very beginning of the list and the rest in order.
    ASSERT_EQ(window.PageStarts.size(), static_cast<std::size_t>(window.PageCount));
    EXPECT_EQ(window.PageStarts.front(), (PageStart { 0, 0 }));
    EXPECT_TRUE(std::is_sorted(window.PageStarts.begin(), window.PageStarts.end()));
    // Centred by its frame where the frame is known before it shows, else by its client area.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window.frameGeometry();
    // Allows for half of what the frame adds, and one pixel for rounding: a client width of 800 in
    // a frame of 810 gives 6.
    const int slackX = (frame.width() - window.width()) / 2 + 1;
    const int slackY = (frame.height() - window.height()) / 2 + 1;
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), slackX);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), slackY);

    // Shown again, it starts from page 1 of the list as it is then.
    Click(window.Btn2);
    // Moving off page 1 and choosing another section makes both resets visible; from page 1 of the
    // same list nothing would change.
    ASSERT_EQ(window.CurrentPage, 2);
    window.hide();
    ASSERT_TRUE(ClickNode(*f, 2));
    Open();
    EXPECT_EQ(window.PageCount, 1);
    EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: 1"));
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
}

TEST_F(PrintWindow, ChosenAgainWhileOpenItLaysOutTheListAsItIsNow)
{
    StartOnQuestions(200);
    Open();
    Click(Window().Btn2);
    ASSERT_TRUE(ClickNode(*f, 2));
    // The action is triggered directly, without hiding the window first: a window that is already
    // visible must lay the list out again too.
    f->N51->trigger();
    EXPECT_EQ(Window().PageCount, 1);
    EXPECT_EQ(Window().CurrentPage, 1);
    EXPECT_EQ(Window().Lbl2->text(), QStringLiteral("Текущая страница: 1"));
}

TEST_F(PrintWindow, PagingStopsAtBothEndsAndDrawsTheSamePageAgain)
{
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    ASSERT_GE(window.PageCount, 2);
    const QImage first = Preview();
    EXPECT_EQ(window.CurrentPage, 1);
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
    // Two pictures of the same page are equal, which gives the comparisons for inequality below
    // their meaning.
    EXPECT_EQ(Preview(), first);

    Click(window.Btn2);
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 2"));
    EXPECT_NE(Preview(), first);
    // The window is on page 2 here, so a list of four pages takes two more clicks.
    for (int page = 3; page <= window.PageCount; ++page)
        Click(window.Btn2);
    const QString last = QStringLiteral("Текущая страница: ") + QString::number(window.PageCount);
    ASSERT_EQ(window.Lbl2->text(), last);
    const QImage lastPage = Preview();
    // One click past the end: the number, the label and the picture must all stay as they were.
    Click(window.Btn2);
    EXPECT_EQ(window.CurrentPage, window.PageCount);
    EXPECT_EQ(window.Lbl2->text(), last);
    EXPECT_EQ(Preview(), lastPage);
}

TEST_F(PrintWindow, PrintingOpensThePrintDialogOnTheDocumentAndPrintsEveryPageWithoutAQuestion)
{
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    EXPECT_FALSE(window.StopCheck->isChecked());
    EXPECT_EQ(window.StopCheck->text(), QStringLiteral("Останавливаться после\nкаждой страницы"));
    const int pages = window.PageCount;
    // Leaves page 1, so that the current page handed to the dialog can be told from a default of
    // 1.
    Click(window.Btn2);
    Print();
    ASSERT_EQ(printers.asked.size(), 1u);
    EXPECT_EQ(printers.asked[0].pageCount, pages);
    EXPECT_EQ(printers.asked[0].currentPage, 2);
    EXPECT_EQ(printers.jobs, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(PdfPageCount(job), pages);
    EXPECT_EQ(window.JobLabel->text(),
        QStringLiteral("Задание №1 отправлено на принтер «Тестовый принтер». Страниц: %1.")
            .arg(pages));

    // Cancelled, nothing is printed.
    QFile::remove(job);
    Print(Cancelled());
    EXPECT_EQ(printers.jobs, 1);
    EXPECT_FALSE(QFile::exists(job));
}

TEST_F(PrintWindow, StoppingAfterEachPageShowsEachPageWithAMessageAndThenThePageShownBefore)
{
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    const int pages = window.PageCount;
    ASSERT_GE(pages, 3);
    Click(window.Btn2);
    const QImage shown = Preview();
    StopAfterEachPage();
    // What the window shows while each page's message is up.
    QStringList labels;
    std::vector<QImage> previews;
    // Called while the message is up, the one moment at which the window shows the page just made.
    dialogs.onMessage = [&](const ShownMessage&) {
        labels.push_back(window.Lbl2->text());
        previews.push_back(Preview());
    };
    // One page, one message, one answer.
    dialogs.answers.assign(static_cast<std::size_t>(pages), QMessageBox::Ok);
    Print();

    EXPECT_EQ(Messages(), QStringList(pages, QStringLiteral("сдед. страница")));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(PdfPageCount(job), pages);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(pages));
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(labels[static_cast<std::size_t>(page - 1)],
            QStringLiteral("Текущая страница: ") + QString::number(page));
    // Page 2 stands at index 1 and was on show before the job, so drawing it for the job must give
    // the same picture.
    EXPECT_EQ(previews[1], shown);
    EXPECT_NE(previews[0], shown);
    // Afterwards the page and its label are the ones shown before.
    EXPECT_EQ(window.CurrentPage, 2);
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 2"));
    EXPECT_EQ(Preview(), shown);
}

TEST_F(PrintWindow, ThePrintedPagesHoldEveryRowOnceInItsColumn)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    Print();
    // The expected rows come from the list model itself, so the comparison covers what the user
    // sees and not the stored sections.
    const PrintRows rows = TForm9::RowsOf(*f->ListModel);
    // Equality of the whole column catches a missing row, a row repeated at a page break and a
    // change of order alike.
    EXPECT_EQ(PrintedColumn(job, 0), ListedColumn(rows, 0));
    EXPECT_EQ(PrintedColumn(job, 1), ListedColumn(rows, 1));
}

TEST_F(PrintWindow, EachPageCarriesTheSectionsNameAndItsNumberOfAll)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    const int pages = Window().PageCount;
    ASSERT_GE(pages, 2);
    Print();
    for (int page = 1; page <= pages; ++page) {
        const QString text = PrintedPage(job, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Раздел"))) << page;
        // On the second of five pages this is "стр. 2 из 5".
        EXPECT_TRUE(text.contains(QStringLiteral("стр. %1 из %2").arg(page).arg(pages)))
            << text.toStdString();
    }
    // Search hits are named so.
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("вопрос1\n"));
    // Without a hit there would be no rows to print under the name of the search.
    ASSERT_GT(f->ListModel->rowCount(), 0);
    // The window is still open from before; choosing the menu item again lays out the hits and
    // takes their name for the footer.
    f->N51->trigger();
    Print();
    EXPECT_TRUE(PrintedPage(job, 1).contains(QStringLiteral("Результаты поиска")));
}

TEST_F(PrintWindow, ARowLongerThanAPageIsPrintedWholeOverThePages)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    // 10 000 characters of words, and a number every hundred characters.
    QString question;
    for (int n = 0; question.size() < 10000; ++n)
        question += QStringLiteral("слово%1 ").arg(n);
    // Cut to an exact length, possibly inside a word. The comparison below uses the cut text, so
    // that does not matter.
    question.truncate(10000);
    TTheme section = Section("Длинный", 0);
    section.Tests.push_back({ ToCp1251(question), ToCp1251(QStringLiteral("ответ")), 0, true });
    // A short row after the long one shows that the layout goes on correctly once the long row has
    // ended.
    section.Tests.push_back(
        { ToCp1251(QStringLiteral("после")), ToCp1251(QStringLiteral("него")), 0, true });
    section.Size();
    StartOn({ Section("Все", 0), section });
    f = &Inside(*program->Form1);
    ASSERT_TRUE(ClickNode(*f, 1));
    Open();
    // The single long row must be split for this to hold, as the two rows are few but more than
    // one page is needed.
    EXPECT_GE(Window().PageCount, 2);
    Print();
    const PrintRows rows = TForm9::RowsOf(*f->ListModel);
    EXPECT_EQ(PrintedColumn(job, 0), NoBlanks(question) + QStringLiteral("после"));
    EXPECT_EQ(PrintedColumn(job, 1), ListedColumn(rows, 1));
}

TEST_F(PrintWindow, TheRowsOfTheJobAreTakenOnceForAllItsPages)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    // Kept from before the job, as the list itself is changed while the job runs.
    const PrintRows listed = TForm9::RowsOf(*f->ListModel);
    const int pages = Window().PageCount;
    ASSERT_GE(pages, 2);
    StopAfterEachPage();
    dialogs.answers.assign(static_cast<std::size_t>(pages), QMessageBox::Ok);
    // While the first page's message is up, a refresh shows another section.
    dialogs.onMessage = [this](const ShownMessage&) {
        // The message is already recorded when the handler runs, so a size of 1 means the first
        // page. The list is switched once, with the remaining pages still to be drawn.
        if (dialogs.messages.size() == 1)
            f->catalogueView->RefreshQuestionList(2);
    };
    Print();
    ASSERT_EQ(dialogs.messages.size(), static_cast<std::size_t>(pages));
    // Shows that the switch really happened; otherwise the comparison after it would prove nothing
    // about the job keeping its own rows.
    ASSERT_EQ(f->ListModel->rowCount(), 3);
    EXPECT_EQ(PrintedColumn(job, 0), ListedColumn(listed, 0));
}

TEST_F(PrintWindow, ThePagesAndTheCopiesChosenAreThePagesPrinted)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(100);
    Open();
    TForm9& window = Window();
    const int pages = window.PageCount;
    ASSERT_GE(pages, 4);
    // Reads the page numbers back from the footers in the order of the file, so the result shows
    // selection, order and copies at once.
    const auto numbers = [&] {
        QStringList printed;
        for (int page = 1; page <= PdfPageCount(job); ++page) {
            static const QRegularExpression number(QStringLiteral("стр\\. (\\d+) из"));
            printed.push_back(number.match(PrintedPage(job, page)).captured(1));
        }
        return printed.join(QLatin1Char(' '));
    };
    Print(Pages(2, 3));
    EXPECT_EQ(numbers(), QStringLiteral("2 3"));
    // Two steps from page 1 lead to page 3. The job before them printed pages 2 and 3 but left the
    // window on page 1.
    Click(window.Btn2);
    Click(window.Btn2);
    Print(CurrentPage());
    EXPECT_EQ(numbers(), QStringLiteral("3"));
    // Collated copies come as whole sets; the uncollated job after it repeats each page before
    // going on to the next.
    Print(Pages(1, 2, 2));
    EXPECT_EQ(numbers(), QStringLiteral("1 2 1 2"));
    Print(Pages(1, 2, 2, false));
    EXPECT_EQ(numbers(), QStringLiteral("1 1 2 2"));
    // A range past the end prints what there is of it.
    Print(Pages(pages, pages + 5));
    EXPECT_EQ(numbers(), QString::number(pages));
}

TEST_F(PrintWindow, ALandscapePageIsLaidOutAndShownAsTheDialogChoseIt)
{
    const QString job = InstallPrinter();
    StartOnQuestions(100);
    Open();
    TForm9& window = Window();
    const int portrait = window.PageCount;
    // The page starts upright, so that the turned sides below are the dialog's doing.
    ASSERT_GT(window.H, window.W);
    Print(Landscape());
    EXPECT_GT(window.W, window.H);
    // A turned page is wider but lower and holds less of this list, so the number of pages grows.
    EXPECT_GT(window.PageCount, portrait);
    EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: ") + QString::number(window.PageCount));
    // The printed file has the new number of pages: the list is laid out again before printing,
    // not printed with the old page starts.
    EXPECT_EQ(PdfPageCount(job), window.PageCount);
    const QSize preview = window.Img1->size();
    EXPECT_GT(preview.width(), preview.height());
}

TEST_F(PrintWindow, AQueueThatHoldsTheJobSaysItWaits)
{
    InstallPrinter();
    StartOnQuestions(3);
    Open();
    // Set after the window is open, as it concerns the job's end and not the layout. A waiting job
    // is no failure: it gives a warning, and the label keeps the printer's message.
    printers.outcome = JobOutcome::Kind::Waiting;
    printers.outcomeMessage = QStringLiteral("Принтер «Тестовый принтер» приостановлен.");
    dialogs.answers = { QMessageBox::Ok };
    Print();
    ASSERT_EQ(Messages(), QStringList { printers.outcomeMessage });
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(Window().JobLabel->text(), printers.outcomeMessage);
}

TEST_F(PrintWindow, AJobTheQueueRefusedIsReportedAsAnError)
{
    InstallPrinter();
    StartOnQuestions(3);
    Open();
    // A failed job shows the message as an error, while the label carries a fixed text instead of
    // the reason.
    printers.outcome = JobOutcome::Kind::Failed;
    printers.outcomeMessage = QStringLiteral("Принтер «Тестовый принтер» не принял задание.");
    dialogs.answers = { QMessageBox::Ok };
    Print();
    ASSERT_EQ(Messages(), QStringList { printers.outcomeMessage });
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Window().JobLabel->text(), QStringLiteral("Задание не выполнено."));
}

TEST_F(PrintWindow, PrintingToAFileFromTheDialogWritesItWhole)
{
    InstallPrinter();
    StartOnQuestions(60);
    Open();
    const QString file = FilePath(QStringLiteral("в файл.pdf"));
    // An existing file under the same name makes sure that the old content is replaced as a whole.
    WriteFile(QStringLiteral("в файл.pdf"), "old");
    Print(ToFile(file));
    // The pages go straight to the file, and the window asks nothing about replacing it: on this
    // path the name comes from the print dialog.
    EXPECT_EQ(printers.jobs, 0);
    EXPECT_EQ(PdfPageCount(file), Window().PageCount);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Window().JobLabel->text(),
        QStringLiteral("Сохранено в файл «%1». Страниц: %2.")
            .arg(QDir::toNativeSeparators(file))
            .arg(Window().PageCount));
}

// Where "Сохранить как" starts: the user's documents, else the home folder.
QString Documents()
{
    // The system can name a documents folder that does not exist, so the folder itself is checked.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

TEST_F(PrintWindow, WithoutAPrinterThePagesAreSavedAsAPdfFileOfA4At600Dpi)
{
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    // A4 at 600 dpi, less the PDF writer's margins.
    EXPECT_GT(window.W, 4700);
    EXPECT_LE(window.W, 4961);
    EXPECT_GT(window.H, 6800);
    EXPECT_LE(window.H, 7016);
    const QString pdf = FilePath(QStringLiteral("страницы.pdf"));
    dialogs.fileNames = { pdf };
    Click(window.Button4);
    EXPECT_EQ(dialogs.fileDialogs, 1);
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Документ PDF (*.pdf)"));
    EXPECT_EQ(dialogs.lastSuffix, QStringLiteral("pdf"));
    // The proposed name is the list's name with the ending added.
    EXPECT_EQ(dialogs.lastProposed, QDir(Documents()).filePath(QStringLiteral("Раздел.pdf")));
    // With no printer there is no print dialog; the button leads directly to the file name.
    EXPECT_TRUE(printers.asked.empty());
    EXPECT_EQ(PdfPageCount(pdf), window.PageCount);
    EXPECT_TRUE(dialogs.messages.empty());
    // One bit a pixel at 600 dpi, a page each.
    if (PdfToTextInstalled()) {
        const QStringList images = PdfImages(pdf);
        ASSERT_EQ(images.size(), window.PageCount);
        // Counted from zero, fields 3 and 4 are the image's width and height, 5 its colour, 7 the
        // bits for a component and 12 the resolution. Comparing them with W and H shows that the
        // page went into the file unscaled.
        const QStringList columns = images[0].simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 14);
        EXPECT_EQ(columns[3], QString::number(window.W));
        EXPECT_EQ(columns[4], QString::number(window.H));
        EXPECT_EQ(columns[5], QStringLiteral("gray"));
        EXPECT_EQ(columns[7], QStringLiteral("1"));
        EXPECT_EQ(columns[12], QStringLiteral("600"));
    }

    // Cancelled, nothing is printed.
    dialogs.fileNames = { QString() };
    Click(window.Button4);
    EXPECT_EQ(dialogs.fileDialogs, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PrintWindow, SaveAsAsksBeforeReplacingAFile)
{
    StartOnQuestions(3);
    Open();
    WriteFile(QStringLiteral("important.xml"), "<keep/>");
    const QString file = FilePath(QStringLiteral("important.xml"));
    // "No" asks for another name, where the dialog starts at the one refused; cancelled.
    dialogs.fileNames = { file, QString() };
    dialogs.answers = { QMessageBox::No };
    Click(Window().Button4);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(file));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // "No" is the default, so pressing Enter by habit does not destroy a file.
    EXPECT_EQ(dialogs.messages[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(dialogs.fileDialogs, 2);
    EXPECT_EQ(dialogs.lastProposed, file);
    EXPECT_EQ(ReadFile(QStringLiteral("important.xml")), "<keep/>");

    // Cleared so that the count below is that of the second attempt alone.
    dialogs.messages.clear();
    dialogs.fileNames = { file };
    dialogs.answers = { QMessageBox::Yes };
    Click(Window().Button4);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(PdfPageCount(file), 1);
}

TEST_F(PrintWindow, AFileThatCannotBeWrittenWholeIsReportedAndTheOldFileStays)
{
    StartOnQuestions(60);
    Open();
    WriteFile(QStringLiteral("out.pdf"), "the old file");
    const QString file = FilePath(QStringLiteral("out.pdf"));
    dialogs.fileNames = { file };
    // "Yes" answers the question about replacing the file, and "Ok" the error that follows it.
    dialogs.answers = { QMessageBox::Yes, QMessageBox::Ok };
    {
        // Room for a page or two of the file.
        const ScopedDiskRoom room(100000);
        Click(Window().Button4);
    }
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
        QStringLiteral("Не удалось записать файл «%1»: на диске нет места.").arg(file));
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Critical);
    EXPECT_EQ(ReadFile(QStringLiteral("out.pdf")), "the old file");
    // The pattern with hidden files included would also find a partly written file left beside the
    // target under a longer name.
    EXPECT_EQ(
        QDir(folder.path()).entryList({ QStringLiteral("out.pdf*") }, QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("out.pdf") });
    EXPECT_EQ(Window().JobLabel->text(), QStringLiteral("Задание не выполнено."));
}

TEST_F(PrintWindow, ANameThatIsNoFileIsRefusedAtOnce)
{
    StartOnQuestions(3);
    Open();
    const QString fifo = FilePath(QStringLiteral("канал.pdf"));
    // Opening a pipe for writing blocks until someone reads from it, so such a name has to be
    // refused before the file is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(QStringLiteral("file"), "x");
    // The path runs through a regular file as if it were a folder, so nothing can be created
    // there.
    const QString underAFile = FilePath(QStringLiteral("file/out.pdf"));
    dialogs.fileNames = { fifo, underAFile };
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    Click(Window().Button4);
    Click(Window().Button4);
    EXPECT_EQ(Messages(),
        (QStringList {
            QStringLiteral("Не удалось записать файл «%1»: это не обычный файл, а устройство, "
                           "канал или сокет.")
                .arg(fifo),
            QStringLiteral("Не удалось записать файл «%1»: часть пути не является папкой.")
                .arg(underAFile) }));
    // The names are refused before a job begins, so the label stays empty instead of reporting a
    // failed job.
    EXPECT_EQ(Window().JobLabel->text(), QString());
}

TEST_F(PrintWindow, APageImageThatCannotBeMadeIsReportedAndNothingIsPrinted)
{
    // A4 at 20 000 dpi: a page of 165 000 × 234 000 pixels.
    const QString job = InstallPrinter(20000);
    StartOnQuestions(3);
    // Queued before the window opens, because showing it already tries to make the page and
    // reports the failure; printing then reports it a second time.
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    Open();
    Print();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const ShownMessage& message : dialogs.messages) {
        EXPECT_TRUE(
            message.text.startsWith(QStringLiteral("Не хватает памяти для страницы печати")))
            << message.text.toStdString();
        EXPECT_EQ(message.icon, QMessageBox::Critical);
    }
    EXPECT_FALSE(QFile::exists(job));
}

TEST_F(PrintWindow, APrinterThatCannotStartTheJobIsReported)
{
    InstallPrinter();
    // The folder does not exist, so the printer's output file cannot be created and the job fails
    // at its start, before any page.
    printers.outputFile = FilePath(QStringLiteral("no-such-folder/job.pdf"));
    StartOnQuestions(3);
    Open();
    dialogs.answers = { QMessageBox::Ok };
    Print();
    EXPECT_EQ(Messages(),
        QStringList { QStringLiteral("Не удалось начать печать: «Тестовый принтер».") });
}

// Letters are drawn in shades of grey, so a pixel counts as black from the darker half down: 127
// does, 128 does not.
bool Black(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 128;
}

// The height of the first row on the page image in points: from the page's top line down to
// the row's bottom line, along the page's left edge.
double FirstRowHeightInPoints(const TForm9& window, int dpi)
{
    const QImage& page = window.PageBitmap;
    // Looks along x = 1, just inside the frame, since x = 0 is the frame's own line and black all
    // the way down. Starting at y = 1 skips the top line. A bottom line at y = 31 gives 14.88
    // points at 150 dpi; 0 means none was found.
    for (int y = 1; y < page.height(); ++y) {
        if (Black(page, 1, y))
            return y * 72.0 / dpi;
    }
    return 0;
}

// Where the first row's question text begins, from the cell's left line, in millimetres.
double TextIndentInMillimetres(const TForm9& window, int dpi)
{
    const QImage& page = window.PageBitmap;
    // Turns the height back into pixels, so that the search stays inside the first row and its
    // bottom line is not taken for text.
    const int bottom = static_cast<int>(FirstRowHeightInPoints(window, dpi) * dpi / 72);
    // Goes column by column from the left, past the cell's line at x = 0, and stops at the first
    // dark pixel. At 150 dpi, x = 9 gives 1.52 mm. The left half of the page is the questions'
    // column.
    for (int x = 1; x < page.width() / 2; ++x) {
        for (int y = 1; y < bottom; ++y) {
            if (Black(page, x, y))
                return x * 25.4 / dpi;
        }
    }
    return 0;
}

TEST_F(PrintWindow, TheTextIsElevenPointsTallOnPaperWhateverThePrintersResolution)
{
    StartOn({ Section("Все", 0, { Question("Высота", "строки") }) });
    f = &Inside(*program->Form1);
    ASSERT_TRUE(ClickNode(*f, 0));
    std::vector<double> heights;
    // 600 dpi is the highest a page is laid out at; one of these runs there.
    for (int dpi : { 150, 300, 600 }) {
        SCOPED_TRACE(dpi);
        // Set while the window is hidden: the new resolution takes effect when the window is shown
        // again and makes its printer anew.
        InstallPrinter(dpi);
        Open();
        // A one-line row is one line of text and 4 pixels.
        heights.push_back(FirstRowHeightInPoints(Window(), dpi) - 4 * 72.0 / dpi);
        // The padding is never less than a millimetre.
        EXPECT_GE(TextIndentInMillimetres(Window(), dpi), 1.0);
        Window().hide();
    }
    // A line of 11-point text is about 13 points high.
    for (double height : heights) {
        EXPECT_GT(height, 11);
        EXPECT_LT(height, 16);
        // Heights are whole pixels, and one pixel at 150 dpi is 0.48 points, which is why exact
        // equality cannot be asked for.
        EXPECT_NEAR(height, heights[0], 0.5);
    }
}

TEST_F(PrintWindow, ThePageHasItsFrameAndTheRowThatDidNotFitIsFilledOver)
{
    InstallPrinter();
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    ASSERT_GE(window.PageCount, 2);
    const QImage& page = window.PageBitmap;
    const int table = TableHeight();
    ASSERT_EQ(page.size(), QSize(window.W, window.H));
    EXPECT_TRUE(Black(page, 0, 0));
    // Half way down the table the right edge must be drawn, and the line between the columns
    // stands at half the width.
    EXPECT_TRUE(Black(page, window.W - 1, table / 2));
    EXPECT_TRUE(Black(page, window.W / 2, 1));
    // Below the last row that fitted, the page frame is gone.
    EXPECT_FALSE(Black(page, 0, table - 1));
    EXPECT_FALSE(Black(page, window.W - 1, table - 1));

    // On a page that ends the list the frame is whole.
    ASSERT_TRUE(ClickNode(*f, 2));
    window.hide();
    Open();
    EXPECT_TRUE(Black(window.PageBitmap, 0, table - 1));
    EXPECT_TRUE(Black(window.PageBitmap, window.W - 1, table - 1));
}

TEST_F(PrintWindow, ThePreviewFitsThePageAndZoomsInAndOut)
{
    InstallPrinter();
    StartOnQuestions(3);
    Open();
    TForm9& window = Window();
    QScrollArea& box = *window.ScrollBox1;
    // The whole page at first, no scrolling.
    EXPECT_TRUE(window.FitButton->isChecked());
    EXPECT_EQ(window.FitButton->text(), QStringLiteral("По размеру страницы"));
    EXPECT_LE(window.Img1->height(), box.maximumViewportSize().height());
    EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
    // The scale found for the whole page, kept to compare with once the zoom has been changed and
    // reset.
    const double fit = window.Zoom();
    // The label shows a rounded percentage: a scale of 0.456 reads "46 %".
    EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("%1 %").arg(std::lround(fit * 100)));

    // Larger step by step up to the page's size on paper and beyond, where it scrolls.
    while (window.Zoom() < 1.5)
        Click(window.ZoomInButton);
    EXPECT_FALSE(window.FitButton->isChecked());
    EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("150 %"));
    EXPECT_GT(window.Img1->height(), box.viewport()->height());
    QScrollBar& bar = *box.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    // The bar's range is what the viewport cannot show: a preview 1700 pixels high in a viewport
    // of 500 scrolls by up to 1200. Equality means that the end of the page is reached without
    // empty space after it.
    EXPECT_EQ(bar.maximum() + box.viewport()->height(), window.Img1->height());
    const QPoint at = box.viewport()->rect().center();
    // A turn of -120 is one notch of the wheel towards the user, which scrolls down. Sent to the
    // viewport, where a real wheel event over the preview would arrive.
    QWheelEvent wheel(at, box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
    EXPECT_GT(bar.value(), 0);
    // The buttons stay where they are.
    EXPECT_EQ(window.Button4->geometry(), QRect(16, 16, 153, 25));

    Click(window.ZoomOutButton);
    EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("125 %"));
    // The button is disabled at the smallest scale, which ends the loop; that scale is 25 %.
    while (window.ZoomOutButton->isEnabled())
        Click(window.ZoomOutButton);
    EXPECT_EQ(window.ZoomLabel->text(), QStringLiteral("25 %"));
    EXPECT_LT(window.Zoom(), fit);

    Click(window.FitButton);
    EXPECT_TRUE(window.FitButton->isChecked());
    EXPECT_DOUBLE_EQ(window.Zoom(), fit);
    // Shown again, the preview keeps what it was set to.
    window.hide();
    Open();
    // Showing the window resets the page but not the zoom.
    EXPECT_DOUBLE_EQ(window.Zoom(), fit);
}

TEST_F(PrintWindow, CloseAndEscapeHideTheWindow)
{
    StartOnQuestions(3);
    Open();
    EXPECT_EQ(Window().CloseButton->text(), QStringLiteral("Закрыть"));
    Click(Window().CloseButton);
    EXPECT_FALSE(Window().isVisible());
    Open();
    // The key goes to a button and not to the window, as in use, where one of the controls has the
    // focus.
    QTest::keyClick(Window().Btn2, Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(PrintWindow, ThePrintedRowsAreTheRowsTheListShows)
{
    StartOn({ Section("Все", 0,
        { Question("Первая\r\nстрока", "ответ"), Question("  столица Франции  ", " Париж ") }) });
    f = &Inside(*program->Form1);
    ASSERT_TRUE(ClickNode(*f, 0));
    PrintRows rows = TForm9::RowsOf(*f->ListModel);
    ASSERT_EQ(rows.size(), 2u);
    // Carriage return and line feed each become one blank, so the row stays on one line with two
    // blanks in it.
    EXPECT_EQ(rows[0].Question, QStringLiteral("Первая  строка"));
    // Blanks at the ends are kept in a section's list, unlike in the search results below.
    EXPECT_EQ(rows[1].Question, QStringLiteral("  столица Франции  "));
    EXPECT_EQ(Window().ListName(), QStringLiteral("Все"));
    // Search hits are listed trimmed, and printed so.
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("франц\n"));
    // Asks the window instead of the model, which shows that it reads the list at the moment of
    // the call.
    rows = Window().ListRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Question, QStringLiteral("столица Франции"));
    EXPECT_EQ(rows[0].Answer, QStringLiteral("Париж"));
    EXPECT_EQ(Window().ListName(), QStringLiteral("Результаты поиска"));
}

TEST(PagePreview, EachPixelIsTheAverageOfThePagePixelsItCovers)
{
    QImage page = NewPageImage({ 1000, 600 });
    // The left half black, and a black square in the right half's top corner.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 500; ++x)
            page.setPixelColor(x, y, Qt::black);
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 990; x < 1000; ++x)
            page.setPixelColor(x, y, Qt::black);
    }
    // Scaled down ten times, each preview pixel covers 10 by 10 pixels of the page, so the areas
    // drawn above fall exactly on pixel borders.
    const QImage preview = PagePreview(page, { 100, 60 });
    ASSERT_EQ(preview.size(), QSize(100, 60));
    EXPECT_EQ(qGray(preview.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(preview.pixel(49, 59)), 0);
    EXPECT_EQ(qGray(preview.pixel(50, 30)), 255);
    // The black square fills this one pixel and nothing of the pixel below it.
    EXPECT_EQ(qGray(preview.pixel(99, 0)), 0);
    EXPECT_EQ(qGray(preview.pixel(99, 1)), 255);
    const QImage half = PagePreview(page, { 3, 1 });
    // Of three pixels the middle one covers columns 333 to 667, black up to 500. Half black and
    // half white averages to 127.
    EXPECT_EQ(qGray(half.pixel(1, 0)), 255 / 2);
    // Larger than the page, each pixel a block.
    const QImage large = PagePreview(page, { 2000, 1200 });
    // At twice the size a page pixel becomes a block of 2 by 2: preview column 999 comes from page
    // column 499, still black, and column 1000 from column 500, which is white.
    EXPECT_EQ(qGray(large.pixel(999, 1199)), 0);
    EXPECT_EQ(qGray(large.pixel(1000, 100)), 255);
}

TEST(PrinterImage, IsOneBitAPixelBlackWhereThePageIsDarkerThanHalf)
{
    // A width of 21 does not fill whole bytes at one bit a pixel. The marked pixels lie in the
    // first, second and third byte of their rows, so mistakes in packing the bits would show.
    QImage page = NewPageImage({ 21, 3 });
    page.setPixelColor(0, 0, QColor(0, 0, 0));
    // 127 and 128 are the two greys on either side of the threshold: the first turns black, the
    // second white.
    page.setPixelColor(9, 1, QColor(127, 127, 127));
    page.setPixelColor(20, 2, QColor(128, 128, 128));
    const QImage image = PrinterImage(page);
    EXPECT_EQ(image.format(), QImage::Format_Mono);
    // Index 0 is black and index 1 white, so the indexes read below are to be understood in this
    // order.
    EXPECT_EQ(image.colorTable(), (QList<QRgb> { qRgb(0, 0, 0), qRgb(255, 255, 255) }));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 21; ++x) {
            const bool black = (x == 0 && y == 0) || (x == 9 && y == 1);
            EXPECT_EQ(image.pixelIndex(x, y), black ? 0 : 1) << x << "," << y;
        }
    }
}

} // namespace
} // namespace memoral::test
