#pragma once

#include "core/history/statistics.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

namespace memoral {

// The statistics' charts, painted with QPainter: each paints itself into any rectangle, so
// the same drawing goes to the screen and to a PNG file.

// Steps of an axis: 1, 2 or 5 times a power of ten, so that about `ticks` of them reach
// maximum; at least 1.
int NiceStep(int maximum, int ticks);
// The axis' top: the first step at or above maximum (one step when maximum is 0).
int AxisTop(int maximum, int step);
// The shade of a calendar day: 0 for no answer, 1 … 4 as the day's answers reach a quarter,
// half, three quarters and all of the busiest day's.
int CalendarLevel(int answers, int busiest);

namespace chartcolours {
const QColor Right(58, 157, 58);
const QColor Typo(224, 165, 38);
const QColor GaveUp(217, 83, 79);
const QColor New(157, 180, 208);
const QColor Learning(224, 165, 38);
const QColor Known(58, 157, 58);
} // namespace chartcolours

class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(QWidget* parent = nullptr);
    // The drawing, as saved: on white, the size it has on screen (a tall chart whole).
    virtual QImage Picture() const;

protected:
    virtual void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const = 0;
    // The tip for the point under the pointer; empty for none.
    virtual QString TipAt(const QPoint&) const { return {}; }
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Draws the legend's coloured squares and names from the left at y; returns its height.
    static int DrawLegend(QPainter& painter, const QPoint& at,
        const std::vector<std::pair<QColor, QString>>& entries);
};

// "Ответы по дням": stacked bars of the last 30 or 365 days.
class DailyAnswersChart final : public Chart
{
    Q_OBJECT

public:
    explicit DailyAnswersChart(QWidget* parent = nullptr);
    void SetDays(const std::vector<DayTally>& days);
    // 30 or 365.
    void SetRange(int days);
    int Range() const { return range_; }
    QSize sizeHint() const override { return { 760, 230 }; }

protected:
    void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const override;
    QString TipAt(const QPoint& point) const override;

private:
    // The days shown and where the bars stand.
    std::vector<DayTally> Shown() const;
    QRect Plot(const QRect& area) const;

    std::vector<DayTally> days_;
    int range_ = 30;
};

// "Календарь за год": a cell a day, a column a week, shaded by the day's answers.
class YearCalendarChart final : public Chart
{
    Q_OBJECT

public:
    explicit YearCalendarChart(QWidget* parent = nullptr);
    void SetDays(const std::vector<DayTally>& days);
    QSize sizeHint() const override { return { 760, 150 }; }

protected:
    void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const override;
    QString TipAt(const QPoint& point) const override;

private:
    struct Cell
    {
        QRect Rect;
        const DayTally* Day;
    };
    // The cells of the days in area; *pitch, when asked, is a cell and its gap.
    std::vector<Cell> Cells(const QRect& area, int* pitch = nullptr) const;

    std::vector<DayTally> days_;
};

// "Доля верных ответов по неделям": the share of right answers (with the typo too) of each
// week that has answers, from the first such week on.
class WeeklyShareChart final : public Chart
{
    Q_OBJECT

public:
    static constexpr std::ptrdiff_t MinWeeks = 8;

    explicit WeeklyShareChart(QWidget* parent = nullptr);
    void SetWeeks(const std::vector<WeekShare>& weeks);
    size_t ShownWeeks() const { return weeks_.size(); }
    QSize sizeHint() const override { return { 370, 220 }; }

protected:
    void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const override;
    QString TipAt(const QPoint& point) const override;

private:
    QRect Plot(const QRect& area) const;
    std::vector<WeekShare> weeks_;
};

// "Прогноз на 30 дней": the questions due each day.
class ForecastChart final : public Chart
{
    Q_OBJECT

public:
    explicit ForecastChart(QWidget* parent = nullptr);
    void SetForecast(const std::vector<int32_t>& forecast, const QDate& today);
    QSize sizeHint() const override { return { 370, 220 }; }

protected:
    void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const override;
    QString TipAt(const QPoint& point) const override;

private:
    QRect Plot(const QRect& area) const;
    std::vector<int32_t> forecast_;
    QDate today_;
};

// "Вопросы по разделам": a row a section, its new, learning and known questions.
class SectionProgressChart final : public Chart
{
    Q_OBJECT

public:
    explicit SectionProgressChart(QWidget* parent = nullptr);
    void SetSections(const std::vector<SectionProgress>& sections);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 300, RowHeight * 3 }; }
    // The saved picture holds the first PictureRows rows at most.
    QImage Picture() const override;

    static constexpr int RowHeight = 22;
    static constexpr int PictureRows = 2000;

protected:
    void Draw(QPainter& painter, const QRect& area, const QRect& exposed) const override;
    QString TipAt(const QPoint& point) const override;

private:
    int HeightFor(size_t rows) const;
    std::vector<SectionProgress> sections_;
    int widest_ = 1;
    size_t drawnRows_ = 0; // all of them, or PictureRows while a picture is made
};

} // namespace memoral
