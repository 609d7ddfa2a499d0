// For the crash test: records outcomes into the history in a folder without end, writing a
// line to standard output after each commit, until it is killed.
//   memoral_history_writer FOLDER RUN
#include "core/history/historystore.h"

#include <QTimeZone>
#include <cstdio>
#include <string>

using namespace memoral;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    HistoryStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.TakeNotice().isEmpty() || !store.IsOpen()) {
        std::printf("failed to open\n");
        return 3;
    }
    const long run = std::stol(argv[2]);
    const QDateTime start
        = QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc()).addDays(run);
    const FsrsParameters fsrs;
    for (long i = 0;; ++i) {
        const ShowingOutcome outcome { start.addSecs(i), "question " + std::to_string(i % 700),
            std::string(static_cast<size_t>(i % 200), 'a'), "section " + std::to_string(i % 13),
            static_cast<Outcome>(1 + i % OutcomeCount), 3.25 };
        if (!store.Record(outcome, fsrs)) {
            std::printf("failed: %s\n", store.TakeNotice().toUtf8().constData());
            return 3;
        }
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
}
