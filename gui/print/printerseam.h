#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace memoral {

// Every printer the program prints on comes through this seam, so that tests print to
// files of their own and never reach the system's printers or pop up a print dialog.
class PrinterSeam
{
public:
    virtual ~PrinterSeam() = default;

    // The system's default printer set up for a job at its high resolution; nullptr when
    // no printer is installed.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
};

// The seam in use; the system's printers unless a test installed its own.
PrinterSeam& Printers();
// nullptr restores the system's printers. The caller keeps ownership.
void SetPrinters(PrinterSeam* seam);

// A PDF file of A4 pages at 600 dpi: the pages when no printer is installed. An empty name
// gives the page only, for the layout.
std::unique_ptr<QPrinter> PdfPrinter(const QString& fileName);

} // namespace memoral
