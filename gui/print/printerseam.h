#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace memoral {

// The highest resolution a page is laid out at: a page image stays a few tens of MB.
constexpr int MaxPrintDpi = 600;

// What became of a print job, once its pages were painted.
struct JobOutcome
{
    enum class Kind
    {
        // The printer's queue took it, or the file is in place.
        Done,
        // The queue took it but holds it: a paused printer, a held job.
        Waiting,
        // Nothing was or will be printed: the queue refused the job, or the file could
        // not be written.
        Failed
    };
    Kind kind = Kind::Done;
    // What the user is told, in Russian.
    QString message;
};

// One job: its pages are painted on Pages(), each page after the first begun with
// newPage(). Abort() before the painter ends drops the job; Finish() after it says what
// became of it.
class PrintJob
{
public:
    virtual ~PrintJob() = default;

    virtual QPagedPaintDevice& Pages() = 0;
    // Where the pages go, for messages: the printer's name or the file's.
    virtual QString Destination() const = 0;
    // The device makes the copies it was set up for; otherwise each copy is painted.
    virtual bool MakesCopies() const = 0;
    virtual void Abort() = 0;
    virtual JobOutcome Finish() = 0;
};

// Every printer the program prints on comes through this seam, so that tests print to
// files of their own and never reach the system's printers or pop up a print dialog.
class PrinterSeam
{
public:
    virtual ~PrinterSeam() = default;

    // The system's default printer (or, none being the default, the first one installed)
    // set up for a job at its own resolution, at most MaxPrintDpi; nullptr when no printer
    // is installed.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
    // The print dialog for a document of pageCount pages that shows currentPage: any
    // installed printer or a PDF file, copies, the pages, the orientation. False when the
    // user cancels. The printer is left at the chosen printer's own resolution (a PDF file
    // at MaxPrintDpi).
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer, int pageCount, int currentPage)
        = 0;
    // A job on the printer `printer` is set up for (not a file).
    virtual std::unique_ptr<PrintJob> StartJob(QPrinter& printer) = 0;
};

// The seam in use; the system's printers unless a test installed its own.
PrinterSeam& Printers();
// nullptr restores the system's printers. The caller keeps ownership.
void SetPrinters(PrinterSeam* seam);
// The system's printers (CUPS) whatever seam is installed.
PrinterSeam& SystemPrinters();

// A PDF file of A4 pages at 600 dpi: the pages when no printer is installed. An empty name
// gives the page only, for the layout.
std::unique_ptr<QPrinter> PdfPrinter(const QString& fileName);

// A job that writes a PDF file of the printer's pages at its resolution through the
// program's atomic writer: the file is replaced only once the whole of it is written and
// synced. Throws Error at once when the file cannot be written (a folder, a device or a
// pipe at the name, no right to the folder).
std::unique_ptr<PrintJob> PdfFileJob(
    const QPrinter& setup, const QString& fileName, const QString& title);

} // namespace memoral
