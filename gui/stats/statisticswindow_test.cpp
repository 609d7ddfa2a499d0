/*
 * Drives the window against a real HistoryStore in a temporary folder, with a fixed clock and a
 * small catalogue. A test first records answers, then calls Open, which shows the window and so
 * makes it load them; answers recorded later need another show or Refresh. File and message
 * dialogs are answered by ScriptedDialogs, whose queues are filled before the click or show that
 * uses them.
 */
#include "gui/stats/statisticswindow.h"

#include "core/history/historystore.h"
#include "core/system/cp1251.h"
#include "gui/stats/charts.h"
#include "tests/support/files.h"
#include "tests/support/pointer.h"
#include "tests/support/scripteddialogs.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace memoral::test {
namespace {

// The three questions are in section 1, the one Record indexes into; section 0 has none. The third
// question's markup characters serve to show that the table keeps texts literal.
class TheStatisticsWindow : public ::testing::Test
{
protected:
    TheStatisticsWindow()
    {
        sections_.resize(2);
        sections_[0].Name = "Все";
        sections_[1].Name = "Города";
        for (const char* q : { "Франция", "Италия", "<b>Жирный</b> & Co" })
            sections_[1].Tests.push_back(
                { Utf8ToCp1251(q), Utf8ToCp1251(std::string("ответ ") + q), 0, true });
    }

    // The answer is dated one hour before now_, so with 0 days it falls at 14:00 of the same day.
    // On a failure ASSERT_TRUE leaves only this helper; the test itself goes on.
    void Record(int daysAgo, int question, Outcome outcome)
    {
        const TTest& test = sections_[1].Tests[static_cast<size_t>(question)];
        ASSERT_TRUE(store_->Record(ShowingOutcome { now_.addDays(-daysAgo).addSecs(-3600), test.Que,
                                       test.Ans, Utf8ToCp1251("Города"), outcome, 2 },
            FsrsParameters {}));
    }

    // The window, shown as the user opens it.
    StatisticsWindow& Open()
    {
        window_ = std::make_unique<StatisticsWindow>(
            *store_, [this] { return StatsCatalogueOf(sections_); }, [this] { return now_; });
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    // The window goes first, since it holds a reference to the store, and the store before
    // folder_, where its database lies.
    ~TheStatisticsWindow() override
    {
        window_.reset();
        store_.reset();
    }

    TempFolder folder_;
    std::unique_ptr<HistoryStore> store_ = std::make_unique<HistoryStore>(folder_.Path());
    Sections sections_;
    // A fixed moment and zone keep the day boundaries the same wherever the tests run.
    const QDateTime now_ { QDate(2026, 3, 11), QTime(15, 0), QTimeZone("Europe/Moscow") };
    std::unique_ptr<StatisticsWindow> window_;
};

TEST_F(TheStatisticsWindow, OpeningShowsTheHistoryAsItStandsAndTheTextsAsTheyAre)
{
    Record(3, 0, Outcome::RightAtOnce);
    Record(1, 1, Outcome::RightWithTypo);
    Record(0, 2, Outcome::GaveUp);
    Record(0, 2, Outcome::GaveUp);
    Record(0, 0, Outcome::RightAtOnce);
    StatisticsWindow& window = Open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Статистика"));
    EXPECT_EQ(window.Data().Days.back().Answered(), 3);
    EXPECT_EQ(window.Summary->textFormat(), Qt::PlainText);
    // Five answers, two of them right at once and one with a typo: 3 / 5 = 60 %. Three fall today.
    // The due count is read from the data, as it depends on the scheduling.
    EXPECT_EQ(window.Summary->text(),
        QStringLiteral("За год ответов: 5, верных: 60 %. Сегодня ответов: 3, к повторению "
                       "сегодня: %1.")
            .arg(window.Data().Forecast.front()));
    // Only the third question was given up; a typo doesn't count as a failure.
    ASSERT_EQ(window.Failed->rowCount(), 1);
    EXPECT_EQ(window.Failed->item(0, 0)->text(), QStringLiteral("<b>Жирный</b> & Co"));
    EXPECT_EQ(window.Failed->item(0, 2)->text(), QStringLiteral("Города"));
    EXPECT_EQ(window.Failed->item(0, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(window.SaveButtons.size(), 6u);

    // What was answered since is there at the next opening.
    Record(0, 1, Outcome::RightAtOnce);
    // The window must be hidden first, as show on a visible window sends no new show event.
    // Refresh runs inside show, so the new count can be checked right away.
    window.hide();
    window.show();
    EXPECT_EQ(window.Data().Days.back().Answered(), 4);
}

TEST_F(TheStatisticsWindow, TheRangeButtonsSwitchTheDailyChart)
{
    StatisticsWindow& window = Open();
    EXPECT_EQ(window.Daily->Range(), 30);
    PointerClick(window.Days365, window.Days365->rect().center());
    EXPECT_TRUE(window.Days365->isChecked());
    EXPECT_EQ(window.Daily->Range(), 365);
    PointerClick(window.Days30, window.Days30->rect().center());
    EXPECT_EQ(window.Daily->Range(), 30);
}

TEST_F(TheStatisticsWindow, EveryChartIsSavedAsPng)
{
    Record(2, 0, Outcome::RightAtOnce);
    StatisticsWindow& window = Open();
    ScriptedDialogs dialogs;
    // One file name is queued for each click. A successful save shows no message, so the messages
    // must still be empty after the loop.
    for (size_t i = 0; i < window.SaveButtons.size(); ++i) {
        QPushButton* button = window.SaveButtons[i];
        const QString file = folder_.Path(QStringLiteral("chart%1.png").arg(i));
        dialogs.fileNames.push_back(file);
        // The buttons below the first screenful are scrolled to, as the user would.
        window.Page->ensureWidgetVisible(button);
        PointerClick(button, button->rect().center());
        const QImage saved(file, "PNG");
        ASSERT_FALSE(saved.isNull()) << "chart " << i;
        EXPECT_GT(saved.width(), 100);
        EXPECT_GE(saved.height(), 2 * SectionProgressChart::RowHeight);
    }
    EXPECT_EQ(dialogs.lastSuffix, QStringLiteral("png"));
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Изображения PNG (*.png)"));
    EXPECT_TRUE(dialogs.messages.empty());
    // The daily chart's picture is the chart as it stands on screen.
    EXPECT_EQ(
        QImage(folder_.Path(QStringLiteral("chart0.png")), "PNG").size(), window.Daily->size());
}

TEST_F(TheStatisticsWindow, AFailedSaveIsToldAndACancelledOneWritesNothing)
{
    StatisticsWindow& window = Open();
    ScriptedDialogs dialogs;
    // The folder "missing" doesn't exist, so the PNG is built but the write fails, and the text
    // comes from WriteFileAtomically rather than from SavePicture.
    dialogs.fileNames.push_back(folder_.Path(QStringLiteral("missing/chart.png")));
    dialogs.answers.push_back(QMessageBox::Ok);
    QPushButton* save = window.SaveButtons.front();
    PointerClick(save, save->rect().center());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Не удалось записать файл")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("chart.png")));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Статистика"));

    // An empty name stands for a cancelled dialog: the message count stays at 1 and no PNG
    // appears.
    dialogs.fileNames.push_back(QString());
    PointerClick(save, save->rect().center());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(folder_.Entries().filter(QStringLiteral(".png")), QStringList());
}

TEST_F(TheStatisticsWindow, ADoubleClickOnAFailedQuestionAsksForItInTheViewer)
{
    Record(1, 0, Outcome::GaveUp);
    Record(0, 1, Outcome::GaveUp);
    Record(0, 1, Outcome::GaveUp);
    StatisticsWindow& window = Open();
    std::vector<std::pair<std::string, std::string>> chosen;
    QObject::connect(&window, &StatisticsWindow::QuestionChosen,
        [&](const std::string& question, const std::string& answer) {
            chosen.emplace_back(question, answer);
        });
    ASSERT_EQ(window.Failed->rowCount(), 2);
    // Rows go from most to least failed: question 1 was given up twice and question 0 once, so row
    // 1 is question 0.
    QTableWidgetItem* second = window.Failed->item(1, 1);
    window.Page->ensureWidgetVisible(window.Failed);
    // visualItemRect gives viewport coordinates, so the clicks go to the viewport, not to the
    // table.
    const QPoint at = window.Failed->visualItemRect(second).center();
    PointerClick(window.Failed->viewport(), at);
    EXPECT_TRUE(chosen.empty());
    PointerDoubleClick(window.Failed->viewport(), at);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].first, sections_[1].Tests[0].Que);
    EXPECT_EQ(chosen[0].second, sections_[1].Tests[0].Ans);
}

TEST_F(TheStatisticsWindow, AHistoryFoundDamagedWhileOpeningIsTold)
{
    // The fixture's store is destroyed before its file is overwritten, and a new one is made on
    // the damaged file.
    store_.reset();
    WriteBytes(folder_.Path(QStringLiteral("history.db")), QByteArray(5000, 'x'));
    store_ = std::make_unique<HistoryStore>(folder_.Path());
    // Must be in place before Open, because the message comes from the Refresh that runs inside
    // show.
    ScriptedDialogs dialogs;
    dialogs.answers.push_back(QMessageBox::Ok);
    StatisticsWindow& window = Open();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("«history.db.bad»")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(window.Data().Days.back().Answered(), 0);
}

} // namespace
} // namespace memoral::test
