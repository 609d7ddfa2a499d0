#pragma once

#include "core/print/pagelayout.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace memoral {

class PageFont;

// Print preview and printing of the question list: the rows the list shows, as a table
// of question and answer laid out in the printer's pixels, page by page.
class TForm9 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm9)

public:
    TForm9();
    ~TForm9() override;

    // What the window needs of the others, handed over once by the program: the window
    // whose frame it takes for its own before it has one, the list whose rows it prints,
    // and the developer log "Button1" writes to.
    void Attach(const QWidget& frameLike, const QAbstractItemModel& list,
        std::function<void(const QString&)> log);
    QScrollArea* ScrollBox1 = nullptr; // holds the preview, which is taller than the window
    QLabel* Img1 = nullptr; // the preview, 840 × 1188
    QLabel* Lbl1 = nullptr; // "Страниц: 0"
    QLabel* Lbl2 = nullptr; // "Текущая страница: 1"
    QPushButton* Button4 = nullptr; // "Печать"
    QPushButton* Btn1 = nullptr; // "<"
    QPushButton* Btn2 = nullptr; // ">"
    QPushButton* Button1 = nullptr; // "Button1", the page size to the developer log

    // The page in the printer's pixels; the same image goes to the printer one to one and
    // to the preview scaled.
    QImage PageBitmap;
    std::vector<int> PageStarts { 0 };
    int PageCount = 1;
    int CurrentPage = 1;
    // The page's size as last read from the printer.
    int W = 0;
    int H = 0;

    // The rows the list shows at this moment.
    PrintRows ListRows() const;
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

    void PaginateList();
    // Draws the page that begins with row `first` and shows it; the first row of the next
    // page, or -1 when the list is exhausted.
    int RenderPage(int first);
    void ClearPageBitmap();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's size and resolution, read from the default printer (A4 at 600 dpi when
    // none is installed).
    void ReadPage();
    void ReadPage(const QPrinter& printer);
    void ResizePageBitmap();
    // The text font at the page's resolution, kept while the resolution stays.
    const PageFont& PageTextFont();
    // Draws a page of these rows on the bitmap and in the preview.
    PageDrawing DrawPage(const PrintRows& rows, int first);
    void ShowPage(int page);
    void PrintOn(QPrinter& printer);

    const QWidget* frameLike_ = nullptr;
    const QAbstractItemModel* list_ = nullptr;
    std::function<void(const QString&)> log_;
    int dpi_ = 600;
    std::unique_ptr<PageFont> font_;
};

} // namespace memoral
