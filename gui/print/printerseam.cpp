/*
 * Hands out printers through one replaceable seam: an installed seam answers first, otherwise the
 * system's default printer does, and callers that get null fall back on the PDF printer built
 * here. currentSeam is only borrowed, so a seam must be uninstalled before it is destroyed.
 */
#include "gui/print/printerseam.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace memoral {

namespace {

class SystemPrinters final : public PrinterSeam
{
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

SystemPrinters systemPrinters;
PrinterSeam* currentSeam = nullptr;

} // namespace

PrinterSeam& Printers()
{
    return currentSeam ? *currentSeam : systemPrinters;
}

void SetPrinters(PrinterSeam* seam)
{
    currentSeam = seam;
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // HighResolution alone would give Qt's PDF output 1200 dpi.
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setOutputFileName(fileName);
    return printer;
}

} // namespace memoral
