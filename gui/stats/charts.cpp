/*
 * Paints the statistics charts and answers their tooltips. A setter copies the data and asks for a
 * repaint; after that paintEvent and Picture both go through the chart's own Draw, so the widget
 * and the exported image share one layout. Draw is handed the whole area to lay out in and the
 * exposed part of it. TipAt works out the same geometry again from the widget's rectangle, through
 * Plot, Shown, Cells or the row height, so a change to the layout has to keep the two in step. The
 * free functions choose axis steps and colour levels and draw the axes and labels that several
 * charts share.
 */
#include "gui/stats/charts.h"

#include "core/system/cp1251.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace memoral {

namespace {

const QColor Grid(225, 225, 225);
const QColor AxisText(90, 90, 90);
const QColor Bar(91, 139, 208);
const QColor NoAnswer(235, 237, 240);
// From the fewest answers to the most. CalendarLevel gives 1 to 4 for a day with answers, so the
// index is the level less one; level 0 takes NoAnswer instead.
const QColor Levels[]
    = { QColor(198, 228, 139), QColor(123, 201, 111), QColor(35, 154, 59), QColor(25, 97, 39) };

const char* const Months[]
    = { "янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек" };

// Needs a valid date: its month runs from 1 to 12 and the table from 0 to 11.
QString Month(const QDate& date)
{
    return QString::fromUtf8(Months[date.month() - 1]);
}

QString Day(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM"));
}

// The tooltip of one day, shared by the daily bars and the calendar so that both word it alike.
QString DayTip(const DayTally& day)
{
    return QStringLiteral("%1: верно %2, с опечаткой %3, ответ показан %4")
        .arg(QDate::fromJulianDay(day.JulianDay).toString(QStringLiteral("dd.MM.yyyy")))
        .arg(day.Right)
        .arg(day.Typo)
        .arg(day.GaveUp);
}

// The value axis at the left of plot, from 0 to top, with its grid lines.
void DrawValueAxis(
    QPainter& painter, const QRect& plot, int top, int step, const QString& unit = {})
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Both top and step must be above zero: top divides below, and a step of zero would never end
    // the loop. NiceStep and AxisTop keep to that even when there is no data. With top 40 and step
    // 10 the lines stand at 0, 10, 20, 30 and 40, the last one at the upper edge of the plot.
    for (int value = 0; value <= top; value += step) {
        const double y = plot.bottom() - static_cast<double>(value) * plot.height() / top;
        painter.setPen(Grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(AxisText);
        const QString label = QString::number(value) + unit;
        // The label is right-aligned in a 40 pixel box that ends 4 pixels before the plot, and
        // centred on its line. The charts with a value axis leave 48 pixels at the left of their
        // plots for it.
        painter.drawText(QRectF(plot.left() - 44, y - metrics.height() / 2.0, 40, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

void DrawEmpty(QPainter& painter, const QRect& plot, const QString& text)
{
    painter.setPen(AxisText);
    painter.drawText(plot, Qt::AlignCenter, text);
}

// A label under the plot centred at x and kept inside it, unless it would touch the label
// before it, which ended at *lastEnd; *lastEnd becomes this one's end.
void DrawBottomLabel(
    QPainter& painter, const QRect& plot, double x, const QString& text, double* lastEnd = nullptr)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const double left = std::clamp(x - width / 2.0, static_cast<double>(plot.left()),
        static_cast<double>(plot.right() - width));
    // A space's width is the least distance between two labels. A label that is skipped leaves
    // *lastEnd alone, so the next one is measured against the last label really drawn.
    if (lastEnd && left < *lastEnd + metrics.horizontalAdvance(QLatin1Char(' ')))
        return;
    painter.setPen(AxisText);
    // Text drawn at a point stands on its baseline, hence the ascent: the top of the text comes 4
    // pixels below the plot.
    painter.drawText(QPointF(left, plot.bottom() + 4 + metrics.ascent()), text);
    if (lastEnd)
        *lastEnd = left + width;
}

} // namespace

// The step between grid lines: the smallest of 1, 2, 5 or 10 times a power of ten that covers
// maximum in about the given number of ticks. For 37 and 4 ticks raw is 9.25 and power is 1, so 5
// is too small and the step is 10. For 130 raw is 32.5, power is 10 and the step is 50.
int NiceStep(int maximum, int ticks)
{
    if (maximum <= 0 || ticks <= 0)
        return 1;
    const double raw = static_cast<double>(maximum) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 }) {
        // The values are counts, so the step is a whole number and at least 1: a maximum of 1 over
        // 4 ticks finds 0.2 too small and 0.5 enough, which becomes 1.
        if (factor * power >= raw)
            return std::max(1, static_cast<int>(std::lround(factor * power)));
    }
    // Reached if rounding in the logarithm or the power leaves even ten times the power just under
    // raw.
    return std::max(1, static_cast<int>(std::lround(10 * power)));
}

// Rounds maximum up to a multiple of step: 37 with step 10 gives 40, and 40 stays 40. With no data
// the top is one step and not zero, because the charts divide by it.
int AxisTop(int maximum, int step)
{
    if (maximum <= 0)
        return step;
    return (maximum + step - 1) / step * step;
}

// The calendar's shade for a day: 0 for no answers, otherwise 1 to 4. With 10 answers on the
// busiest day, 1 answer gives (4 + 9) / 10 = 1, 3 answers give 21 / 10 = 2, and 10 answers give 49
// / 10 = 4.
int CalendarLevel(int answers, int busiest)
{
    if (answers <= 0 || busiest <= 0)
        return 0;
    // Quarters of the busiest day, rounded up: every day with answers gets some colour.
    return std::clamp((4 * answers + busiest - 1) / busiest, 1, 4);
}

Chart::Chart(QWidget* parent)
    : QWidget(parent)
{
    // Qt then doesn't clear the background before a paint, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The chart as an image on white, without needing the widget on the screen. SectionProgressChart
// has its own version, which limits the rows.
QImage Chart::Picture() const
{
    // A widget that was never given a size still reports a default one. WA_Resized tells the two
    // apart, and without it the size hint is used.
    const QSize size
        = width() > 0 && height() > 0 && testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A painter on an image doesn't start with the widget's font. The plots are measured with the
    // widget's font metrics, so the text must be drawn in the same font.
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size));
    return image;
}

void Chart::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The layout comes from the full rectangle even when a small part is repainted; the exposed
    // part only lets a chart skip what lies outside it.
    Draw(painter, rect(), event->rect());
}

bool Chart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        // An empty tip hides the one still showing, which would otherwise stay up over a place it
        // doesn't describe.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// Draws the entries in one row from left to right, a coloured box and then its name, and returns
// the height of the row. It doesn't wrap, so the names have to fit the width.
int Chart::DrawLegend(
    QPainter& painter, const QPoint& at, const std::vector<std::pair<QColor, QString>>& entries)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int box = metrics.height() - 4;
    int x = at.x();
    for (const auto& [colour, name] : entries) {
        painter.fillRect(QRect(x, at.y() + 2, box, box), colour);
        x += box + 4;
        painter.setPen(AxisText);
        painter.drawText(QPoint(x, at.y() + metrics.ascent()), name);
        x += metrics.horizontalAdvance(name) + 14;
    }
    return metrics.height();
}

// --- Answers per day ---

DailyAnswersChart::DailyAnswersChart(QWidget* parent)
    : Chart(parent)
{
}

void DailyAnswersChart::SetDays(const std::vector<DayTally>& days)
{
    days_ = days;
    update();
}

void DailyAnswersChart::SetRange(int days)
{
    range_ = days;
    update();
}

// The last range_ days, as days_ runs from the oldest to the newest. A range of 30 over 365 days
// gives the last 30; a range longer than the data gives all of it, and zero or less counts as one
// day. Draw and TipAt both use it, so a column and its tip mean the same day.
std::vector<DayTally> DailyAnswersChart::Shown() const
{
    const size_t count = std::min(days_.size(), static_cast<size_t>(std::max(1, range_)));
    return std::vector<DayTally>(days_.end() - static_cast<std::ptrdiff_t>(count), days_.end());
}

// The room for the bars: the legend's line above, the value labels at the left and the dates below
// are cut off the area.
QRect DailyAnswersChart::Plot(const QRect& area) const
{
    const int line = fontMetrics().height();
    return area.adjusted(48, line + 10, -10, -(line + 8));
}

void DailyAnswersChart::Draw(QPainter& painter, const QRect& area, const QRect&) const
{
    DrawLegend(painter, area.topLeft() + QPoint(48, 4),
        { { chartcolours::Right, QStringLiteral("верно") },
            { chartcolours::Typo, QStringLiteral("с опечаткой") },
            { chartcolours::GaveUp, QStringLiteral("ответ показан") } });
    const QRect plot = Plot(area);
    const std::vector<DayTally> shown = Shown();
    // The axis is scaled to the days shown and not to all the data, so it changes with the range.
    int busiest = 0;
    for (const DayTally& day : shown)
        busiest = std::max(busiest, day.Answered());
    const int step = NiceStep(busiest, 4);
    const int top = AxisTop(busiest, step);
    DrawValueAxis(painter, plot, top, step);
    if (shown.empty())
        return;
    const double width = static_cast<double>(plot.width()) / static_cast<double>(shown.size());
    // Narrow columns get no gap, since it would eat the bar: a column 3 pixels wide has none, one
    // of 8 has 1.6, and from 10 on it stays at 2.
    const double gap = width > 4 ? std::min(2.0, width / 5) : 0;
    const double scale = static_cast<double>(plot.height()) / top;
    // Without antialiasing the bars' edges stay sharp where a column starts at a fraction of a
    // pixel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < shown.size(); ++i) {
        const double x = plot.left() + static_cast<double>(i) * width;
        // The bottom of a QRect is its last row of pixels, so the bars stand one below it. y then
        // climbs with each part drawn: right answers at the bottom, typos on them, given-up ones
        // on top.
        double y = plot.bottom() + 1;
        for (const auto& [value, colour] : { std::pair { shown[i].Right, chartcolours::Right },
                 std::pair { shown[i].Typo, chartcolours::Typo },
                 std::pair { shown[i].GaveUp, chartcolours::GaveUp } }) {
            if (value <= 0)
                continue;
            const double height = value * scale;
            painter.fillRect(
                QRectF(x + gap / 2, y - height, std::max(1.0, width - gap), height), colour);
            y -= height;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Dates under the bars: every fifth day of a month, or the months of a year.
    double lastEnd = -1e9;
    for (size_t i = 0; i < shown.size(); ++i) {
        const QDate date = QDate::fromJulianDay(shown[i].JulianDay);
        const double x = plot.left() + (static_cast<double>(i) + 0.5) * width;
        if (shown.size() <= 31) {
            // Counted back from the newest day, so that one is among the days tried. For 30 days
            // the indexes are 4, 9, 14, 19, 24 and 29.
            if ((shown.size() - 1 - i) % 5 == 0)
                DrawBottomLabel(painter, plot, x, Day(date), &lastEnd);
        } else if (date.day() == 1) {
            DrawBottomLabel(painter, plot, x, Month(date), &lastEnd);
        }
    }
    if (busiest == 0)
        DrawEmpty(painter, plot, QStringLiteral("Ответов пока нет"));
}

QString DailyAnswersChart::TipAt(const QPoint& point) const
{
    const QRect plot = Plot(rect());
    const std::vector<DayTally> shown = Shown();
    if (!plot.contains(point) || shown.empty())
        return {};
    // The column under the pointer, at any height in the plot. With 30 days over 600 pixels, 45
    // pixels from the left edge give 2.25, which is day 2. The contains check above keeps the
    // difference from being negative.
    const auto i = static_cast<size_t>(
        (point.x() - plot.left()) * static_cast<double>(shown.size()) / plot.width());
    return i < shown.size() ? DayTip(shown[i]) : QString();
}

// --- The year's calendar ---

YearCalendarChart::YearCalendarChart(QWidget* parent)
    : Chart(parent)
{
}

void YearCalendarChart::SetDays(const std::vector<DayTally>& days)
{
    days_ = days;
    update();
}

// Lays the days out as squares, a column for a week and a row for a weekday with Monday on top.
// The position comes from the index in days_, so the days must follow one another without gaps.
// The cells point into days_ and are valid until the next SetDays. *pitch is the distance between
// neighbouring squares and is left untouched when there are no days.
std::vector<YearCalendarChart::Cell> YearCalendarChart::Cells(const QRect& area, int* pitch) const
{
    std::vector<Cell> cells;
    if (days_.empty())
        return cells;
    const QDate first = QDate::fromJulianDay(days_.front().JulianDay);
    const int offset = first.dayOfWeek() - 1; // the rows above the first day in its week
    // Rounded up to whole weeks. If the first day is a Thursday, offset is 3, and 365 days take (3
    // + 365 + 6) / 7 = 53 columns.
    const int weeks = (offset + static_cast<int>(days_.size()) + 6) / 7;
    const int line = fontMetrics().height();
    const int left = 30;
    const int topRow = line + 4;
    // The squares must fit both ways, so the tighter of width and height decides. At least 3
    // pixels are kept, or a small widget would give squares with no size; the grid may then run
    // past the area.
    const int size = std::max(
        3, std::min((area.width() - left - 8) / weeks, (area.height() - topRow - line - 8) / 7));
    const int gap = size > 6 ? 2 : 1;
    if (pitch)
        *pitch = size;
    cells.reserve(days_.size());
    for (size_t i = 0; i < days_.size(); ++i) {
        const int index = offset + static_cast<int>(i);
        cells.push_back({ QRect(area.left() + left + index / 7 * size,
                              area.top() + topRow + index % 7 * size, size - gap, size - gap),
            &days_[i] });
    }
    return cells;
}

void YearCalendarChart::Draw(QPainter& painter, const QRect& area, const QRect&) const
{
    int pitch = 0;
    const std::vector<Cell> cells = Cells(area, &pitch);
    if (cells.empty())
        return;
    int busiest = 0;
    for (const DayTally& day : days_)
        busiest = std::max(busiest, day.Answered());
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Cell& cell : cells) {
        const int level = CalendarLevel(cell.Day->Answered(), busiest);
        painter.fillRect(cell.Rect, level == 0 ? NoAnswer : Levels[level - 1]);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(AxisText);
    // The months above the week a month's first day is in; the weekdays at the left.
    int lastLabelEnd = -1000;
    for (const Cell& cell : cells) {
        const QDate date = QDate::fromJulianDay(cell.Day->JulianDay);
        // The first day gets its month's name even in mid-month, or the left end of the calendar
        // would have none. The address comparison works because the cells point into days_.
        if (date.day() != 1 && cell.Day != &days_.front())
            continue;
        const int x = cell.Rect.left();
        // Skips a name that would run into the one before it, as when the data starts a few days
        // before the end of a month.
        if (x < lastLabelEnd + 4)
            continue;
        painter.drawText(QPoint(x, area.top() + metrics.ascent()), Month(date));
        lastLabelEnd = x + metrics.horizontalAdvance(Month(date));
    }
    // The weekdays' names at the left of their rows.
    for (const auto& [day, name] :
        { std::pair { 1, "пн" }, std::pair { 3, "ср" }, std::pair { 5, "пт" } }) {
        // Any day of that weekday gives the right row, so the first one is enough. With less than
        // a week of data there may be none, and the name is left out.
        const auto cell = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) {
            return QDate::fromJulianDay(c.Day->JulianDay).dayOfWeek() == day;
        });
        if (cell == cells.end())
            continue;
        painter.drawText(QRect(area.left(), cell->Rect.top() - 2, 26, cell->Rect.height() + 4),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(name));
    }
    // The shades' legend under the last weeks.
    const int box = std::max(cells.front().Rect.height(), 6);
    const int firstRow = QDate::fromJulianDay(days_.front().JulianDay).dayOfWeek() - 1;
    // The first square is firstRow rows down, so 7 - firstRow steps lead from it to just under the
    // seventh row: 4 steps if the first day is a Thursday.
    const int legendTop = cells.front().Rect.top() + (7 - firstRow) * pitch + 2;
    const QString less = QStringLiteral("меньше");
    const QString more = QStringLiteral("больше");
    // The legend ends about where the last week does, but is never pushed left of the grid's first
    // column.
    int x = cells.back().Rect.right() - 5 * (box + 2) - metrics.horizontalAdvance(more)
        - metrics.horizontalAdvance(less) - 12;
    x = std::max(x, area.left() + 30);
    painter.drawText(QPoint(x, legendTop + metrics.ascent()), less);
    x += metrics.horizontalAdvance(less) + 6;
    for (int level = 0; level <= 4; ++level) {
        painter.fillRect(QRect(x, legendTop + (metrics.height() - box) / 2, box, box),
            level == 0 ? NoAnswer : Levels[level - 1]);
        x += box + 2;
    }
    painter.drawText(QPoint(x + 4, legendTop + metrics.ascent()), more);
}

QString YearCalendarChart::TipAt(const QPoint& point) const
{
    for (const Cell& cell : Cells(rect())) {
        // One more pixel to the right and below counts as the square's, so the tip doesn't flicker
        // away in a gap one pixel wide.
        if (cell.Rect.adjusted(0, 0, 1, 1).contains(point))
            return DayTip(*cell.Day);
    }
    return {};
}

// --- The share of right answers by week ---

WeeklyShareChart::WeeklyShareChart(QWidget* parent)
    : Chart(parent)
{
}

void WeeklyShareChart::SetWeeks(const std::vector<WeekShare>& weeks)
{
    // From the first week with answers on (a year of empty weeks says nothing), but no
    // fewer than MinWeeks.
    const auto first = std::find_if(
        weeks.begin(), weeks.end(), [](const WeekShare& week) { return week.Answered > 0; });
    // When no week has answers, first is the end and this is 0, so MinWeeks alone decides. Of 52
    // weeks with the first answers at index 40, 12 are kept unless MinWeeks is larger; the outer
    // minimum stops the count at the weeks there are.
    const std::ptrdiff_t withAnswers = weeks.end() - first;
    const std::ptrdiff_t count = std::min(std::ssize(weeks), std::max(withAnswers, MinWeeks));
    weeks_.assign(weeks.end() - count, weeks.end());
    update();
}

QRect WeeklyShareChart::Plot(const QRect& area) const
{
    const int line = fontMetrics().height();
    return area.adjusted(48, line / 2 + 6, -12, -(line + 8));
}

void WeeklyShareChart::Draw(QPainter& painter, const QRect& area, const QRect&) const
{
    const QRect plot = Plot(area);
    DrawValueAxis(painter, plot, 100, 25, QStringLiteral(" %"));
    if (weeks_.empty())
        return;
    const double pitch = static_cast<double>(plot.width()) / static_cast<double>(weeks_.size());
    // Divides by the week's answers, so it may be called only for weeks that have some; both loops
    // below check that first. With 30 right of 40 the share is 75 and the point lies three
    // quarters of the way up the plot.
    auto pointOf = [&](size_t i) {
        const double share = 100.0 * weeks_[i].Right / weeks_[i].Answered;
        return QPointF(plot.left() + (static_cast<double>(i) + 0.5) * pitch,
            plot.bottom() - share * plot.height() / 100);
    };
    QPen line(chartcolours::Right, 2);
    painter.setPen(line);
    std::optional<QPointF> last;
    bool any = false;
    for (size_t i = 0; i < weeks_.size(); ++i) {
        // A week without answers has no share, which is not the same as 0 %. It gets no point, and
        // the line runs straight from the week before it to the one after.
        if (weeks_[i].Answered == 0)
            continue;
        const QPointF point = pointOf(i);
        if (last)
            painter.drawLine(*last, point);
        last = point;
        any = true;
    }
    painter.setBrush(chartcolours::Right);
    painter.setPen(Qt::NoPen);
    // The dots come after the line so that they lie on top of it. They also make a single week
    // with answers visible, which has no line.
    for (size_t i = 0; i < weeks_.size(); ++i) {
        if (weeks_[i].Answered > 0)
            painter.drawEllipse(pointOf(i), 3, 3);
    }
    painter.setBrush(Qt::NoBrush);
    // A month's name under its first week, as far apart as they fit.
    double lastEnd = -1e9;
    for (size_t i = 0; i < weeks_.size(); ++i) {
        const QDate monday = weeks_[i].Monday;
        // The weeks run in order, so a month other than the previous week's marks the first Monday
        // of a new month. The first week is tried in any case.
        if (i > 0 && monday.month() == weeks_[i - 1].Monday.month())
            continue;
        const double x = plot.left() + (static_cast<double>(i) + 0.5) * pitch;
        DrawBottomLabel(painter, plot, x, Month(monday), &lastEnd);
    }
    if (!any)
        DrawEmpty(painter, plot, QStringLiteral("Ответов пока нет"));
}

QString WeeklyShareChart::TipAt(const QPoint& point) const
{
    const QRect plot = Plot(rect());
    if (!plot.contains(point) || weeks_.empty())
        return {};
    const auto i = static_cast<size_t>(
        (point.x() - plot.left()) * static_cast<double>(weeks_.size()) / plot.width());
    if (i >= weeks_.size())
        return {};
    const WeekShare& week = weeks_[i];
    const QString span = week.Monday.toString(QStringLiteral("dd.MM")) + QStringLiteral(" – ")
        + week.Monday.addDays(6).toString(QStringLiteral("dd.MM.yyyy"));
    // The week's dates are still shown, but there is no percentage to work out from zero answers.
    if (week.Answered == 0)
        return span + QStringLiteral(": ответов нет");
    return QStringLiteral("%1: верно %2 из %3 (%4 %)")
        .arg(span)
        .arg(week.Right)
        .arg(week.Answered)
        .arg(std::lround(100.0 * week.Right / week.Answered));
}

// --- The forecast ---

ForecastChart::ForecastChart(QWidget* parent)
    : Chart(parent)
{
}

// The entry at index i is the number of questions due i days after today; the first one also holds
// the overdue ones, as its tip says.
void ForecastChart::SetForecast(const std::vector<int32_t>& forecast, const QDate& today)
{
    forecast_ = forecast;
    today_ = today;
    update();
}

QRect ForecastChart::Plot(const QRect& area) const
{
    const int line = fontMetrics().height();
    return area.adjusted(48, line / 2 + 6, -12, -(line + 8));
}

void ForecastChart::Draw(QPainter& painter, const QRect& area, const QRect&) const
{
    const QRect plot = Plot(area);
    int busiest = 0;
    for (int32_t count : forecast_)
        busiest = std::max(busiest, count);
    const int step = NiceStep(busiest, 4);
    const int top = AxisTop(busiest, step);
    DrawValueAxis(painter, plot, top, step);
    if (forecast_.empty())
        return;
    const double width = static_cast<double>(plot.width()) / static_cast<double>(forecast_.size());
    // As in the daily chart, narrow columns touch: a width of 8 gives a gap of 2, and from 12 on
    // it stays at 3.
    const double gap = width > 4 ? std::min(3.0, width / 4) : 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < forecast_.size(); ++i) {
        const double height = static_cast<double>(forecast_[i]) * plot.height() / top;
        painter.fillRect(QRectF(plot.left() + static_cast<double>(i) * width + gap / 2,
                             plot.bottom() + 1 - height, std::max(1.0, width - gap), height),
            Bar);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    double lastEnd = -1e9;
    // A label for every seventh day from today, so they all fall on the same weekday;
    // DrawBottomLabel drops those that don't fit.
    for (size_t i = 0; i < forecast_.size(); i += 7) {
        const double x = plot.left() + (static_cast<double>(i) + 0.5) * width;
        DrawBottomLabel(painter, plot, x,
            i == 0 ? QStringLiteral("сегодня") : Day(today_.addDays(static_cast<qint64>(i))),
            &lastEnd);
    }
    if (busiest == 0)
        DrawEmpty(painter, plot, QStringLiteral("Повторений не запланировано"));
}

QString ForecastChart::TipAt(const QPoint& point) const
{
    const QRect plot = Plot(rect());
    if (!plot.contains(point) || forecast_.empty())
        return {};
    const auto i = static_cast<size_t>(
        (point.x() - plot.left()) * static_cast<double>(forecast_.size()) / plot.width());
    if (i >= forecast_.size())
        return {};
    const QString day = i == 0
        ? QStringLiteral("Сегодня (и просроченные)")
        : today_.addDays(static_cast<qint64>(i)).toString(QStringLiteral("dd.MM.yyyy"));
    return QStringLiteral("%1: вопросов к повторению %2").arg(day).arg(forecast_[i]);
}

// --- The sections ---

SectionProgressChart::SectionProgressChart(QWidget* parent)
    : Chart(parent)
{
}

void SectionProgressChart::SetSections(const std::vector<SectionProgress>& sections)
{
    sections_ = sections;
    drawnRows_ = sections_.size();
    // Starts at 1 because Draw divides by it: sections without questions must not make it zero.
    // All rows share this one scale, so the lengths of their bars can be compared.
    widest_ = 1;
    for (const SectionProgress& section : sections_)
        widest_ = std::max(widest_, section.New + section.Learning + section.Known);
    // The size hint depends on the number of sections, so the layout around the chart has to ask
    // for it again.
    updateGeometry();
    update();
}

// One row more than the sections for the legend, and at least one for the text shown when there
// are none: 3 sections take 4 rows and 4 pixels, and so do the 4 rows of... none more.
int SectionProgressChart::HeightFor(size_t rows) const
{
    return RowHeight * static_cast<int>(std::max<size_t>(rows, 1) + 1) + 4;
}

QSize SectionProgressChart::sizeHint() const
{
    return { 370, HeightFor(sections_.size()) };
}

// Draws at most PictureRows sections, since a full list could make a huge image, and adds a line
// with the number left out.
QImage SectionProgressChart::Picture() const
{
    auto* self = const_cast<SectionProgressChart*>(this);
    const size_t rows = std::min(sections_.size(), static_cast<size_t>(PictureRows));
    // Draw takes its row limit from drawnRows_, so it is lowered for this one call and must be put
    // back before returning, or the widget would go on painting a shortened list.
    self->drawnRows_ = rows;
    const int width = this->width() > 0 && testAttribute(Qt::WA_Resized) ? this->width() : 370;
    const bool cut = rows < sections_.size();
    const QSize size(width, HeightFor(rows) + (cut ? RowHeight : 0));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setRenderHint(QPainter::Antialiasing);
        Draw(painter, QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size));
        if (cut) {
            painter.setPen(AxisText);
            painter.drawText(QRect(8, size.height() - RowHeight, width - 16, RowHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("… и ещё разделов: %1").arg(sections_.size() - rows));
        }
    }
    self->drawnRows_ = sections_.size();
    return image;
}

void SectionProgressChart::Draw(QPainter& painter, const QRect& area, const QRect& exposed) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    DrawLegend(painter, area.topLeft() + QPoint(8, (RowHeight - metrics.height()) / 2),
        { { chartcolours::New, QStringLiteral("новые") },
            { chartcolours::Learning, QStringLiteral("изучаются") },
            { chartcolours::Known, QStringLiteral("выучены") } });
    if (sections_.empty()) {
        DrawEmpty(painter, area.adjusted(0, RowHeight, 0, 0), QStringLiteral("Вопросов нет"));
        return;
    }
    // Two fifths of the width for the path, up to 260 pixels: 148 at a width of 370. The bars get
    // what is left after the numbers, but at least 20 pixels.
    const int labelWidth = std::min(area.width() * 2 / 5, 260);
    const int numbers = metrics.horizontalAdvance(QStringLiteral("000000 · 000000 · 000000"));
    const int barLeft = area.left() + 8 + labelWidth + 8;
    const int barWidth = std::max(20, area.right() - 8 - numbers - 8 - barLeft);
    // Only the rows the paint asks for: a catalogue may have fifty thousand sections.
    const int firstRow = std::max(0, (exposed.top() - area.top()) / RowHeight - 1);
    // The legend takes the first strip, so row r lies in strip r + 1. A paint from strip 5 to
    // strip 7 draws rows 4 to 7, one more than it touches, which does no harm.
    const int lastRow
        = std::min(static_cast<int>(drawnRows_) - 1, (exposed.bottom() - area.top()) / RowHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        const SectionProgress& section = sections_[static_cast<size_t>(row)];
        const int top = area.top() + (row + 1) * RowHeight;
        painter.setPen(Qt::black);
        // A path too long for its column loses its beginning, so the section's own name at the end
        // stays readable. TipAt gives the whole path.
        painter.drawText(QRect(area.left() + 8, top, labelWidth, RowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(FromCp1251(section.Path), Qt::ElideLeft, labelWidth));
        double x = barLeft;
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [count, colour] : { std::pair { section.New, chartcolours::New },
                 std::pair { section.Learning, chartcolours::Learning },
                 std::pair { section.Known, chartcolours::Known } }) {
            // Relative to the largest section: 50 questions where widest_ is 200 take a quarter of
            // barWidth. x moves on by this exact width even when the part is drawn a full pixel
            // wide, and the numbers follow the end of the bar.
            const double width = static_cast<double>(count) * barWidth / widest_;
            if (count > 0)
                painter.fillRect(QRectF(x, top + 4, std::max(1.0, width), RowHeight - 8), colour);
            x += width;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(AxisText);
        painter.drawText(QRect(static_cast<int>(x) + 6, top, numbers + 8, RowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1 · %2 · %3")
                .arg(section.New)
                .arg(section.Learning)
                .arg(section.Known));
    }
}

QString SectionProgressChart::TipAt(const QPoint& point) const
{
    // The same strips as in Draw: the legend's gives -1 and has no tip. The horizontal position
    // doesn't matter, so the path and the numbers show the tip as well as the bar.
    const int row = point.y() / RowHeight - 1;
    if (row < 0 || row >= static_cast<int>(sections_.size()))
        return {};
    const SectionProgress& section = sections_[static_cast<size_t>(row)];
    return QStringLiteral("%1\nновые: %2, изучаются: %3, выучены: %4")
        .arg(FromCp1251(section.Path))
        .arg(section.New)
        .arg(section.Learning)
        .arg(section.Known);
}

} // namespace memoral
