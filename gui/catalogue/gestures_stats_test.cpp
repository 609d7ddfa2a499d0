// The statistics window's entry points: "Опрос" › "Статистика", then its controls.
#include "core/history/historystore.h"
#include "core/history/statistics.h"
#include "gui/catalogue/gestures_test.h"
#include "gui/stats/charts.h"
#include "gui/stats/statisticswindow.h"

#include <QImage>
#include <QTableWidget>

namespace memoral::test {
namespace {

// Today's history: "Франция" answered right twice and given up once, "Италия" given up
// twice, as the quiz records them.
void TodaysAnswers(GestureTable& t)
{
    // All five showings carry this one moment, so they fall on the same day and differ only in
    // question, answer and outcome.
    const QDateTime now = QDateTime::currentDateTime();
    // The history takes its texts in CP1251, while the literals here are UTF-8. The viewer's check
    // further down compares in CP1251 for the same reason.
    const std::string section = Utf8ToCp1251("Столицы");
    const auto showing = [&](const char* question, const char* answer, Outcome outcome) {
        return ShowingOutcome { now, Utf8ToCp1251(question), Utf8ToCp1251(answer), section, outcome,
            2 };
    };
    // Five answers in one call: two right and one given up for "Франция", two given up for
    // "Италия". An ASSERT here returns from this helper alone, so the caller goes on. The test
    // body looks at HasFatalFailure after arranging.
    ASSERT_TRUE(t.program->History().RecordAll(
        { showing("Франция", "Париж", Outcome::RightAtOnce),
            showing("Франция", "Париж", Outcome::GaveUp), showing("Италия", "Рим", Outcome::GaveUp),
            showing("Италия", "Рим", Outcome::GaveUp),
            showing("Франция", "Париж", Outcome::RightAtOnce) },
        FsrsParameters {}));
}

// Dereferences the program's pointer unchecked, so a window must already exist. The steps below
// assert the pointer before they come here, or run after OpenWithTodaysAnswers.
StatisticsWindow& Statistics(GestureTable& t)
{
    return *t.program->Statistics();
}

// The window opened as the user opens it, with today's history.
void OpenWithTodaysAnswers(GestureTable& t)
{
    // Recorded before the menu is used, because the window is expected to show the history as it
    // stood on opening.
    TodaysAnswers(t);
    ASSERT_TRUE(
        ChooseFromMenuBar(*t.window->menuBar(), { t.f->N13->menuAction(), t.f->statisticsAction }));
    ASSERT_TRUE(t.program->Statistics());
    // The gestures that follow use mouse positions, which need a window that is already on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.program->Statistics()));
}

// Takes a pointer to member, not a button, because the table is built before any window exists.
// The button is looked up when the gesture is made.
Gesture Click(QRadioButton* StatisticsWindow::*button)
{
    return { "a click with the mouse on the button's mark",
        [=](GestureTable& t) { ASSERT_TRUE(ClickMark(*(Statistics(t).*button))); } };
}

// The index follows the window's order of charts: 0 is the daily answers, 5 the most forgotten
// questions, as the rows below use them.
Gesture SaveButton(size_t index)
{
    return { "a click with the mouse on the chart's \"Сохранить в PNG…\"", [=](GestureTable& t) {
                QPushButton* button = Statistics(t).SaveButtons.at(index);
                // The page scrolls, and a button outside its visible part could not be hit by the
                // mouse.
                Statistics(t).Page->ensureWidgetVisible(button);
                ASSERT_TRUE(PressButton(*button));
            } };
}

// The chart's picture went to the file the save dialog named.
Step SavedAsPng(const char* name)
{
    // The name must be the one given to OpenToSave in the same row, or the picture is looked for
    // in the wrong place. A missing or undecodable file gives a null image, and exactly one file
    // dialog may have been shown.
    return [=](GestureTable& t) {
        const QImage saved(t.FilePath(QString::fromUtf8(name)), "PNG");
        EXPECT_FALSE(saved.isNull());
        EXPECT_GT(saved.width(), 100);
        EXPECT_EQ(t.dialogs.fileDialogs, 1);
        Statistics(t).hide();
    };
}

Step OpenToSave(const char* name)
{
    // Queues the dialog's file name before the gesture, since the button's press opens the dialog
    // at once.
    return [=](GestureTable& t) {
        OpenWithTodaysAnswers(t);
        t.dialogs.fileNames = { t.FilePath(QString::fromUtf8(name)) };
    };
}

const EntryPoint StatisticsWindowRows[] = {
    { "statisticsAction_Statistics", "Опрос › Статистика", MainMenu(&P::N13, &P::statisticsAction),
        TodaysAnswers,
        [](GestureTable& t) {
            // Stops this check before Statistics() would dereference a null pointer.
            ASSERT_TRUE(t.program->Statistics());
            StatisticsWindow& window = Statistics(t);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Статистика"));
            // Read as it opened: today's five answers, the two failed questions.
            EXPECT_EQ(window.Data().Days.back().Answered(), 5);
            // Two rows from three failed showings: failures are grouped by question, two for
            // "Италия" and one for "Франция".
            EXPECT_EQ(window.Failed->rowCount(), 2);
            // Transient for the catalogue window, as the program's other windows are.
            EXPECT_EQ(window.parentWidget(), t.window);
            window.hide();
        } },
    { "StatisticsWindow_Failed_DoubleClick",
        "statistics › a question of \"Чаще всего забываемые вопросы\"",
        { "a double click with the mouse on the row",
            [](GestureTable& t) {
                QTableWidget* failed = Statistics(t).Failed;
                // Scrolled before the row's rectangle is read, and the double click goes to the
                // table's viewport, whose coordinates visualItemRect uses.
                Statistics(t).Page->ensureWidgetVisible(failed);
                // Most failed first: "Италия" (twice), then "Франция".
                const QPoint at = failed->visualItemRect(failed->item(1, 0)).center();
                PointerDoubleClick(failed->viewport(), at);
            } },
        OpenWithTodaysAnswers,
        [](GestureTable& t) {
            EXPECT_TRUE(t.Viewer().isVisible());
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Франция"));
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Париж"));
            // The question as the catalogue holds it, its score with it.
            EXPECT_EQ(t.Viewer().ViewedQuestion, t.Asked(1, 0));
            t.Viewer().hide();
            Statistics(t).hide();
        } },
    { "StatisticsWindow_Days365", "statistics › \"365 дней\"", Click(&StatisticsWindow::Days365),
        OpenWithTodaysAnswers,
        [](GestureTable& t) {
            EXPECT_EQ(Statistics(t).Daily->Range(), 365);
            Statistics(t).hide();
        } },
    { "StatisticsWindow_Days30", "statistics › \"30 дней\"", Click(&StatisticsWindow::Days30),
        [](GestureTable& t) {
            OpenWithTodaysAnswers(t);
            // Moves the choice off 30 first, so the check cannot pass merely on a range that was
            // there before the click.
            Statistics(t).Days365->setChecked(true);
        },
        [](GestureTable& t) {
            EXPECT_EQ(Statistics(t).Daily->Range(), 30);
            Statistics(t).hide();
        } },
    { "StatisticsWindow_SaveDaily", "statistics › \"Ответы по дням\" › \"Сохранить в PNG…\"",
        SaveButton(0), OpenToSave("daily.png"), SavedAsPng("daily.png") },
    { "StatisticsWindow_SaveCalendar", "statistics › \"Календарь за год\" › \"Сохранить в PNG…\"",
        SaveButton(1), OpenToSave("calendar.png"), SavedAsPng("calendar.png") },
    { "StatisticsWindow_SaveWeekly",
        "statistics › \"Доля верных ответов по неделям\" › \"Сохранить в PNG…\"", SaveButton(2),
        OpenToSave("weekly.png"), SavedAsPng("weekly.png") },
    { "StatisticsWindow_SaveForecast",
        "statistics › \"Прогноз повторений на 30 дней\" › \"Сохранить в PNG…\"", SaveButton(3),
        OpenToSave("forecast.png"), SavedAsPng("forecast.png") },
    { "StatisticsWindow_SaveSections",
        "statistics › \"Вопросы по разделам\" › \"Сохранить в PNG…\"", SaveButton(4),
        OpenToSave("sections.png"), SavedAsPng("sections.png") },
    { "StatisticsWindow_SaveFailed",
        "statistics › \"Чаще всего забываемые вопросы\" › \"Сохранить в PNG…\"", SaveButton(5),
        OpenToSave("failed.png"), SavedAsPng("failed.png") },
};

} // namespace

// These rows run through the TEST_P in gestures_test.cpp. GoogleTest wants parameter names that
// are unique within an instantiation and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, GestureTable, ::testing::ValuesIn(StatisticsWindowRows), RowName);

} // namespace memoral::test
