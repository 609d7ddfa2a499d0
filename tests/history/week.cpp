// A week of simulated use of "по интервалам" on a fake clock, then the statistics window as
// it stands at the week's end: for looking at the window, and for screenshots of it.
//   memoral_history_week FOLDER [--days N] [--png PREFIX] [--show] [--catalogue]
// --png saves the window's top and bottom as PREFIX-top.png and PREFIX-bottom.png; --show
// keeps it open (printing "ready" once it is painted) until it is closed; --catalogue also
// writes the catalogue as FOLDER/questions.qls, so the program itself started on FOLDER
// shows the same statistics.
#include "core/bank/questionfile.h"
#include "core/history/historystore.h"
#include "core/system/cp1251.h"
#include "gui/stats/statisticswindow.h"
#include "gui/widgets/look.h"
#include "tests/history/simulation.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace memoral;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallFontSubstitutes();
    InstallRussianTranslation(application);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr,
            "usage: memoral_history_week FOLDER [--days N] [--png PREFIX] [--show] "
            "[--catalogue]\n");
        return 2;
    }
    const QString folder = arguments[1];
    int days = 7;
    QString png;
    bool show = false;
    bool writeCatalogue = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--days") && i + 1 < arguments.size())
            days = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--png") && i + 1 < arguments.size())
            png = arguments[++i];
        else if (arguments[i] == QLatin1String("--show"))
            show = true;
        else if (arguments[i] == QLatin1String("--catalogue"))
            writeCatalogue = true;
    }

    HistoryStore store(folder);
    if (!store.IsOpen()) {
        std::fprintf(stderr, "%s\n", store.TakeNotice().toUtf8().constData());
        return 1;
    }
    const Sections catalogue = test::LearningCatalogue(6, 40);
    if (writeCatalogue)
        SaveBank(catalogue, QDir(folder).filePath(QStringLiteral("questions.qls")));
    // The fake clock: the week began that many days ago at midnight and ends today at 20:00.
    const QDateTime end(QDate::currentDate(), QTime(20, 0));
    const QDateTime start(end.date().addDays(1 - days), QTime(0, 0));
    const ActiveHours hours { true, QTime(9, 0), QTime(21, 0), ActiveHours::AllWeekdays };
    const test::SimulatedUse use = test::SimulateUse(store, catalogue, start, end, hours, 2025);
    std::printf("%lld showings: right %lld, with the typo %lld, gave up %lld, skipped %lld, "
                "closed %lld\n",
        static_cast<long long>(use.Showings), static_cast<long long>(use.Outcomes[1]),
        static_cast<long long>(use.Outcomes[2]), static_cast<long long>(use.Outcomes[3]),
        static_cast<long long>(use.Outcomes[4]), static_cast<long long>(use.Outcomes[5]));

    StatisticsWindow window(
        store, [&] { return StatsCatalogueOf(catalogue); }, [end] { return end; });
    QObject::connect(&window, &StatisticsWindow::QuestionChosen,
        [](const std::string& question, const std::string&) {
            std::printf("chosen: %s\n", FromCp1251(question).toUtf8().constData());
            std::fflush(stdout);
        });
    window.resize(1000, 980);
    window.show();
    QTimer::singleShot(200, &window, [&] {
        if (!png.isEmpty()) {
            window.grab().save(png + QStringLiteral("-top.png"));
            window.Page->verticalScrollBar()->setValue(window.Page->verticalScrollBar()->maximum());
            QApplication::processEvents();
            window.grab().save(png + QStringLiteral("-bottom.png"));
            window.Page->verticalScrollBar()->setValue(0);
        }
        std::printf("ready\n");
        std::fflush(stdout);
        if (!show)
            QApplication::quit();
    });
    return QApplication::exec();
}
