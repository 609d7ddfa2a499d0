// Printing on a real CUPS server (tests/cups/): Qt's print dialog as the user answers it,
// the page at the queue's own resolution, and what the user is told when the queue takes
// the job, refuses it, or holds it because the printer is paused.
#include "core/system/cp1251.h"
#include "gui/catalogue/tform1.h"
#include "gui/print/printerseam.h"
#include "gui/print/tform9.h"
#include "gui/widgets/menuitem.h"
#include "tests/cups/privatecups.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace memoral::test::cups {
namespace {

// Runs `answer` on the print dialog once it shows, inside its modal loop.
class WhenPrintDialogShows final : public QObject
{
public:
    // Filters the events of the whole application, so it can be set before the dialog exists. It
    // must be in place before the click on "Печать", because that click does not return until the
    // dialog is closed.
    explicit WhenPrintDialogShows(std::function<void(QPrintDialog&)> answer)
        : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~WhenPrintDialogShows() override { qApp->removeEventFilter(this); }

    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QPrintDialog*>(watched);
        // The flag lets a single show through, so a dialog that is hidden and shown again does not
        // get a second answer.
        if (dialog && event->type() == QEvent::Show && !shown) {
            shown = true;
            // The zero timer puts the answer off until the show event has been handled and the
            // dialog's own loop runs. With the dialog as context, the timer is dropped if the
            // dialog is destroyed first; the answer also uses this object, which therefore has to
            // outlive the dialog.
            QTimer::singleShot(0, dialog, [this, dialog] { answer_(*dialog); });
        }
        // Letting the event pass on is what allows the dialog to show as usual.
        return false;
    }

private:
    std::function<void(QPrintDialog&)> answer_;
};

// Finds the list by the object name that Qt's own dialog gives it. The result is dereferenced
// unchecked, so a dialog without a child of that name would crash the test.
QComboBox& Printers(QPrintDialog& dialog)
{
    return *dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

// Presses the real button with the mouse, which accepts the dialog and ends its loop. An answer
// that has anything to check or set must do so before calling this.
void ClickPrint(QPrintDialog& dialog)
{
    QPushButton* print = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(print, Qt::LeftButton);
}

// Runs the program against the queues q300 and q600 of a CUPS server. A test opens the window with
// OpenOn, sends a job with Print and, where the paper matters, waits for the file the queue
// writes.
class CupsPrinting : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        server = Server();
        ASSERT_NE(server, nullptr);
        if (!server->Ready()) {
            // Under CI a server that does not come up is a failure, since a skip there would hide
            // that none of these tests ran. Elsewhere the test is skipped.
            if (qgetenv("CI") == "true")
                FAIL() << server->Problem().toStdString();
            GTEST_SKIP() << server->Problem().toStdString();
        }
        // The system's printers: the server's queues.
        SetPrinters(nullptr);
    }

    // Also runs after a skip or a failed assertion, when there may be no program or no server yet,
    // so both are tested before use.
    void TearDown() override
    {
        if (program) {
            program->Form9->hide();
            program->Form1->hide();
        }
        // Tests close or pause q600, and that state lives in the server, not in the fixture. Both
        // are undone here and leftover jobs cancelled, so that the next test finds the queue open,
        // running and empty.
        if (server && server->Ready()) {
            for (const char* tool : { "cupsaccept", "cupsenable" })
                server->Run(QString::fromLatin1(tool), { QStringLiteral("q600") });
            server->Run(QStringLiteral("cancel"), { QStringLiteral("-a") });
        }
        ProgramFixture::TearDown();
    }

    // Section 1 holds `count` questions of 20 to 90 characters, shown in the print window.
    void OpenOn(int count)
    {
        TTheme section = Section("Раздел", 0);
        // The phrase is repeated n % 5 times, twice for question 7, so neighbouring rows differ in
        // length.
        for (int n = 1; n <= count; ++n) {
            const QString text = QStringLiteral("Вопрос %1 ").arg(n)
                + QStringLiteral("о столице и реке ").repeated(n % 5);
            section.Tests.push_back(
                { ToCp1251(text), ToCp1251(QStringLiteral("Ответ %1").arg(n)), 0, true });
        }
        section.Size();
        StartOn({ Section("Все", 0), section });
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
        ASSERT_TRUE(ClickNode(*f, 1));
        f->N51->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form9));
    }

    // "Печать", the dialog answered by `answer`.
    void Print(std::function<void(QPrintDialog&)> answer)
    {
        // Installed before the click and destroyed after it, so it covers the whole time the
        // dialog is open.
        WhenPrintDialogShows dialog(std::move(answer));
        QPushButton* button = program->Form9->Button4;
        PointerMove(button, button->rect().center());
        PointerClick(button, button->rect().center());
        // Without this check a test whose expectations sit in the answer would pass even if the
        // dialog never came up and the answer never ran.
        EXPECT_TRUE(dialog.shown);
    }

    // The resolution of every page image of a job's file.
    static QStringList Resolutions(const QString& file)
    {
        QStringList resolutions;
        // Runs of blanks are folded to one first, so that field 12, counted from zero, is the same
        // column on each line however the listing is padded.
        for (const QString& line : PdfImages(file))
            resolutions.push_back(line.simplified().section(QLatin1Char(' '), 12, 12));
        return resolutions;
    }

    // The server gives out the numbers, so a test reads the number from the label instead of
    // expecting a fixed one. The result is empty when the label names no job.
    QString JobNumber() const
    {
        static const QRegularExpression number(QStringLiteral("№(\\d+)"));
        return number.match(program->Form9->JobLabel->text()).captured(1);
    }

    PrivateCups* server = nullptr;
    TForm1Parts* f = nullptr;
};

TEST_F(CupsPrinting, TheDialogOffersEveryQueueAndPrintsOnTheDefaultAtItsResolution)
{
    ASSERT_TRUE(PdfToTextInstalled());
    ASSERT_NO_FATAL_FAILURE(OpenOn(100));
    // In whole numbers, 559 points * 600 / 72 = 4658 pixels; the fraction is cut off.
    TForm9& window = *program->Form9;
    // Laid out for the default queue at its 600 dpi: A4 less 18 points a side.
    EXPECT_EQ(window.W, (595 - 36) * 600 / 72);
    const int pages = window.PageCount;
    // Made before the job is sent, so that output arriving quickly is not missed.
    OutputWatch output(*server, QStringLiteral("q600"));
    Print([](QPrintDialog& dialog) {
        QComboBox& printers = Printers(dialog);
        QStringList names;
        for (int i = 0; i < printers.count(); ++i)
            names.push_back(printers.itemText(i));
        // The empty name is the separator Qt puts between the queues and the entry for printing to
        // a file.
        EXPECT_EQ(names,
            (QStringList { QStringLiteral("q300"), QStringLiteral("q600"), QString(),
                QStringLiteral("Печать в файл PDF") }));
        EXPECT_EQ(printers.currentText(), QStringLiteral("q600"));
        EXPECT_NE(dialog.findChild<QSpinBox*>(QStringLiteral("copies")), nullptr);
        for (const char* range : { "printAll", "printRange", "printCurrentPage" }) {
            auto* button = dialog.findChild<QRadioButton*>(QString::fromLatin1(range));
            ASSERT_NE(button, nullptr) << range;
            EXPECT_TRUE(button->isEnabled()) << range;
        }
        ClickPrint(dialog);
    });
    EXPECT_TRUE(dialogs.messages.empty());
    // The number is taken from the same label, so this checks the wording around it. A label
    // without a number would still fail, as the job number is part of the expected text only
    // through what was found.
    EXPECT_EQ(window.JobLabel->text(),
        QStringLiteral("Задание №%1 отправлено на принтер «q600». Страниц: %2.")
            .arg(JobNumber())
            .arg(pages));
    ASSERT_TRUE(output.Wait());
    EXPECT_EQ(PdfPageCount(server->Output(QStringLiteral("q600"))), pages);
    EXPECT_EQ(Resolutions(server->Output(QStringLiteral("q600"))),
        QStringList(pages, QStringLiteral("600")));
}

TEST_F(CupsPrinting, AnotherQueueChosenInTheDialogLaysThePageOutAtItsResolution)
{
    ASSERT_TRUE(PdfToTextInstalled());
    ASSERT_NO_FATAL_FAILURE(OpenOn(100));
    TForm9& window = *program->Form9;
    OutputWatch output(*server, QStringLiteral("q300"));
    Print([](QPrintDialog& dialog) {
        Printers(dialog).setCurrentIndex(Printers(dialog).findText(QStringLiteral("q300")));
        ClickPrint(dialog);
    });
    EXPECT_TRUE(dialogs.messages.empty());
    // The window keeps the layout of the chosen queue after the job: 559 * 300 / 72 = 2329 pixels,
    // half the width it had for q600.
    EXPECT_EQ(window.W, (595 - 36) * 300 / 72);
    EXPECT_TRUE(window.JobLabel->text().contains(QStringLiteral("«q300»")));
    ASSERT_TRUE(output.Wait());
    // The page count is read after the job, so it is the count of the new layout and not the one
    // made when the window opened.
    EXPECT_EQ(Resolutions(server->Output(QStringLiteral("q300"))),
        QStringList(window.PageCount, QStringLiteral("300")));
}

TEST_F(CupsPrinting, AQueueThatRefusesJobsIsReported)
{
    // Run gives a null string when the command fails. Asserting on it keeps the test from going on
    // with a queue that is still open.
    ASSERT_FALSE(server->Run(QStringLiteral("cupsreject"), { QStringLiteral("q600") }).isNull());
    ASSERT_NO_FATAL_FAILURE(OpenOn(3));
    dialogs.answers = { QMessageBox::Ok };
    Print(ClickPrint);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Принтер «q600» не принял задание: принтер не принимает задания (очередь "
                       "закрыта). Ничего не напечатано."));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    // Told before the pages were made.
    EXPECT_TRUE(program->Form9->JobLabel->text().isEmpty());
}

TEST_F(CupsPrinting, AQueueClosedWhileThePagesAreMadeIsReportedByWhatCupsSaid)
{
    ASSERT_NO_FATAL_FAILURE(OpenOn(3));
    QCheckBox* stop = program->Form9->StopCheck;
    // Eight pixels from the left at half the height falls on the box itself, whatever the length
    // of the label.
    PointerClick(stop, QPoint(8, stop->height() / 2));
    ASSERT_TRUE(stop->isChecked());
    // While the page's message is up, the queue stops taking jobs.
    dialogs.onMessage = [this](const ShownMessage& message) {
        // The handler is called for the refusal too, so it goes by the text and closes the queue
        // only at the page's message. Three questions fill one page, so that message comes once.
        if (message.text == QStringLiteral("сдед. страница"))
            server->Run(QStringLiteral("cupsreject"), { QStringLiteral("q600") });
    };
    // One answer for the page's message and one for the refusal, in the order they appear.
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    Print(ClickPrint);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
        QStringLiteral("Принтер «q600» не принял задание: принтер не принимает задания (очередь "
                       "закрыта). Ничего не напечатано."));
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Critical);
    // Here the job had begun before it failed, so the label says so; a queue found closed
    // beforehand leaves the label empty.
    EXPECT_EQ(program->Form9->JobLabel->text(), QStringLiteral("Задание не выполнено."));
}

TEST_F(CupsPrinting, APausedQueueSaysTheJobWaitsAndPrintsItOnceResumed)
{
    ASSERT_FALSE(server->Run(QStringLiteral("cupsdisable"), { QStringLiteral("q600") }).isNull());
    ASSERT_NO_FATAL_FAILURE(OpenOn(3));
    dialogs.answers = { QMessageBox::Ok };
    Print(ClickPrint);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString job = JobNumber();
    // An empty number would make the later search for the job in the queue's list match any job of
    // q600.
    ASSERT_FALSE(job.isEmpty()) << program->Form9->JobLabel->text().toStdString();
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Принтер «q600» приостановлен: задание №%1 ждёт в очереди и будет "
                       "напечатано, когда принтер снова включат.")
            .arg(job));
    // A warning and not an error: the queue has accepted the job and will still print it.
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    // lpstat names a job by its queue and number, such as q600-12.
    EXPECT_TRUE(
        server->Run(QStringLiteral("lpstat"), { QStringLiteral("-o"), QStringLiteral("q600") })
            .contains(QStringLiteral("q600-") + job));
    // The watch starts before the queue is resumed, because the waiting job may be printed the
    // moment it is.
    OutputWatch output(*server, QStringLiteral("q600"));
    ASSERT_FALSE(server->Run(QStringLiteral("cupsenable"), { QStringLiteral("q600") }).isNull());
    ASSERT_TRUE(output.Wait());
    EXPECT_EQ(PdfPageCount(server->Output(QStringLiteral("q600"))), 1);
}

TEST_F(CupsPrinting, PrintingToAFileFromTheDialogWritesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenOn(3));
    const QString file = FilePath(QStringLiteral("в файл.pdf"));
    Print([&file](QPrintDialog& dialog) {
        QComboBox& printers = Printers(dialog);
        // The last entry is the one for printing to a PDF file, after the queues and the
        // separator.
        printers.setCurrentIndex(printers.count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
        ClickPrint(dialog);
    });
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(PdfPageCount(file), 1);
}

TEST_F(CupsPrinting, APipeNamedInTheDialogCannotBePrintedTo)
{
    ASSERT_NO_FATAL_FAILURE(OpenOn(3));
    const QString fifo = FilePath(QStringLiteral("канал.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Starts as true so that the test fails if the answer is never run.
    bool printable = true;
    Print([&](QPrintDialog& dialog) {
        QComboBox& printers = Printers(dialog);
        printers.setCurrentIndex(printers.count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(fifo);
        QPushButton* print = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        printable = print->isEnabled();
        // The dialog is closed by rejecting it, since a disabled button could not end its loop and
        // the click in Print would never return.
        dialog.reject();
    });
    EXPECT_FALSE(printable);
}

// The job of 5 225 questions, 140 pages, as the user prints it; its time is the test's.
TEST_F(CupsPrinting, AJobOf140PagesIsTakenWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenOn(5225));
    TForm9& window = *program->Form9;
    OutputWatch output(*server, QStringLiteral("q600"));
    QElapsedTimer clock;
    clock.start();
    Print(ClickPrint);
    // Print returns once the window has handed the job over, so this time includes opening the
    // dialog and drawing the pages.
    const qint64 printed = clock.elapsed();
    ASSERT_TRUE(output.Wait());
    // Counted from the same start, so it contains the time above. Neither time has a limit here:
    // both are recorded and printed for the reader.
    const qint64 done = clock.elapsed();
    RecordProperty("pages", window.PageCount);
    RecordProperty("ms_until_cups_took_it", static_cast<int>(printed));
    RecordProperty("ms_until_the_queue_wrote_it", static_cast<int>(done));
    std::printf("%d pages: CUPS took the job after %lld ms, the queue wrote it after %lld ms\n",
        window.PageCount, static_cast<long long>(printed), static_cast<long long>(done));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(PdfPageCount(server->Output(QStringLiteral("q600"))), window.PageCount);
}

} // namespace
} // namespace memoral::test::cups
