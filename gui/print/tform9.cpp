/*
 * Lays a two-column list out as printed pages, previews one at a time and prints them. Showing the
 * window takes a printer, reads its paintable size and resolution, splits the rows into pages and
 * draws the first; the page buttons redraw and the zoom buttons only rescale. Printing goes
 * through a dialog or a PDF file name, then draws each page on the same page image the preview
 * uses, so the preview is redrawn afterwards. W, H and dpi_ are shared by layout, drawing and
 * zoom, so ReadPage has to run before any of them.
 */
#include "gui/print/tform9.h"

#include "core/system/error.h"
#include "gui/print/pagepainter.h"
#include "gui/print/printerseam.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/look.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace memoral {

namespace {

const QString PdfFilter = QStringLiteral("Документ PDF (*.pdf)");
const QString PdfSuffix = QStringLiteral("pdf");

// The preview's scales, the page's size on paper being 1.
constexpr double ZoomSteps[] = { 0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.25, 1.5, 2, 3, 4 };

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(place);
    return button;
}

// Plain text keeps a text that looks like markup from being rendered as such. The label takes the
// size of its text, as no layout manages it.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QPoint place)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->move(place);
    label->adjustSize();
    return label;
}

void SetText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

// A file name made of the list's name: what a file name cannot hold becomes "_".
QString FileNameOf(const QString& name)
{
    // Cut before trimming, so a space left at the cut goes too.
    QString file = name.left(100).trimmed();
    for (QChar& ch : file) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\')
            || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    // An empty name and the two folder names cannot serve as file names. "a/b" becomes "a_b.pdf",
    // while ".." becomes the fallback name with the suffix.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        file = QStringLiteral("Вопросы");
    return file + QStringLiteral(".pdf");
}

// The home folder stands in when the system names no documents folder or the named one does not
// exist.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

TForm9::TForm9()
    : QWidget(nullptr)
{
    SetUpWindow(*this, "TForm9", QStringLiteral("Печать"), QSize(1101, 446), false, Qt::white);
    setFont(DesignFont(QStringLiteral("Verdana"), 15));
}

TForm9::~TForm9() = default;

// Keeps pointers to the frame and the list, so both must outlive their use here. Either function
// may be empty: the name is then blank and Button1Click does nothing.
void TForm9::Attach(const QWidget& frameLike, const QAbstractItemModel& list,
    std::function<QString()> listName, std::function<void(const QString&)> log)
{
    frameLike_ = &frameLike;
    list_ = &list;
    listName_ = std::move(listName);
    log_ = std::move(log);
}

// Creates the controls once; ScrollBox1 doubles as the mark that they exist. N51Click and
// showEvent both call this, so whichever comes first does the work.
void TForm9::Build()
{
    if (ScrollBox1)
        return;
    // The page may be larger than the window: the preview scrolls, the buttons stay.
    ScrollBox1 = Named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setGeometry(232, 16, width() - 232, height() - 16);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it. ShowPreview replaces this first size.
    Img1 = Named(new QLabel, "Img1");
    Img1->setFixedSize(840, 1188);
    ScrollBox1->setWidget(Img1);

    Lbl1 = AddLabel(this, "Lbl1", QStringLiteral("Страниц: 0"), { 64, 80 });
    Lbl2 = AddLabel(this, "Lbl2", QStringLiteral("Текущая страница: 1"), { 24, 128 });
    Button4 = AddButton(this, "Button4", QStringLiteral("Печать"), { 16, 16, 153, 25 });
    Btn1 = AddButton(this, "Btn1", QStringLiteral("<"), { 16, 160, 75, 25 });
    Btn2 = AddButton(this, "Btn2", QStringLiteral(">"), { 120, 160, 75, 25 });
    Button1 = AddButton(this, "Button1", QStringLiteral("Button1"), { 16, 216, 75, 25 });
    FitButton
        = AddButton(this, "FitButton", QStringLiteral("По размеру страницы"), { 16, 248, 200, 25 });
    FitButton->setCheckable(true);
    FitButton->setChecked(true);
    ZoomOutButton = AddButton(this, "ZoomOutButton", QStringLiteral("−"), { 16, 280, 40, 25 });
    ZoomOutButton->setToolTip(QStringLiteral("Уменьшить"));
    ZoomInButton = AddButton(this, "ZoomInButton", QStringLiteral("+"), { 176, 280, 40, 25 });
    ZoomInButton->setToolTip(QStringLiteral("Увеличить"));
    ZoomLabel = AddLabel(this, "ZoomLabel", QStringLiteral("100 %"), { 64, 284 });
    ZoomLabel->setAlignment(Qt::AlignCenter);
    StopCheck = Named(
        new QCheckBox(QStringLiteral("Останавливаться после\nкаждой страницы"), this), "StopCheck");
    StopCheck->setGeometry(16, 312, 212, 44);
    JobLabel = AddLabel(this, "JobLabel", QString(), { 16, 358 });
    // Three lines of it fit above "Закрыть"; the whole text is its tip too.
    JobLabel->setFont(DesignFont(QStringLiteral("Verdana"), 12));
    JobLabel->setWordWrap(true);
    JobLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed box in place of the size AddLabel gave it, so a long message wraps instead of
    // running under the preview.
    JobLabel->setGeometry(16, 358, 212, 54);
    CloseButton = AddButton(this, "CloseButton", QStringLiteral("Закрыть"), { 16, 414, 153, 25 });

    // The handlers that draw or print run inside Guarded, because making a page image and printing
    // both report failure by throwing Error.
    connect(Btn1, &QPushButton::clicked, this, [this] { Guarded([this] { Btn1Click(); }); });
    connect(Btn2, &QPushButton::clicked, this, [this] { Guarded([this] { Btn2Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(
        FitButton, &QPushButton::clicked, this, [this] { Guarded([this] { FitButtonClick(); }); });
    connect(
        ZoomInButton, &QPushButton::clicked, this, [this] { Guarded([this] { ZoomInClick(); }); });
    connect(ZoomOutButton, &QPushButton::clicked, this,
        [this] { Guarded([this] { ZoomOutClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
}

PrintRows TForm9::ListRows() const
{
    return list_ ? RowsOf(*list_) : PrintRows {};
}

QString TForm9::ListName() const
{
    return listName_ ? listName_() : QString();
}

// Copies the display texts of columns 0 and 1 out of the model, so a job can go on with these rows
// whatever happens to the list later.
PrintRows TForm9::RowsOf(const QAbstractItemModel& list)
{
    PrintRows rows;
    const int count = list.rowCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        rows.push_back({ list.index(r, 0).data(Qt::DisplayRole).toString(),
            list.index(r, 1).data(Qt::DisplayRole).toString() });
    }
    return rows;
}

void TForm9::N51Click()
{
    Build();
    ClearPageBitmap();
    // With its frame, also at the first showing, before the window manager has framed it.
    CentreOnScreen(*this, frameLike_ ? *frameLike_ : *this);
    // Chosen again while the window is open, it lays out the list as it is now too.
    if (isVisible())
        Guarded([this] { FormShow(); });
    else
        show();
    raise();
    activateWindow();
}

// A spontaneous show comes from the window system, such as restoring a minimised window. It must
// not lay the list out again, or the user would be thrown back to page 1.
void TForm9::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Build();
        Guarded([this] { FormShow(); });
    }
}

// Can come before Build, when there is nothing to place. Only a fitted preview depends on the
// window's size; at a fixed zoom the scroll area alone changes.
void TForm9::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!ScrollBox1)
        return;
    ScrollBox1->setGeometry(232, 16, std::max(0, width() - 232), std::max(0, height() - 16));
    if (fit_ && !PageBitmap.isNull())
        ShowPreview();
}

// The order matters: PaginateList measures with the printer MakePrinter chose, and ShowPage needs
// the page starts it leaves. An outcome shown for an earlier job is cleared, as it no longer
// belongs to what is on screen.
void TForm9::FormShow()
{
    MakePrinter();
    PaginateList();
    SetText(Lbl1, QStringLiteral("Страниц: ") + QString::number(PageCount));
    JobLabel->clear();
    JobLabel->setToolTip(QString());
    CurrentPage = 1;
    ShowPage(1);
}

// Clamped, so at the first page this redraws page 1; Btn2Click does the same at the last page.
void TForm9::Btn1Click()
{
    CurrentPage = std::max(1, CurrentPage - 1);
    ShowPage(CurrentPage);
}

void TForm9::Btn2Click()
{
    CurrentPage = std::min(PageCount, CurrentPage + 1);
    ShowPage(CurrentPage);
}

// page counts from 1 and must lie within PageCount, since it indexes PageStarts directly.
// CurrentPage is left to the caller. Clearing matters when the image is reused; if DrawPage has to
// make one of another size, that one starts white.
void TForm9::ShowPage(int page)
{
    ClearPageBitmap();
    ReadPage(*printer_);
    DrawPage(
        ListRows(), PageStarts[static_cast<std::size_t>(page - 1)], page, PageCount, ListName());
    ShowPreview();
    SetText(Lbl2, QStringLiteral("Текущая страница: ") + QString::number(page));
}

void TForm9::Button1Click()
{
    if (!log_)
        return;
    log_(QStringLiteral("область печати:"));
    log_(QStringLiteral("w > %1; h > %2").arg(W).arg(H));
}

// The scale relative to paper size. When fitted it is worked back from the preview's width: 303
// pixels for a page 4960 wide at 600 dpi, on a 96 dpi screen, is 303 / 4960 * 600 / 96, about
// 0.38.
double TForm9::Zoom() const
{
    if (!fit_ || W <= 0)
        return zoom_;
    return double(PreviewSize().width()) / W * dpi_ / logicalDpiX();
}

// The preview's size in screen pixels, at least 1 by 1 so that scaling always has a target.
QSize TForm9::PreviewSize() const
{
    const QSize page(std::max(1, W), std::max(1, H));
    if (fit_) {
        // The maximum viewport size leaves scroll bars out of account, so a bar now visible does
        // not shrink the fit. In a room of 869 by 430, a page of 4960 by 7016 becomes 303 by 430.
        const QSize room = ScrollBox1 ? ScrollBox1->maximumViewportSize() : size();
        return page.scaled(room.expandedTo({ 1, 1 }), Qt::KeepAspectRatio).expandedTo({ 1, 1 });
    }
    // At zoom 1 on a 96 dpi screen a 600 dpi page is scaled by 0.16, so 4960 pixels become 794.
    const double scale = zoom_ * logicalDpiX() / dpi_;
    return QSize(std::max(1, static_cast<int>(std::lround(page.width() * scale))),
        std::max(1, static_cast<int>(std::lround(page.height() * scale))));
}

// Rescales the page image already drawn, without a new layout. Zooming therefore costs no redraw,
// and Print can use it to show the page it has just made.
void TForm9::ShowPreview()
{
    if (PageBitmap.isNull())
        return;
    const QSize size = PreviewSize();
    Img1->setFixedSize(size);
    Img1->setPixmap(QPixmap::fromImage(PagePreview(PageBitmap, size)));
    const double zoom = Zoom();
    SetText(ZoomLabel, QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
    // Centres the label in the 120 pixels between the two zoom buttons: a label 50 wide lands at
    // 56 + 35 = 91.
    ZoomLabel->move(16 + 40 + (160 - 40 - ZoomLabel->width()) / 2, 284);
    // The margin of 0.001 absorbs rounding in a fitted scale, so a button goes off when the scale
    // is practically at the end of the steps.
    ZoomInButton->setEnabled(zoom < std::cend(ZoomSteps)[-1] - 0.001);
    ZoomOutButton->setEnabled(zoom > ZoomSteps[0] + 0.001);
}

// Leaves fit mode. Unchecking the button in code emits no clicked signal, so FitButtonClick does
// not run and undo it.
void TForm9::SetZoom(double zoom)
{
    fit_ = false;
    FitButton->setChecked(false);
    zoom_ = zoom;
    ShowPreview();
}

void TForm9::FitButtonClick()
{
    fit_ = true;
    // A click on a checked button unchecks it; this keeps it down, since fit mode ends only by
    // choosing a zoom.
    FitButton->setChecked(true);
    ShowPreview();
}

// Goes to the first step above the present scale, which in fit mode may lie between steps: from
// 0.38 to 0.5. Past the last step it stays at 4.
void TForm9::ZoomInClick()
{
    const double now = Zoom();
    const auto next = std::find_if(std::begin(ZoomSteps), std::end(ZoomSteps),
        [now](double step) { return step > now + 0.001; });
    SetZoom(next == std::end(ZoomSteps) ? std::cend(ZoomSteps)[-1] : *next);
}

void TForm9::ZoomOutClick()
{
    const double now = Zoom();
    // The steps rise, so the last one still below the present scale wins: from 0.38 that is 0.33.
    // With none below, the smallest step is kept.
    double next = ZoomSteps[0];
    for (double step : ZoomSteps) {
        if (step < now - 0.001)
            next = step;
    }
    SetZoom(next);
}

// Without an installed printer a nameless PDF printer supplies the page for layout, so the preview
// still works. noPrinter_ then makes Button4Click ask for a file name.
void TForm9::MakePrinter()
{
    printer_ = Printers().DefaultPrinter();
    noPrinter_ = !printer_;
    if (noPrinter_)
        printer_ = PdfPrinter(QString());
}

// Takes the paintable area, without margins, in pixels at the printer's resolution. The result
// says whether anything differs from the last reading, which tells Button4Click to paginate again.
bool TForm9::ReadPage(const QPrinter& printer)
{
    const int dpi = printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(dpi);
    const bool changed = dpi != dpi_ || page.width() != W || page.height() != H;
    dpi_ = dpi;
    W = page.width();
    H = page.height();
    return changed;
}

// Kept until the resolution changes, because the font's drawn characters are worth reusing. The
// reference is good only until a call after dpi_ has changed, which replaces the object.
const PageFont& TForm9::PageTextFont()
{
    if (!font_ || font_->Dpi() != dpi_)
        font_ = std::make_unique<PageFont>(dpi_);
    return *font_;
}

PrintArea TForm9::Table()
{
    return TableArea({ W, H, CellPadAt(dpi_) }, PageTextFont().Measure());
}

// One image serves page after page while the size holds. A reused image keeps its old drawing, so
// callers clear it first.
void TForm9::ResizePageBitmap()
{
    if (PageBitmap.width() != W || PageBitmap.height() != H)
        PageBitmap = NewPageImage({ W, H });
}

void TForm9::ClearPageBitmap()
{
    FillWhite(PageBitmap, PageBitmap.rect());
}

void TForm9::PaginateList()
{
    // One page from the start of the list stands until the layout is done, so an exception below
    // leaves PageStarts and PageCount in agreement.
    PageStarts = { { 0, 0 } };
    PageCount = 1;
    ReadPage(*printer_);
    PageStarts = memoral::PaginateList(ListRows(), Table(), PageTextFont().Measure());
    PageCount = static_cast<int>(PageStarts.size());
}

// Draws one page, footer included, on PageBitmap and returns the drawing, from which Print makes
// the text layer. It uses the W, H and dpi_ last read, and start must come from a pagination of
// these same rows.
PageDrawing TForm9::DrawPage(
    const PrintRows& rows, PageStart start, int number, int count, const QString& name)
{
    ResizePageBitmap();
    const PageFont& font = PageTextFont();
    PageDrawing page = RenderPage(rows, Table(), font.Measure(), start);
    AddFooter(page, font.Measure(), { W, H, CellPadAt(dpi_) }, name, number, count);
    PaintPage(PageBitmap, page, rows, font);
    return page;
}

// Returns an empty name when the user cancels. Refusing to replace a file asks again with that
// name proposed, so it can be edited rather than retyped.
QString TForm9::AskPdfFile(const QString& name)
{
    QString proposed = QDir(DocumentsFolder()).filePath(FileNameOf(name));
    for (;;) {
        const QString file = Dialogs().SaveFileNameFrom(this, PdfFilter, PdfSuffix, proposed);
        // A name that is no regular file is refused by the writer, without a question.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return file;
        const QMessageBox::StandardButton answer
            = Dialogs().MessageBox(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                                       .arg(QDir::toNativeSeparators(file)),
                QCoreApplication::applicationName(), QMessageBox::Question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return file;
        proposed = file;
    }
}

void TForm9::Button4Click()
{
    // The rows of the whole job are taken once: a quiz answered while a page's message is up
    // cannot change the rows between pages.
    const PrintRows rows = ListRows();
    const QString name = ListName();
    const QString title = name.isEmpty() ? QCoreApplication::applicationName() : name;
    std::unique_ptr<PrintJob> job;
    if (noPrinter_) {
        // No printer is installed: the pages can still be kept as a PDF file.
        const QString file = AskPdfFile(name);
        if (file.isEmpty())
            return;
        job = PdfFileJob(*printer_, file, title);
    } else {
        printer_->setDocName(title);
        if (!Printers().ChoosePrinter(this, *printer_, PageCount, CurrentPage))
            return;
        // Another printer, paper or orientation: the preview shows the pages it makes.
        if (ReadPage(*printer_)) {
            // New paper can change the number of pages: on page 5 of 5, a layout that now takes 3
            // pages moves the preview to page 3.
            PaginateList();
            SetText(Lbl1, QStringLiteral("Страниц: ") + QString::number(PageCount));
            CurrentPage = std::min(CurrentPage, PageCount);
            ShowPage(CurrentPage);
        }
        // A file chosen in the dialog goes through PdfFileJob, not Qt's own file output, so an
        // existing file is replaced only once the new one is complete.
        job = printer_->outputFileName().isEmpty()
            ? Printers().StartJob(*printer_)
            : PdfFileJob(*printer_, printer_->outputFileName(), title);
    }
    Print(*job, rows, name);
}

// The page numbers to paint, in order, with repeats for copies the device does not make itself.
// The result can be empty, for instance when the chosen range lies beyond the last page.
std::vector<int> TForm9::JobPages(const QPrinter& printer, int count, bool makesCopies) const
{
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        if (CurrentPage <= count)
            pages.push_back(CurrentPage);
        break;
    case QPrinter::PageRange: {
        const QPageRanges ranges = printer.pageRanges();
        // Walking the real pages drops numbers past the end: a range of 2 to 9 in a job of 3 pages
        // gives 2 and 3.
        for (int page = 1; page <= count; ++page) {
            if (ranges.isEmpty() ? page >= printer.fromPage() && page <= printer.toPage()
                                 : ranges.contains(page))
                pages.push_back(page);
        }
        break;
    }
    default:
        for (int page = 1; page <= count; ++page)
            pages.push_back(page);
        break;
    }
    // Reversed before copying, so each collated copy runs backwards. Three pages in two copies
    // give 3, 2, 1, 3, 2, 1 collated and 3, 3, 2, 2, 1, 1 otherwise.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    const int copies = makesCopies ? 1 : std::max(1, printer.copyCount());
    if (copies == 1)
        return pages;
    std::vector<int> copied;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            copied.insert(copied.end(), pages.begin(), pages.end());
    } else {
        for (int page : pages)
            copied.insert(copied.end(), static_cast<std::size_t>(copies), page);
    }
    return copied;
}

// Paints the chosen pages on the job, finishes it and reports the outcome. Failures leave as
// Error, and the preview is restored both when painting throws and when it completes.
void TForm9::Print(PrintJob& job, const PrintRows& rows, const QString& name)
{
    // Paginated anew from the job's own rows, since PageStarts belongs to the list as it was when
    // last laid out and these rows may differ.
    const PrintArea table = Table();
    const std::vector<PageStart> starts
        = memoral::PaginateList(rows, table, PageTextFont().Measure());
    const int count = static_cast<int>(starts.size());
    const std::vector<int> pages = JobPages(*printer_, count, job.MakesCopies());
    if (pages.empty()) {
        job.Abort();
        throw Error(QStringLiteral("В выбранных страницах ничего нет: всего страниц %1.")
                        .arg(count)
                        .toStdString());
    }
    // A page that cannot be made stops the job before it begins.
    ResizePageBitmap();
    QPainter painter;
    if (!painter.begin(&job.Pages())) {
        job.Abort();
        throw Error(
            QStringLiteral("Не удалось начать печать: «%1».").arg(job.Destination()).toStdString());
    }
    // Read once, so ticking the box while a page's message is up does not affect this job.
    const bool stop = StopCheck->isChecked();
    try {
        bool first = true;
        for (const int number : pages) {
            // The painter begins on the first page, so newPage is called only between pages;
            // calling it for the first would print a blank sheet.
            if (!first && !job.Pages().newPage())
                throw Error(QStringLiteral("Не удалось начать новую страницу печати: «%1».")
                                .arg(job.Destination())
                                .toStdString());
            first = false;
            ClearPageBitmap();
            const PageDrawing page
                = DrawPage(rows, starts[static_cast<std::size_t>(number - 1)], number, count, name);
            // The text goes first because the opaque page image then covers it: readers see the
            // image, programs find the text.
            PaintTextLayer(painter, { W, H }, page, rows, PageTextFont());
            painter.drawImage(QPoint(0, 0), PrinterImage(PageBitmap));
            if (stop) {
                // The page printed is the page shown.
                ShowPreview();
                SetText(Lbl2, QStringLiteral("Текущая страница: ") + QString::number(number));
                Dialogs().MessageBox(QStringLiteral("сдед. страница"),
                    QCoreApplication::applicationName(), QMessageBox::NoIcon, QMessageBox::Ok,
                    QMessageBox::Ok);
            }
        }
    } catch (...) {
        // Abort has to come before the painter ends, as ending it completes the output. The error
        // is passed on once the preview is back on the user's page.
        job.Abort();
        painter.end();
        ShowPage(CurrentPage);
        throw;
    }
    // Ending the painter writes out the rest of the document, so Finish must follow it; a PDF file
    // committed earlier would be incomplete.
    painter.end();
    const JobOutcome outcome = job.Finish();
    // The preview and its label show again the page they showed before the job.
    ShowPage(CurrentPage);
    const auto tell = [this](const QString& text) {
        // Set directly and not through SetText, which would resize the label and lose its fixed
        // box. The tip holds what the box cuts off.
        JobLabel->setText(text);
        JobLabel->setToolTip(text);
    };
    switch (outcome.kind) {
    case JobOutcome::Kind::Done:
        // Counts painted pages, so copies painted here are included: 3 pages in 2 such copies read
        // as 6.
        tell(outcome.message + QStringLiteral(" Страниц: %1.").arg(pages.size()));
        break;
    case JobOutcome::Kind::Waiting:
        tell(outcome.message);
        Dialogs().MessageBox(outcome.message, QCoreApplication::applicationName(),
            QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        break;
    case JobOutcome::Kind::Failed:
        // The label only notes the failure; the reason travels in the error.
        tell(QStringLiteral("Задание не выполнено."));
        throw Error(outcome.message.toStdString());
    }
}

} // namespace memoral
