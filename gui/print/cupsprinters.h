#pragma once

#include "gui/print/printerseam.h"

namespace memoral {

// The system's printers, through CUPS: Qt's print dialog and print engine, and libcups for
// what Qt does not tell (a queue's resolution, whether it took the job).
class CupsPrinters final : public PrinterSeam
{
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer, int pageCount, int currentPage) override;
    std::unique_ptr<PrintJob> StartJob(QPrinter& printer) override;
};

// The resolution a CUPS queue prints at by default (its "printer-resolution-default", else
// the highest it supports up to MaxPrintDpi), within 72 and MaxPrintDpi; 300 when the
// queue tells none.
int QueueResolution(const QString& printerName);

} // namespace memoral
