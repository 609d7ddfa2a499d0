#include "gui/print/printerseam.h"

#include "core/system/atomicfile.h"
#include "core/system/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>

namespace memoral {

namespace {

// The PDF writer's output, handed on to the atomic writer as it comes.
class AtomicFileDevice final : public QIODevice
{
public:
    explicit AtomicFileDevice(const QString& path)
        : file_(path)
    {
    }

    bool Ok() const { return file_.Ok(); }
    // Empty when the file is in place; else why it is not, as the writer says it.
    QString Commit()
    {
        QString error;
        return file_.Commit(&error) ? QString() : error;
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return file_.Write(QByteArrayView(data, size)) ? size : -1;
    }

private:
    AtomicFileWriter file_;
};

class PdfFile final : public PrintJob
{
public:
    PdfFile(const QPrinter& setup, const QString& fileName, const QString& title)
        : name_(fileName)
        , device_(fileName)
        , pages_(&device_)
    {
        // A name that can never take the file is refused before any page is made.
        if (!device_.Ok())
            throw Error(device_.Commit().toStdString());
        device_.open(QIODevice::WriteOnly);
        pages_.setResolution(setup.resolution());
        pages_.setPageLayout(setup.pageLayout());
        pages_.setTitle(title);
        pages_.setCreator(QCoreApplication::applicationName());
    }

    QPagedPaintDevice& Pages() override { return pages_; }
    QString Destination() const override { return QDir::toNativeSeparators(name_); }
    bool MakesCopies() const override { return false; }
    void Abort() override { aborted_ = true; }

    JobOutcome Finish() override
    {
        // Without a commit the temporary goes with the writer, and the old file stays.
        if (aborted_)
            return { JobOutcome::Kind::Failed, QString() };
        const QString error = device_.Commit();
        if (!error.isEmpty())
            return { JobOutcome::Kind::Failed, error };
        return { JobOutcome::Kind::Done,
            QStringLiteral("Сохранено в файл «%1».").arg(Destination()) };
    }

private:
    const QString name_;
    AtomicFileDevice device_;
    QPdfWriter pages_;
    bool aborted_ = false;
};

} // namespace

std::unique_ptr<PrintJob> PdfFileJob(
    const QPrinter& setup, const QString& fileName, const QString& title)
{
    return std::make_unique<PdfFile>(setup, fileName, title);
}

} // namespace memoral
