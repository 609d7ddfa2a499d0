/*
 * Builds a scrolling page of five charts and a table of failed questions, and fills them from one
 * set of statistics. The constructor only makes and wires the widgets; showing the window runs
 * Refresh, which replaces data_ and hands its parts to the charts, the table and the summary line.
 * Table rows are indices into data_.MostFailed, so the table is refilled whenever data_ changes.
 * The charts and the table sit in boxes whose buttons render a picture on the click and pass it to
 * SavePicture.
 */
#include "gui/stats/statisticswindow.h"

#include "core/history/historystore.h"
#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "gui/stats/charts.h"
#include "gui/widgets/dialogs.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace memoral {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const char* const StatisticsCaption = "Статистика";

namespace {

QString Caption()
{
    return QString::fromUtf8(StatisticsCaption);
}

// A stored text on one line of a table cell.
QString OneLine(const std::string& text)
{
    // The pair goes first so that it becomes one space: "a\r\nb" gives "a b", where replacing the
    // single characters first would leave two.
    QString line = FromCp1251(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

} // namespace

// Reads no history: data_ stays empty until the first show. The store is held by reference and
// must outlive the window.
StatisticsWindow::StatisticsWindow(
    HistoryStore& store, CatalogueSource catalogue, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , store_(store)
    , catalogue_(std::move(catalogue))
    , clock_(std::move(clock))
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(Caption());
    resize(980, 820);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    Summary = new QLabel;
    Summary->setTextFormat(Qt::PlainText);
    grid->addWidget(Summary, 0, 0, 1, 2);

    Daily = new DailyAnswersChart;
    // The scroll area may shrink the page to its minimum size, so the minimum heights make it
    // scroll rather than squeeze the charts.
    Daily->setMinimumHeight(200);
    Days30 = new QRadioButton(QStringLiteral("30 дней"));
    Days365 = new QRadioButton(QStringLiteral("365 дней"));
    Days30->setChecked(true);
    auto* range = new QButtonGroup(this);
    range->addButton(Days30);
    range->addButton(Days365);
    // One click toggles both buttons of the group; acting only on the one switched on sets the
    // range once.
    connect(Days30, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Daily->SetRange(30);
    });
    connect(Days365, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Daily->SetRange(365);
    });
    auto* ranges = new QWidget;
    auto* rangesLayout = new QHBoxLayout(ranges);
    rangesLayout->setContentsMargins(0, 0, 0, 0);
    rangesLayout->addWidget(Days30);
    rangesLayout->addWidget(Days365);
    grid->addWidget(
        Box(
            QStringLiteral("Ответы по дням"), Daily, [this] { return Daily->Picture(); }, ranges),
        1, 0, 1, 2);

    Calendar = new YearCalendarChart;
    Calendar->setMinimumHeight(170);
    grid->addWidget(
        Box(QStringLiteral("Календарь за год"), Calendar, [this] { return Calendar->Picture(); }),
        2, 0, 1, 2);

    Weekly = new WeeklyShareChart;
    Weekly->setMinimumHeight(200);
    grid->addWidget(Box(QStringLiteral("Доля верных ответов по неделям"), Weekly,
                        [this] { return Weekly->Picture(); }),
        3, 0);
    Forecast = new ForecastChart;
    Forecast->setMinimumHeight(200);
    grid->addWidget(Box(QStringLiteral("Прогноз повторений на 30 дней"), Forecast,
                        [this] { return Forecast->Picture(); }),
        3, 1);

    SectionsChart = new SectionProgressChart;
    auto* sectionsScroll = new QScrollArea;
    sectionsScroll->setWidget(SectionsChart);
    sectionsScroll->setWidgetResizable(true);
    sectionsScroll->setMinimumHeight(260);
    sectionsScroll->setFrameShape(QFrame::NoFrame);
    // Takes the picture from the chart, not from the scroll area, so rows scrolled out of view are
    // saved too, up to PictureRows.
    grid->addWidget(Box(QStringLiteral("Вопросы по разделам"), sectionsScroll,
                        [this] { return SectionsChart->Picture(); }),
        4, 0);

    Failed = new QTableWidget(0, 4);
    Failed->setObjectName(QStringLiteral("Failed"));
    Failed->setHorizontalHeaderLabels({ QStringLiteral("Вопрос"), QStringLiteral("Ответ"),
        QStringLiteral("Раздел"), QStringLiteral("Ответ показан") });
    Failed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Failed->setSelectionBehavior(QAbstractItemView::SelectRows);
    Failed->setSelectionMode(QAbstractItemView::SingleSelection);
    Failed->verticalHeader()->hide();
    // The texts share what the section and the count leave; nothing to scroll sideways.
    Failed->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Failed->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Failed->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Interactive);
    Failed->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    Failed->setColumnWidth(2, 120);
    Failed->setWordWrap(false);
    Failed->setMinimumHeight(260);
    Failed->setToolTip(QStringLiteral("Двойной щелчок открывает вопрос в окне просмотра"));
    // The row serves as an index into MostFailed, which holds because FillFailed writes the rows
    // in that order and the table isn't sorted. The stored texts are sent, not the cells' texts,
    // whose line breaks OneLine has replaced.
    connect(Failed, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= static_cast<int>(data_.MostFailed.size()))
            return;
        const FailedQuestion& question = data_.MostFailed[static_cast<size_t>(row)];
        emit QuestionChosen(question.Question, question.Answer);
    });
    // The table is no Chart, so it is grabbed as it stands, with the rows now in view.
    grid->addWidget(Box(QStringLiteral("Чаще всего забываемые вопросы"), Failed,
                        [this] { return Failed->grab().toImage(); }),
        4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    Page = new QScrollArea;
    Page->setWidget(page);
    Page->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Page);
}

// Frames content under a bar with extra on the left and the save button on the right. The order of
// the calls to Box is the order of SaveButtons.
QWidget* StatisticsWindow::Box(
    const QString& title, QWidget* content, const std::function<QImage()>& picture, QWidget* extra)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    auto* bar = new QHBoxLayout;
    if (extra)
        bar->addWidget(extra);
    bar->addStretch();
    auto* save = new QPushButton(QStringLiteral("Сохранить в PNG…"));
    save->setAutoDefault(false);
    // The function is captured by value, because the caller's object is a temporary. It runs on
    // the click, before the file dialog opens, so the picture shows the content as it was then.
    connect(save, &QPushButton::clicked, this, [this, picture] { SavePicture(picture()); });
    bar->addWidget(save);
    SaveButtons.push_back(save);
    layout->addLayout(bar);
    layout->addWidget(content, 1);
    return box;
}

void StatisticsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // doesn't read the history again.
    if (!event->spontaneous())
        Refresh();
}

void StatisticsWindow::Refresh()
{
    const QDateTime now = clock_();
    // An unset catalogue source gives an empty catalogue; clock_ has no such fallback and must be
    // set, since calling an empty function throws.
    data_ = LoadStatistics(store_, catalogue_ ? catalogue_() : StatsCatalogue {}, now);
    Daily->SetDays(data_.Days);
    Calendar->SetDays(data_.Days);
    Weekly->SetWeeks(data_.Weeks);
    Forecast->SetForecast(data_.Forecast, data_.Today);
    SectionsChart->SetSections(data_.Sections);
    FillFailed();

    int answered = 0;
    int right = 0;
    // Typos count as right: 2 right, 1 typo and 2 given up make 3 of 5, shown as 60 %. With no
    // answers the share is left out, which also avoids dividing by zero.
    for (const DayTally& day : data_.Days) {
        answered += day.Answered();
        right += day.Right + day.Typo;
    }
    // Needs at least one day, even when nothing was answered; the last one is today.
    const DayTally& today = data_.Days.back();
    QString summary = QStringLiteral("За год ответов: %1").arg(answered);
    if (answered > 0)
        summary += QStringLiteral(", верных: %1 %").arg(std::lround(100.0 * right / answered));
    summary += QStringLiteral(". Сегодня ответов: %1, к повторению сегодня: %2.")
                   .arg(today.Answered())
                   .arg(data_.Forecast.empty() ? 0 : data_.Forecast.front());
    Summary->setText(summary);

    // The history may have found its file damaged while it was read.
    if (const QString notice = store_.TakeNotice(); !notice.isEmpty())
        Dialogs().MessageBox(
            notice, Caption(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
}

void StatisticsWindow::FillFailed()
{
    Failed->clearContents();
    Failed->setRowCount(static_cast<int>(data_.MostFailed.size()));
    for (size_t i = 0; i < data_.MostFailed.size(); ++i) {
        const FailedQuestion& question = data_.MostFailed[i];
        const int row = static_cast<int>(i);
        const QString texts[] = { OneLine(question.Question), OneLine(question.Answer),
            OneLine(question.Section), QString::number(question.Failed) };
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column < 3)
                item->setToolTip(texts[column]);
            else
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Failed->setItem(row, column, item);
        }
    }
}

// The PNG is encoded in memory first, so a failure to encode never touches the target file. An
// empty path means no file was chosen and ends the call without a message.
void StatisticsWindow::SavePicture(const QImage& picture)
{
    const QString path = Dialogs().SaveFileName(
        this, QStringLiteral("Изображения PNG (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    // The checks stop at the first failure, which gets its own text here; for a failed write
    // WriteFileAtomically supplies the text in error.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        error = QStringLiteral("Не удалось сохранить изображение «%1»: не удалось построить PNG.")
                    .arg(QDir::toNativeSeparators(path));
    } else if (WriteFileAtomically(path, bytes, &error)) {
        return;
    }
    Dialogs().MessageBox(error, Caption(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace memoral
