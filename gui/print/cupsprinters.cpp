/*
 * Connects printing to CUPS: picks and sets up a QPrinter, lets the user change it in Qt's dialog,
 * and reports what became of the job. StartJob refuses a closed queue and otherwise returns a
 * CupsJob, which notes the newest job id before anything is sent. After the pages are painted and
 * the painter has ended, Finish reads the last CUPS error, looks for a job with a higher id and
 * turns its state into an outcome. PrintDialogGuard works only while the dialog is up.
 * Destinations, their details and job lists from libcups are owned here and freed by the function
 * that asked for them.
 */
#include "gui/print/cupsprinters.h"

#include "core/system/error.h"
#include "core/system/fileerror.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

#include <cups/cups.h>

namespace memoral {

namespace {

// The resolution a queue that tells none is laid out at.
constexpr int UnknownResolution = 300;

// A queue's name for libcups: a printer name may carry "/instance".
QByteArray QueueName(const QString& printerName)
{
    // "office/draft" gives "office" here and "draft" from InstanceName; without a slash the
    // instance is empty.
    return printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

QByteArray InstanceName(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
}

// The caller owns the result and frees it with cupsFreeDests(1, dest). Null means that no such
// queue was found.
cups_dest_t* NamedDest(const QString& printerName)
{
    // Held in a variable because the call below takes a bare pointer into its bytes.
    const QByteArray instance = InstanceName(printerName);
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, QueueName(printerName).constData(),
        instance.isEmpty() ? nullptr : instance.constData());
}

int Dpi(ipp_attribute_t* attribute, int index)
{
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    const int x = ippGetResolution(attribute, index, &y, &units);
    // Values per centimetre become dots per inch, rounded by the added 50: 118 gives (29972 + 50)
    // / 100 = 300. Only the horizontal value is used.
    return units == IPP_RES_PER_CM ? (x * 254 + 50) / 100 : x;
}

// The highest job id of this user's jobs on the queue; 0 when there is none.
int NewestJob(const QByteArray& queue)
{
    cups_job_t* jobs = nullptr;
    // Finished jobs are asked for too, since a short job may be done before anyone looks. When the
    // call fails the count is not positive, the loop is skipped and the result is 0.
    const int count = cupsGetJobs(&jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

// The reason a queue gave for refusing a job, in words.
QString RefusalReason(ipp_status_t status, const QString& text)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("принтер не принимает задания (очередь закрыта)");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("такого принтера нет");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("нет права печатать на этом принтере");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("служба печати недоступна");
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("в очереди принтера слишком много заданий");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("принтер не умеет печатать документы PDF");
    default:
        break;
    }
    return QStringLiteral("служба печати ответила «%1»").arg(text);
}

// Where the job went, for Qt's print engine on CUPS: the engine sends the whole job in
// the painter's end() and keeps the result to itself, so the queue is asked.
class CupsJob final : public PrintJob
{
public:
    // Must be built before the painter starts on the printer, or the new job would already be
    // counted in before_. The members are initialised in the order of their declaration, and each
    // of the last two needs the one before it.
    explicit CupsJob(QPrinter& printer)
        : printer_(printer)
        , name_(printer.printerName())
        , queue_(QueueName(name_))
        , before_(NewestJob(queue_))
    {
    }

    QPagedPaintDevice& Pages() override { return printer_; }
    QString Destination() const override { return name_; }
    bool MakesCopies() const override { return printer_.supportsMultipleCopies(); }
    void Abort() override { printer_.abort(); }

    JobOutcome Finish() override
    {
        // What the engine's submission left; the job list asked before it succeeded, so
        // anything else here is the submission's.
        const ipp_status_t status = cupsLastError();
        const QString text = QString::fromUtf8(cupsLastErrorString());
        // Statuses up to this one are the successful ones; the printer's own error state counts as
        // a failure even when CUPS reports none.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE || printer_.printerState() == QPrinter::Error) {
            return { JobOutcome::Kind::Failed,
                QStringLiteral("Принтер «%1» не принял задание: %2. Ничего не напечатано.")
                    .arg(name_, RefusalReason(status, text)) };
        }
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs(&jobs, queue_.constData(), 1, CUPS_WHICHJOBS_ALL);
        const cups_job_t* job = nullptr;
        for (int i = 0; i < count; ++i) {
            // Only ids above the noted one can be this job, and the highest wins: with 41 noted
            // and 40, 42 and 43 listed, 43 is taken.
            if (jobs[i].id > before_ && (!job || jobs[i].id > job->id))
                job = &jobs[i];
        }
        // Judged before the list is freed, because job points into it.
        JobOutcome outcome = Judge(job);
        cupsFreeJobs(count, jobs);
        return outcome;
    }

private:
    JobOutcome Judge(const cups_job_t* job) const
    {
        if (!job) {
            return { JobOutcome::Kind::Failed,
                QStringLiteral("Задание не появилось в очереди принтера «%1»: служба печати "
                               "его не получила. Ничего не напечатано.")
                    .arg(name_) };
        }
        const int id = job->id;
        switch (job->state) {
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
            return { JobOutcome::Kind::Failed,
                QStringLiteral("Задание №%1 на принтере «%2» прервано службой печати.")
                    .arg(id)
                    .arg(name_) };
        case IPP_JSTATE_HELD:
            return { JobOutcome::Kind::Waiting,
                QStringLiteral("Задание №%1 задержано в очереди принтера «%2»: оно будет "
                               "напечатано, когда его отпустят.")
                    .arg(id)
                    .arg(name_) };
        case IPP_JSTATE_STOPPED:
            return Paused(id);
        // Pending, processing and completed jobs go on to the check of the queue below.
        default:
            break;
        }
        // A job already completed is done even if the printer was stopped afterwards; one still on
        // its way would wait in a stopped queue.
        if (job->state != IPP_JSTATE_COMPLETED && QueuePaused())
            return Paused(id);
        return { JobOutcome::Kind::Done,
            QStringLiteral("Задание №%1 отправлено на принтер «%2».").arg(id).arg(name_) };
    }

    JobOutcome Paused(int id) const
    {
        return { JobOutcome::Kind::Waiting,
            QStringLiteral("Принтер «%1» приостановлен: задание №%2 ждёт в очереди и будет "
                           "напечатано, когда принтер снова включат.")
                .arg(name_)
                .arg(id) };
    }

    bool QueuePaused() const
    {
        cups_dest_t* dest = NamedDest(name_);
        if (!dest)
            return false;
        const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        // The option is a number in text form, owned by dest, so it is compared before dest is
        // freed. A missing state, like a missing queue, counts as not paused.
        const bool paused = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
        cupsFreeDests(1, dest);
        return paused;
    }

    // Not owned: the printer must outlive the job.
    QPrinter& printer_;
    const QString name_;
    const QByteArray queue_;
    const int before_;
};

// What the program changes in Qt's print dialog while it shows: the file entry's caption,
// and no "Печать" while the file named is a device, a pipe or a folder (Qt's own check
// opens the name to write, and on a pipe that waits for ever).
class PrintDialogGuard final : public QObject
{
public:
    // The dialog becomes the parent and deletes the guard along with itself.
    explicit PrintDialogGuard(QPrintDialog& dialog)
        : QObject(&dialog)
        , dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Set up on the first showing only, so that the signals are not connected twice.
        if (watched == &dialog_ && event->type() == QEvent::Show && !set_) {
            set_ = true;
            SetUp();
        }
        // Nothing is swallowed: the dialog still handles its events itself.
        return false;
    }

private:
    void SetUp()
    {
        // These are the object names inside Qt's own dialog. If one is not found the pointer stays
        // null and the checks are not connected.
        printers_ = dialog_.findChild<QComboBox*>(QStringLiteral("printers"));
        file_ = dialog_.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (auto* buttons = dialog_.findChild<QDialogButtonBox*>())
            print_ = buttons->button(QDialogButtonBox::Ok);
        // Renamed only if the last entry really bears Qt's caption for printing to a file.
        if (printers_ && printers_->count() > 0
            && printers_->itemText(printers_->count() - 1)
                == QPrintDialog::tr("Print to File (PDF)"))
            printers_->setItemText(printers_->count() - 1, QStringLiteral("Печать в файл PDF"));
        if (!printers_ || !file_ || !print_)
            return;
        connect(file_, &QLineEdit::textChanged, this, [this] { Check(); });
        connect(printers_, &QComboBox::currentIndexChanged, this, [this] { Check(); });
        // Run once by hand, as the file name may already be unfit before anything changes.
        Check();
    }

    void Check()
    {
        const bool toFile = printers_->currentIndex() == printers_->count() - 1;
        // The name matters only while the last entry, the file, is chosen; going back to a real
        // printer enables the button again.
        const QString reason = toFile ? NotAFileReason(file_->text()) : QString();
        print_->setEnabled(reason.isEmpty());
        print_->setToolTip(reason.isEmpty()
                ? QString()
                : QStringLiteral("В «%1» нельзя печатать: %2.").arg(file_->text(), reason));
    }

    QPrintDialog& dialog_;
    QComboBox* printers_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* print_ = nullptr;
    bool set_ = false;
};

} // namespace

int QueueResolution(const QString& printerName)
{
    cups_dest_t* dest = NamedDest(printerName);
    if (!dest)
        return UnknownResolution;
    int dpi = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        ipp_attribute_t* value
            = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
        // The tag is checked because a queue may answer with another type of value, which is not a
        // resolution to read.
        if (value && ippGetValueTag(value) == IPP_TAG_RESOLUTION)
            dpi = Dpi(value, 0);
        ipp_attribute_t* supported
            = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
        // Only without a usable default is the supported list searched. Values over the limit are
        // passed over, not lowered, so the choice stays one the queue offers.
        if (dpi <= 0 && supported && ippGetValueTag(supported) == IPP_TAG_RESOLUTION) {
            for (int i = 0; i < ippGetCount(supported); ++i) {
                const int one = Dpi(supported, i);
                if (one <= MaxPrintDpi)
                    dpi = std::max(dpi, one);
            }
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    // A default of 60 is raised to 72, one over the limit is lowered to it, and 0, meaning nothing
    // found, gives 300.
    return dpi > 0 ? std::clamp(dpi, 72, MaxPrintDpi) : UnknownResolution;
}

std::unique_ptr<QPrinter> CupsPrinters::DefaultPrinter()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
        // Null tells the caller that no printer is installed; otherwise the first one stands in
        // for a missing default.
        if (installed.isEmpty())
            return nullptr;
        info = installed.front();
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Replaces the resolution chosen by the HighResolution mode with the queue's own.
    printer->setResolution(QueueResolution(printer->printerName()));
    return printer;
}

// Qt's dialog has no current page to show: it only offers to print the current one.
bool CupsPrinters::ChoosePrinter(QWidget* parent, QPrinter& printer, int pageCount, int)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize);
    // Keeps the range valid for an empty document, where it becomes 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // Made before exec(), because it acts on the dialog's first Show event.
    new PrintDialogGuard(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Set after the dialog, since the user may have switched printers there. A file has no queue
    // to ask and gets the highest resolution.
    printer.setResolution(
        printer.outputFileName().isEmpty() ? QueueResolution(printer.printerName()) : MaxPrintDpi);
    return true;
}

std::unique_ptr<PrintJob> CupsPrinters::StartJob(QPrinter& printer)
{
    // A queue closed to jobs is told before the pages are made; what it says after the
    // job is checked all the same.
    if (cups_dest_t* dest = NamedDest(printer.printerName())) {
        const char* accepting
            = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        // Only a plain "false" closes the queue; a missing option or an unknown queue lets the job
        // go ahead, and Finish then reports the result. The comparison comes before the free, as
        // the text belongs to dest.
        const bool closed = accepting && qstrcmp(accepting, "false") == 0;
        cupsFreeDests(1, dest);
        if (closed) {
            // The reason text can be empty because this status has fixed wording and does not use
            // it.
            throw Error(QStringLiteral("Принтер «%1» не принял задание: %2. Ничего не напечатано.")
                            .arg(printer.printerName(),
                                RefusalReason(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, QString()))
                            .toStdString());
        }
    }
    return std::make_unique<CupsJob>(printer);
}

} // namespace memoral
