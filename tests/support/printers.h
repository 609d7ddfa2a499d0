#pragma once

#include "gui/print/printerseam.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace memoral::test {

// What the user chooses in the print dialog.
struct PrintChoice
{
    // False: the dialog is cancelled.
    bool accepted = true;
    QPrinter::PrintRange range = QPrinter::AllPages;
    // For a range of pages.
    int from = 0;
    int to = 0;
    int copies = 1;
    bool collate = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Not empty: "Печать в файл PDF" to this file instead of the printer.
    QString file;
};

// What the print dialog was opened with.
struct AskedPrint
{
    int pageCount = 0;
    int currentPage = 0;
};

// Stands for the system's printers while it lives: by default none is installed; with
// `installed`, the default printer writes its jobs to a PDF file, so a test reads what was
// printed. The print dialog is answered from `choices`; a dialog the script does not
// answer fails the test, and so does a choice left unused.
class ScriptedPrinters final : public PrinterSeam
{
public:
    ScriptedPrinters();
    ~ScriptedPrinters() override;

    bool installed = false;
    // Where the default printer's jobs go.
    QString outputFile;
    // A low resolution keeps the tests quick; the layout is the same at any.
    int resolution = 150;
    QPageSize pageSize { QPageSize::A4 };
    QMarginsF margins { 10, 10, 10, 10 }; // points

    std::deque<PrintChoice> choices;
    std::vector<AskedPrint> asked;
    // What the printer's queue makes of a job; the printer's name in its message is
    // "Тестовый принтер".
    JobOutcome::Kind outcome = JobOutcome::Kind::Done;
    QString outcomeMessage = QStringLiteral("Задание №1 отправлено на принтер «Тестовый принтер».");
    int jobs = 0;

    std::unique_ptr<QPrinter> DefaultPrinter() override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer, int pageCount, int currentPage) override;
    std::unique_ptr<PrintJob> StartJob(QPrinter& printer) override;
};

// The number of pages of a PDF file Qt wrote; -1 when it cannot be read.
int PdfPageCount(const QString& fileName);

// Whether pdftotext and pdfimages (poppler-utils) are there; in CI their lack fails the
// test, elsewhere the caller skips.
bool PdfToTextInstalled();
// The text of a PDF file as pdftotext reads it.
QString PdfText(const QString& fileName, const QStringList& options = {});
// "pdfimages -list" of a PDF file: one line per image, after the two lines of heading.
QStringList PdfImages(const QString& fileName);

} // namespace memoral::test
