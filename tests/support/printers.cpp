/*
 * Stands in for the system's printers with a scripted one, and reads finished PDF files back for a
 * test to check. DefaultPrinter builds the printer, ChoosePrinter applies the next entry of
 * choices to it, and StartJob returns a job that draws into outputFile and reports the configured
 * outcome. The public fields are read at each call, so a test sets them before the step that uses
 * them. PdfPageCount scans the file itself, while PdfText and PdfImages run external tools through
 * Poppler.
 */
#include "tests/support/printers.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace memoral::test {

namespace {

// The printer's job: the pages go to a PDF file, and the queue's verdict is the script's.
class ScriptedJob final : public PrintJob
{
public:
    ScriptedJob(const QPrinter& printer, const QString& file, JobOutcome outcome)
        : pages_(file)
        , outcome_(std::move(outcome))
    {
        // The PDF writer has a resolution and layout of its own; without these copies the pages
        // would ignore the orientation and margins set on the printer.
        pages_.setResolution(printer.resolution());
        pages_.setPageLayout(printer.pageLayout());
    }

    QPagedPaintDevice& Pages() override { return pages_; }
    QString Destination() const override { return QStringLiteral("Тестовый принтер"); }
    bool MakesCopies() const override { return false; }
    void Abort() override { aborted_ = true; }
    JobOutcome Finish() override
    {
        EXPECT_FALSE(aborted_) << "a job aborted and then finished";
        return outcome_;
    }

private:
    QPdfWriter pages_;
    JobOutcome outcome_;
    bool aborted_ = false;
};

} // namespace

ScriptedPrinters::ScriptedPrinters()
{
    SetPrinters(this);
}

ScriptedPrinters::~ScriptedPrinters()
{
    SetPrinters(nullptr);
    if (::testing::Test::HasFailure())
        return;
    EXPECT_TRUE(choices.empty()) << choices.size() << " print dialog answer(s) never used";
}

std::unique_ptr<QPrinter> ScriptedPrinters::DefaultPrinter()
{
    if (!installed)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(resolution);
    // The margins are in points, 1/72 inch, so the default 10 is about 3.5 mm.
    printer->setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, margins, QPageLayout::Point));
    return printer;
}

bool ScriptedPrinters::ChoosePrinter(QWidget*, QPrinter& printer, int pageCount, int currentPage)
{
    // Recorded before any return, so cancelled and unscripted dialogs are in asked too.
    asked.push_back({ pageCount, currentPage });
    if (choices.empty()) {
        ADD_FAILURE() << "unscripted print dialog";
        return false;
    }
    const PrintChoice choice = choices.front();
    choices.pop_front();
    if (!choice.accepted)
        return false;
    printer.setPrintRange(choice.range);
    // Only a page range uses from and to; 0, 0 clears the pages an earlier choice may have left on
    // the same printer.
    if (choice.range == QPrinter::PageRange)
        printer.setFromTo(choice.from, choice.to);
    else
        printer.setFromTo(0, 0);
    printer.setCopyCount(choice.copies);
    printer.setCollateCopies(choice.collate);
    printer.setPageOrientation(choice.orientation);
    printer.setOutputFileName(choice.file);
    printer.setResolution(resolution);
    return true;
}

std::unique_ptr<PrintJob> ScriptedPrinters::StartJob(QPrinter& printer)
{
    ++jobs;
    return std::make_unique<ScriptedJob>(
        printer, outputFile, JobOutcome { outcome, outcomeMessage });
}

int PdfPageCount(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Each page object of Qt's writer; the page tree is "/Type /Pages".
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search. One "/Type /Pages" and two "/Type /Page" give 2, because the pattern refuses a
    // letter after "Page".
    const QString pdf = QString::fromLatin1(file.readAll());
    int count = 0;
    for (auto match = page.globalMatch(pdf); match.hasNext(); match.next())
        ++count;
    return count;
}

bool PdfToTextInstalled()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        return true;
    if (qgetenv("CI") == "true")
        ADD_FAILURE() << "pdftotext or pdfimages is missing (poppler-utils)";
    return false;
}

namespace {

QString Poppler(const char* tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QString::fromLatin1(tool)), arguments);
    // The wait also returns false when the tool could not start or is still running after 60
    // seconds; like a non-zero exit code, that fails the test and gives an empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfText(const QString& fileName, const QStringList& options)
{
    // The closing "-" sends the text to standard output, where Poppler collects it.
    return Poppler("pdftotext", options + QStringList { fileName, QStringLiteral("-") });
}

QStringList PdfImages(const QString& fileName)
{
    QStringList lines = Poppler("pdfimages", { QStringLiteral("-list"), fileName })
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five lines of output give three images; two or fewer, as after a failed run, give an empty
    // list.
    return lines.size() > 2 ? lines.mid(2) : QStringList();
}

} // namespace memoral::test
