#include "gui/print/tform9.h"

#include "core/system/error.h"
#include "gui/print/pagepainter.h"
#include "gui/print/printerseam.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/look.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

namespace memoral {

namespace {

const QString PdfFilter = QStringLiteral("Документ PDF (*.pdf)");
const QString PdfSuffix = QStringLiteral("pdf");

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(place);
    return button;
}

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

// Where the job goes, for its error messages.
QString Destination(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

} // namespace

TForm9::TForm9()
    : QWidget(nullptr)
{
    SetUpWindow(*this, "TForm9", QStringLiteral("Печать"), QSize(1101, 446), false, Qt::white);
    setFont(DesignFont(QStringLiteral("Verdana"), 15));

    // The page is taller than the window: the preview scrolls, the buttons stay.
    ScrollBox1 = Named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->setGeometry(232, 16, width() - 232, height() - 16);
    Img1 = Named(new QLabel, "Img1");
    Img1->setFixedSize(840, 1188);
    ScrollBox1->setWidget(Img1);

    Lbl1 = AddLabel(this, "Lbl1", QStringLiteral("Страниц: 0"), { 64, 80 });
    Lbl2 = AddLabel(this, "Lbl2", QStringLiteral("Текущая страница: 1"), { 24, 128 });
    Button4 = AddButton(this, "Button4", QStringLiteral("Печать"), { 16, 16, 153, 25 });
    Btn1 = AddButton(this, "Btn1", QStringLiteral("<"), { 16, 160, 75, 25 });
    Btn2 = AddButton(this, "Btn2", QStringLiteral(">"), { 120, 160, 75, 25 });
    Button1 = AddButton(this, "Button1", QStringLiteral("Button1"), { 16, 216, 75, 25 });
    connect(Btn1, &QPushButton::clicked, this, [this] { Guarded([this] { Btn1Click(); }); });
    connect(Btn2, &QPushButton::clicked, this, [this] { Guarded([this] { Btn2Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // FormCreate.
    PageBitmap = NewPageImage({ 840, 1188 });
    Img1->setPixmap(QPixmap::fromImage(PagePreview(PageBitmap, Img1->size())));
}

TForm9::~TForm9() = default;

void TForm9::Attach(const QWidget& frameLike, const QAbstractItemModel& list,
    std::function<void(const QString&)> log)
{
    frameLike_ = &frameLike;
    list_ = &list;
    log_ = std::move(log);
}

PrintRows TForm9::ListRows() const
{
    return list_ ? RowsOf(*list_) : PrintRows {};
}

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

void TForm9::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm9::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScrollBox1->setGeometry(232, 16, std::max(0, width() - 232), std::max(0, height() - 16));
}

void TForm9::FormShow()
{
    PaginateList();
    SetText(Lbl1, QStringLiteral("Страниц: ") + QString::number(PageCount));
    CurrentPage = 1;
    SetText(Lbl2, QStringLiteral("Текущая страница: 1"));
    RenderPage(0);
}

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

void TForm9::ShowPage(int page)
{
    ClearPageBitmap();
    RenderPage(PageStarts[static_cast<std::size_t>(page - 1)]);
    SetText(Lbl2, QStringLiteral("Текущая страница: ") + QString::number(page));
}

void TForm9::Button1Click()
{
    if (!log_)
        return;
    log_(QStringLiteral("область печати:"));
    log_(QStringLiteral("w > %1; h > %2").arg(W).arg(H));
}

void TForm9::ReadPage()
{
    std::unique_ptr<QPrinter> printer = Printers().DefaultPrinter();
    if (!printer)
        printer = PdfPrinter(QString());
    ReadPage(*printer);
}

void TForm9::ReadPage(const QPrinter& printer)
{
    dpi_ = printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(dpi_);
    W = page.width();
    H = page.height();
}

const PageFont& TForm9::PageTextFont()
{
    if (!font_ || font_->Dpi() != dpi_)
        font_ = std::make_unique<PageFont>(dpi_);
    return *font_;
}

void TForm9::ResizePageBitmap()
{
    if (PageBitmap.width() != W || PageBitmap.height() != H)
        PageBitmap = NewPageImage({ W, H });
}

void TForm9::ClearPageBitmap()
{
    PageBitmap.fill(Qt::white);
}

void TForm9::PaginateList()
{
    PageStarts = { 0 };
    PageCount = 1;
    ReadPage();
    const PrintRows rows = ListRows();
    PageStarts = memoral::PaginateList(rows, { W, H }, PageTextFont().Measure());
    PageCount = static_cast<int>(PageStarts.size());
}

int TForm9::RenderPage(int first)
{
    ReadPage();
    return DrawPage(ListRows(), first).next;
}

PageDrawing TForm9::DrawPage(const PrintRows& rows, int first)
{
    ResizePageBitmap();
    const PageFont& font = PageTextFont();
    PageDrawing page = memoral::RenderPage(rows, { W, H }, font.Measure(), first);
    PaintPage(PageBitmap, page, rows, font);
    Img1->setPixmap(QPixmap::fromImage(PagePreview(PageBitmap, Img1->size())));
    return page;
}

void TForm9::Button4Click()
{
    std::unique_ptr<QPrinter> printer = Printers().DefaultPrinter();
    if (!printer) {
        // No printer is installed: the pages can still be kept as a PDF file.
        const QString file = Dialogs().SaveFileName(this, PdfFilter, PdfSuffix);
        if (file.isEmpty())
            return;
        printer = PdfPrinter(file);
    }
    PrintOn(*printer);
}

void TForm9::PrintOn(QPrinter& printer)
{
    // The rows of the whole job are taken once: a quiz answered while a page's message is up
    // cannot change the rows between pages.
    const PrintRows rows = ListRows();
    ReadPage(printer);
    // A page that cannot be made stops the job before it begins.
    ResizePageBitmap();
    // The page is grey: a colour job would carry three times the image.
    printer.setColorMode(QPrinter::GrayScale);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Error(QStringLiteral("Не удалось начать печать: «%1».")
                        .arg(Destination(printer))
                        .toStdString());
    }
    try {
        int first = 0;
        do {
            if (first > 0 && !printer.newPage())
                throw Error(QStringLiteral("Не удалось начать новую страницу печати: «%1».")
                                .arg(Destination(printer))
                                .toStdString());
            ClearPageBitmap();
            const PageDrawing page = DrawPage(rows, first);
            PaintTextLayer(painter, { W, H }, page, rows, PageTextFont());
            painter.drawImage(QPoint(0, 0), PageBitmap);
            first = page.next;
            Dialogs().MessageBox(QStringLiteral("сдед. страница"),
                QCoreApplication::applicationName(), QMessageBox::NoIcon, QMessageBox::Ok,
                QMessageBox::Ok);
        } while (first != -1);
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        throw Error(
            QStringLiteral("Печать не удалась: «%1».").arg(Destination(printer)).toStdString());
    }
}

} // namespace memoral
