#pragma once

#include "core/history/statistics.h"
#include "core/quiz/quiet.h"

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;

namespace memoral {

class Chart;
class DailyAnswersChart;
class ForecastChart;
class HistoryStore;
class SectionProgressChart;
class WeeklyShareChart;
class YearCalendarChart;

// "Статистика": what the learning history shows of the user's progress, as charts. It
// reads the history and the catalogue afresh each time it is shown (Refresh), and asks for
// nothing else. A notice the history gives while it is read (a damaged file moved aside)
// is shown in a message box.
class StatisticsWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticsWindow)

public:
    using CatalogueSource = std::function<StatsCatalogue()>;

    StatisticsWindow(
        HistoryStore& store, CatalogueSource catalogue, Clock clock, QWidget* parent = nullptr);

    // Reads the history and the catalogue again and redraws everything.
    void Refresh();
    const StatisticsData& Data() const { return data_; }
    // Asks for a file name and saves the picture as PNG, through the atomic writer; a
    // failure is told in a message box.
    void SavePicture(const QImage& picture);

    QScrollArea* Page = nullptr; // everything below, scrolled as one page
    QLabel* Summary = nullptr;
    QRadioButton* Days30 = nullptr; // "30 дней"
    QRadioButton* Days365 = nullptr; // "365 дней"
    DailyAnswersChart* Daily = nullptr;
    YearCalendarChart* Calendar = nullptr;
    WeeklyShareChart* Weekly = nullptr;
    ForecastChart* Forecast = nullptr;
    SectionProgressChart* SectionsChart = nullptr;
    QTableWidget* Failed = nullptr; // the questions failed most often
    // "Сохранить в PNG…" of each chart, in the order above, the table's last.
    std::vector<QPushButton*> SaveButtons;

signals:
    // A double click on a row of the questions failed most often: the viewer shows it.
    // Texts in Windows-1251, as stored.
    void QuestionChosen(const std::string& question, const std::string& answer);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* Box(const QString& title, QWidget* content, const std::function<QImage()>& picture,
        QWidget* extra = nullptr);
    void FillFailed();

    HistoryStore& store_;
    CatalogueSource catalogue_;
    Clock clock_;
    StatisticsData data_;
};

// The caption of the window and of its message boxes.
extern const char* const StatisticsCaption;

} // namespace memoral
