#pragma once

#include "gui/print/printerseam.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace memoral::test {

// Stands for the system's printers while it lives: by default none is installed; with
// `installed`, the default printer is a PDF file, so a test reads what was printed.
class ScriptedPrinters final : public PrinterSeam
{
public:
    ScriptedPrinters();
    ~ScriptedPrinters() override;

    bool installed = false;
    // Where the default printer's jobs go.
    QString outputFile;
    int resolution = 600;
    QPageSize pageSize { QPageSize::A4 };
    QMarginsF margins { 10, 10, 10, 10 }; // points

    std::unique_ptr<QPrinter> DefaultPrinter() override;
};

// The number of pages of a PDF file Qt wrote; -1 when it cannot be read.
int PdfPageCount(const QString& fileName);

// Whether pdftotext (poppler-utils) is there; in CI its lack fails the test, elsewhere the
// caller skips.
bool PdfToTextInstalled();
// The text of a PDF file as pdftotext reads it.
QString PdfText(const QString& fileName, const QStringList& options = {});

} // namespace memoral::test
