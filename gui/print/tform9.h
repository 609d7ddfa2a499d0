#pragma once

#include "core/print/pagelayout.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace memoral {

class PageFont;
class PrintJob;

// Print preview and printing of the question list: the rows the list shows, as a table
// of question and answer laid out in the printer's pixels, page by page.
class TForm9 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm9)

public:
    // Only the window itself: its controls and its page are made at its first showing.
    TForm9();
    ~TForm9() override;

    // What the window needs of the others, handed over once by the program: the window
    // whose frame it takes for its own before it has one, the list whose rows it prints,
    // the list's name for the pages' footers, and the developer log "Button1" writes to.
    void Attach(const QWidget& frameLike, const QAbstractItemModel& list,
        std::function<QString()> listName, std::function<void(const QString&)> log);

    QScrollArea* ScrollBox1 = nullptr; // holds the preview, which may be larger than the window
    QLabel* Img1 = nullptr; // the preview
    QLabel* Lbl1 = nullptr; // "Страниц: 0"
    QLabel* Lbl2 = nullptr; // "Текущая страница: 1"
    QPushButton* Button4 = nullptr; // "Печать"
    QPushButton* Btn1 = nullptr; // "<"
    QPushButton* Btn2 = nullptr; // ">"
    QPushButton* Button1 = nullptr; // "Button1", the page size to the developer log
    QPushButton* FitButton = nullptr; // "По размеру страницы", on at first
    QPushButton* ZoomOutButton = nullptr; // "−"
    QPushButton* ZoomInButton = nullptr; // "+"
    QLabel* ZoomLabel = nullptr; // the preview's scale, "100 %" the page's size on paper
    QCheckBox* StopCheck = nullptr; // "Останавливаться после каждой страницы", off
    QLabel* JobLabel = nullptr; // what became of the last job
    QPushButton* CloseButton = nullptr; // "Закрыть"

    // The page in the printer's pixels; the same image goes to the printer one to one and
    // to the preview scaled.
    QImage PageBitmap;
    std::vector<PageStart> PageStarts { { 0, 0 } };
    int PageCount = 1;
    int CurrentPage = 1;
    // The printable area of the page as last read from the printer.
    int W = 0;
    int H = 0;

    // The rows the list shows at this moment, and its name.
    PrintRows ListRows() const;
    QString ListName() const;
    // The rows a list model shows: its first column's text and its second's.
    static PrintRows RowsOf(const QAbstractItemModel& list);

    // "Файл" › "Печать": the window centred on the screen and shown with page 1 of the list
    // as it is now.
    void N51Click();
    void FormShow();
    void Btn1Click();
    void Btn2Click();
    void Button4Click();
    void Button1Click();
    void FitButtonClick();
    void ZoomInClick();
    void ZoomOutClick();

    void PaginateList();
    void ClearPageBitmap();
    // The preview's scale: 1 shows the page at its size on paper.
    double Zoom() const;
    // The page the preview shows, in the printer's pixels at this scale.
    QSize PreviewSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    // The printer the pages are laid out for: the default one, or an A4 PDF page at 600
    // dpi when none is installed. Made anew at each showing.
    void MakePrinter();
    // Reads the page's size and resolution from the printer; true when they changed.
    bool ReadPage(const QPrinter& printer);
    // The area the table takes above the footer, at the page's resolution.
    PrintArea Table();
    void ResizePageBitmap();
    // The text font at the page's resolution, kept while the resolution stays.
    const PageFont& PageTextFont();
    // Draws page `number` of `count`, which begins at `start`, on the bitmap.
    PageDrawing DrawPage(
        const PrintRows& rows, PageStart start, int number, int count, const QString& name);
    void ShowPage(int page);
    void ShowPreview();
    void SetZoom(double zoom);
    // The file "Сохранить как" names when no printer is installed: empty when cancelled.
    QString AskPdfFile(const QString& name);
    // The pages of the job, in the order they are printed.
    std::vector<int> JobPages(const QPrinter& printer, int count, bool makesCopies) const;
    void Print(PrintJob& job, const PrintRows& rows, const QString& name);

    const QWidget* frameLike_ = nullptr;
    const QAbstractItemModel* list_ = nullptr;
    std::function<QString()> listName_;
    std::function<void(const QString&)> log_;
    std::unique_ptr<QPrinter> printer_;
    // No printer is installed: printer_ is the PDF page.
    bool noPrinter_ = true;
    int dpi_ = 600;
    std::unique_ptr<PageFont> font_;
    bool fit_ = true;
    double zoom_ = 1;
};

} // namespace memoral
