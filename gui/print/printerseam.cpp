/*
 * Picks the printers the program prints on, an installed seam or else the one CUPS object made on
 * first use, and builds the A4 PDF printer used for layout when no printer exists.
 */
#include "gui/print/printerseam.h"

#include "gui/print/cupsprinters.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace memoral {

namespace {

// Not owned: whoever installs a seam must reset it before destroying it.
PrinterSeam* currentSeam = nullptr;

} // namespace

PrinterSeam& Printers()
{
    return currentSeam ? *currentSeam : SystemPrinters();
}

void SetPrinters(PrinterSeam* seam)
{
    currentSeam = seam;
}

PrinterSeam& SystemPrinters()
{
    static CupsPrinters printers;
    return printers;
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(MaxPrintDpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setOutputFileName(fileName);
    return printer;
}

} // namespace memoral
