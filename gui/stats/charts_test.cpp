/*
 * Checks the axis steps, the calendar shades and the row cap of the sections' saved picture by
 * calling the functions and the chart directly.
 */
#include "gui/stats/charts.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

struct StepCase
{
    const char* name;
    int maximum;
    int ticks;
    int step;
    int top;
};

class AxisSteps : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(AxisSteps, AreOneTwoOrFiveTimesAPowerOfTen)
{
    EXPECT_EQ(NiceStep(GetParam().maximum, GetParam().ticks), GetParam().step);
    EXPECT_EQ(AxisTop(GetParam().maximum, GetParam().step), GetParam().top);
}

// In these cases the step is the smallest of the 1, 2, 5 series not below maximum / ticks: 10 / 4
// = 2.5 passes over 2 and gives 5, while 200 / 4 = 50 is taken as it is. A maximum of 0 still gets
// a step and a top of 1.
INSTANTIATE_TEST_SUITE_P(Cases, AxisSteps,
    ::testing::Values(StepCase { "Nothing", 0, 4, 1, 1 }, StepCase { "One", 1, 4, 1, 1 },
        StepCase { "Seven", 7, 4, 2, 8 }, StepCase { "Ten", 10, 4, 5, 10 },
        StepCase { "Hundreds", 333, 4, 100, 400 }, StepCase { "Exactly", 200, 4, 50, 200 },
        StepCase { "Thousands", 12345, 4, 5000, 15000 }),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds belong to the lower shade: of 40, 10 is still 1 and 11 is 2.
TEST(Calendar, EveryDayWithAnswersHasAShadeAndTheBusiestTheDarkest)
{
    EXPECT_EQ(CalendarLevel(0, 40), 0);
    EXPECT_EQ(CalendarLevel(1, 40), 1);
    EXPECT_EQ(CalendarLevel(10, 40), 1);
    EXPECT_EQ(CalendarLevel(11, 40), 2);
    EXPECT_EQ(CalendarLevel(30, 40), 3);
    EXPECT_EQ(CalendarLevel(31, 40), 4);
    EXPECT_EQ(CalendarLevel(40, 40), 4);
    EXPECT_EQ(CalendarLevel(5, 0), 0);
}

TEST(SectionChart, APictureOfFiftyThousandSectionsHoldsTheFirstTwoThousand)
{
    std::vector<SectionProgress> sections(50000, SectionProgress { "Раздел", 3, 2, 1 });
    SectionProgressChart chart;
    chart.SetSections(sections);
    EXPECT_EQ(chart.sizeHint().height(), SectionProgressChart::RowHeight * 50001 + 4);
    const QImage picture = chart.Picture();
    // 22 * 2002 + 4 = 44048 pixels, against 1100026 for the whole chart.
    EXPECT_EQ(picture.height(),
        SectionProgressChart::RowHeight * (SectionProgressChart::PictureRows + 2) + 4);
    // The rows are drawn: the known share's green appears in the last row kept.
    const int lastRow = SectionProgressChart::RowHeight * SectionProgressChart::PictureRows
        + SectionProgressChart::RowHeight / 2;
    // With one row's height above the first section, the 2000th spans y 44000 to 44021, and 44011
    // is its middle. The full width is scanned, so the test doesn't depend on where the green
    // falls.
    bool green = false;
    for (int x = 0; x < picture.width(); ++x)
        green = green || QColor(picture.pixel(x, lastRow)) == chartcolours::Known;
    EXPECT_TRUE(green);
}

} // namespace
} // namespace memoral
