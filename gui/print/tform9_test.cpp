#include "gui/print/tform9.h"

#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tf5.h"
#include "gui/print/pagepainter.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QCoreApplication>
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
#include <QTest>
#include <QWheelEvent>

namespace memoral::test {
namespace {

// Texts of 40 to 300 characters: words of a few letters, so the cells wrap in the middle
// of words as well as at blanks.
QString Text(const char* what, int n)
{
    static const QStringList words { QStringLiteral("столица"), QStringLiteral("река"),
        QStringLiteral("гора"), QStringLiteral("озеро"), QStringLiteral("море"),
        QStringLiteral("остров"), QStringLiteral("пролив"), QStringLiteral("залив") };
    QString text = QString::fromUtf8(what) + QString::number(n);
    for (int i = 0; text.size() < 40 + (n * 37) % 260; ++i)
        text += QLatin1Char(' ') + words[(n + i * 3) % words.size()];
    return text;
}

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

QString NoBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

class PrintWindow : public ProgramFixture
{
protected:
    // Section 1 holds `count` questions and is chosen in the tree.
    void StartOnQuestions(int count)
    {
        StartOn({ Section("Все", 0), ManyQuestions("Раздел", count),
            ManyQuestions("Другой", 3, "Иной вопрос", "Иной ответ") });
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
        ASSERT_TRUE(ClickNode(*f, 1));
    }

    void TearDown() override
    {
        if (program) {
            program->Form9->hide();
            program->Form1->hide();
        }
        ProgramFixture::TearDown();
    }

    TForm9& Window() const { return *program->Form9; }

    void Open()
    {
        f->N51->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    static void Click(QPushButton* button)
    {
        PointerMove(button, button->rect().center());
        PointerClick(button, button->rect().center());
    }

    QImage Preview() const { return Window().Img1->pixmap().toImage(); }

    // The default printer writes the jobs to a file of the test's folder.
    QString InstallPrinter(int resolution = 600)
    {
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

    // The texts of one column of a printed file (0 the questions, 1 the answers), without
    // blanks, as pdftotext reads them from that half of the pages.
    QString PrintedColumn(const QString& file, int column) const
    {
        // The page's printable area begins 10 points from the paper's edge; pdftotext
        // measures in points at 72 dpi.
        const double split = 10 + (Window().W / 2) * 72.0 / printers.resolution;
        const QSizeF paper = printers.pageSize.size(QPageSize::Point);
        const int from = column == 0 ? 0 : static_cast<int>(split) + 1;
        const int width
            = column == 0 ? static_cast<int>(split) : static_cast<int>(paper.width()) - from;
        return NoBlanks(PdfText(file,
            { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"),
                QString::number(from), QStringLiteral("-y"), QStringLiteral("0"),
                QStringLiteral("-W"), QString::number(width), QStringLiteral("-H"),
                QString::number(static_cast<int>(paper.height())) }));
    }

    // What the list showed in one column, without blanks.
    static QString ListedColumn(const PrintRows& rows, int column)
    {
        QString all;
        for (const PrintRow& row : rows)
            all += column == 0 ? row.Question : row.Answer;
        return NoBlanks(all);
    }

    TForm1Parts* f = nullptr;
};

TEST_F(PrintWindow, OpensCentredOnTheScreenWithTheListLaidOutFromPageOne)
{
    StartOnQuestions(200);
    Open();
    TForm9& window = Window();
    EXPECT_GT(window.PageCount, 5);
    EXPECT_EQ(window.Lbl1->text(), QStringLiteral("Страниц: ") + QString::number(window.PageCount));
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 1"));
    EXPECT_EQ(window.CurrentPage, 1);
    ASSERT_EQ(window.PageStarts.size(), static_cast<std::size_t>(window.PageCount));
    EXPECT_EQ(window.PageStarts.front(), 0);
    EXPECT_TRUE(std::is_sorted(window.PageStarts.begin(), window.PageStarts.end()));
    // Centred by its frame where the frame is known before it shows, else by its client area.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window.frameGeometry();
    const int slackX = (frame.width() - window.width()) / 2 + 1;
    const int slackY = (frame.height() - window.height()) / 2 + 1;
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), slackX);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), slackY);

    // Shown again, it starts from page 1 of the list as it is then.
    Click(window.Btn2);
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
    EXPECT_EQ(Preview(), first);

    Click(window.Btn2);
    EXPECT_EQ(window.Lbl2->text(), QStringLiteral("Текущая страница: 2"));
    EXPECT_NE(Preview(), first);
    for (int page = 3; page <= window.PageCount; ++page)
        Click(window.Btn2);
    const QString last = QStringLiteral("Текущая страница: ") + QString::number(window.PageCount);
    ASSERT_EQ(window.Lbl2->text(), last);
    const QImage lastPage = Preview();
    Click(window.Btn2);
    EXPECT_EQ(window.CurrentPage, window.PageCount);
    EXPECT_EQ(window.Lbl2->text(), last);
    EXPECT_EQ(Preview(), lastPage);
}

TEST_F(PrintWindow, PrintsAsManyPagesAsItCountedWithAMessageAfterEach)
{
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    const int pages = window.PageCount;
    for (int page = 1; page < pages; ++page)
        Click(window.Btn2);
    const QImage lastPage = Preview();
    Click(window.Btn1);
    dialogs.answers.assign(static_cast<std::size_t>(pages), QMessageBox::Ok);
    Click(window.Button4);

    EXPECT_EQ(Messages(), QStringList(pages, QStringLiteral("сдед. страница")));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(PdfPageCount(job), pages);
    // The preview shows the last page printed.
    EXPECT_EQ(Preview(), lastPage);
}

TEST_F(PrintWindow, ThePrintedPagesHoldEveryRowOnceInItsColumn)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    dialogs.answers.assign(static_cast<std::size_t>(Window().PageCount), QMessageBox::Ok);
    Click(Window().Button4);
    const PrintRows rows = TForm9::RowsOf(*f->ListModel);
    EXPECT_EQ(PrintedColumn(job, 0), ListedColumn(rows, 0));
    EXPECT_EQ(PrintedColumn(job, 1), ListedColumn(rows, 1));
}

TEST_F(PrintWindow, TheRowsOfTheJobAreTakenOnceForAllItsPages)
{
    if (!PdfToTextInstalled())
        GTEST_SKIP() << "pdftotext is missing";
    const QString job = InstallPrinter();
    StartOnQuestions(60);
    Open();
    const PrintRows listed = TForm9::RowsOf(*f->ListModel);
    const int pages = Window().PageCount;
    ASSERT_GE(pages, 2);
    dialogs.answers.assign(static_cast<std::size_t>(pages), QMessageBox::Ok);
    // While the first page's message is up, a refresh shows another section.
    dialogs.onMessage = [this](const ShownMessage&) {
        if (dialogs.messages.size() == 1)
            f->catalogueView->RefreshQuestionList(2);
    };
    Click(Window().Button4);
    ASSERT_EQ(dialogs.messages.size(), static_cast<std::size_t>(pages));
    ASSERT_EQ(f->ListModel->rowCount(), 3);
    EXPECT_EQ(PrintedColumn(job, 0), ListedColumn(listed, 0));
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
    dialogs.answers.assign(static_cast<std::size_t>(window.PageCount), QMessageBox::Ok);
    Click(window.Button4);
    EXPECT_EQ(dialogs.fileDialogs, 1);
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Документ PDF (*.pdf)"));
    EXPECT_EQ(dialogs.lastSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(PdfPageCount(pdf), window.PageCount);
    EXPECT_EQ(dialogs.messages.size(), static_cast<std::size_t>(window.PageCount));

    // Cancelled, nothing is printed.
    dialogs.messages.clear();
    dialogs.fileNames = { QString() };
    Click(window.Button4);
    EXPECT_EQ(dialogs.fileDialogs, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PrintWindow, APageImageThatCannotBeMadeIsReportedAndNothingIsPrinted)
{
    // A4 at 20 000 dpi: a page of 165 000 × 234 000 pixels.
    const QString job = InstallPrinter(20000);
    StartOnQuestions(3);
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    Open();
    Click(Window().Button4);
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
    printers.outputFile = FilePath(QStringLiteral("no-such-folder/job.pdf"));
    StartOnQuestions(3);
    Open();
    dialogs.answers = { QMessageBox::Ok };
    Click(Window().Button4);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0],
        QStringLiteral("Не удалось начать печать: «") + printers.outputFile + QStringLiteral("»."));
}

bool Black(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 128;
}

// The height of the first row on the page image in points: from the page's top line down to
// the row's bottom line, along the page's left edge.
double FirstRowHeightInPoints(const TForm9& window, int dpi)
{
    const QImage& page = window.PageBitmap;
    for (int y = 1; y < page.height(); ++y) {
        if (Black(page, 1, y))
            return y * 72.0 / dpi;
    }
    return 0;
}

TEST_F(PrintWindow, TheTextIsElevenPointsTallOnPaperWhateverThePrintersResolution)
{
    StartOn({ Section("Все", 0, { Question("Высота", "строки") }) });
    f = &Inside(*program->Form1);
    ASSERT_TRUE(ClickNode(*f, 0));
    std::vector<double> heights;
    for (int dpi : { 300, 600, 1200 }) {
        InstallPrinter(dpi);
        Open();
        heights.push_back(FirstRowHeightInPoints(Window(), dpi));
        Window().hide();
    }
    // A one-line row is one line of text and 4 pixels: about 13 points for 11-point text.
    for (double height : heights) {
        EXPECT_GT(height, 11);
        EXPECT_LT(height, 17);
        EXPECT_NEAR(height, heights[0], 1);
    }
}

TEST_F(PrintWindow, ThePageHasItsFrameAndTheRowThatDidNotFitIsFilledOver)
{
    StartOnQuestions(60);
    Open();
    TForm9& window = Window();
    ASSERT_GE(window.PageCount, 2);
    const QImage& page = window.PageBitmap;
    ASSERT_EQ(page.size(), QSize(window.W, window.H));
    EXPECT_TRUE(Black(page, 0, 0));
    EXPECT_TRUE(Black(page, window.W - 1, window.H / 2));
    EXPECT_TRUE(Black(page, window.W / 2, 1));
    // Below the last row that fitted, the page frame is gone.
    EXPECT_FALSE(Black(page, 0, window.H - 1));
    EXPECT_FALSE(Black(page, window.W - 1, window.H - 1));

    // On a page that ends the list the frame is whole.
    ASSERT_TRUE(ClickNode(*f, 2));
    window.hide();
    Open();
    EXPECT_TRUE(Black(window.PageBitmap, 0, window.H - 1));
    EXPECT_TRUE(Black(window.PageBitmap, window.W - 1, window.H - 1));
}

TEST_F(PrintWindow, ThePreviewScrollsToTheWholePage)
{
    StartOnQuestions(3);
    Open();
    QScrollArea& box = *Window().ScrollBox1;
    QScrollBar& bar = *box.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.maximum() + box.viewport()->height(), Window().Img1->height());
    const QPoint at = box.viewport()->rect().center();
    QWheelEvent wheel(at, box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
    EXPECT_GT(bar.value(), 0);
    // The buttons stay where they are.
    EXPECT_EQ(Window().Button4->geometry(), QRect(16, 16, 153, 25));
}

TEST_F(PrintWindow, ThePrintedRowsAreTheRowsTheListShows)
{
    StartOn({ Section("Все", 0,
        { Question("Первая\r\nстрока", "ответ"), Question("  столица Франции  ", " Париж ") }) });
    f = &Inside(*program->Form1);
    ASSERT_TRUE(ClickNode(*f, 0));
    PrintRows rows = TForm9::RowsOf(*f->ListModel);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Question, QStringLiteral("Первая  строка"));
    EXPECT_EQ(rows[1].Question, QStringLiteral("  столица Франции  "));
    // Search hits are listed trimmed, and printed so.
    f->N42->trigger();
    TypeText(f->SearchEd, QStringLiteral("франц\n"));
    rows = Window().ListRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Question, QStringLiteral("столица Франции"));
    EXPECT_EQ(rows[0].Answer, QStringLiteral("Париж"));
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
    const QImage preview = PagePreview(page, { 100, 60 });
    ASSERT_EQ(preview.size(), QSize(100, 60));
    EXPECT_EQ(qGray(preview.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(preview.pixel(49, 59)), 0);
    EXPECT_EQ(qGray(preview.pixel(50, 30)), 255);
    EXPECT_EQ(qGray(preview.pixel(99, 0)), 0);
    EXPECT_EQ(qGray(preview.pixel(99, 1)), 255);
    const QImage half = PagePreview(page, { 3, 1 });
    EXPECT_EQ(qGray(half.pixel(1, 0)), 255 / 2);
}

} // namespace
} // namespace memoral::test
