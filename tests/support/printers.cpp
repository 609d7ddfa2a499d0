/*
 * Replaces the program's printer source with one that a test controls, and reads back the PDF that
 * a print job leaves. The fields of ScriptedPrinters are read when a printer is asked for, so they
 * must be set before that. PdfPageCount looks at the raw file itself, while PdfText needs the
 * external tool whose presence PdfToTextInstalled checks.
 */
#include "tests/support/printers.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace memoral::test {

ScriptedPrinters::ScriptedPrinters()
{
    SetPrinters(this);
}

ScriptedPrinters::~ScriptedPrinters()
{
    SetPrinters(nullptr);
}

std::unique_ptr<QPrinter> ScriptedPrinters::DefaultPrinter()
{
    if (!installed)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(resolution);
    // The margins are in points, 1/72 inch: 10 points at 600 dots per inch are about 83 dots.
    printer->setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, margins, QPageLayout::Point));
    printer->setOutputFileName(outputFile);
    return printer;
}

int PdfPageCount(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Each page object of Qt's writer; the page tree is "/Type /Pages".
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding.
    const QString pdf = QString::fromLatin1(file.readAll());
    int count = 0;
    for (auto match = page.globalMatch(pdf); match.hasNext(); match.next())
        ++count;
    return count;
}

bool PdfToTextInstalled()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return true;
    // The failure is not fatal, so the caller still gets false and decides how to go on.
    if (qgetenv("CI") == "true")
        ADD_FAILURE() << "pdftotext is missing (poppler-utils)";
    return false;
}

QString PdfText(const QString& fileName, const QStringList& options)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QProcess process;
    // The final "-" makes the tool write the text to standard output instead of a file.
    process.start(tool, options + QStringList { fileName, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace memoral::test
