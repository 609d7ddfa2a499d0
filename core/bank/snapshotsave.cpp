#include "core/bank/snapshotsave.h"

#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "core/settings/savesettings.h"

#include <QMutex>
#include <QWaitCondition>

namespace memoral {

namespace {
QMutex runningMutex;
QWaitCondition allDone;
int running = 0;
} // namespace

TThrSave::TThrSave(SettingsFile settings, std::optional<Sections> catalogue)
    : settings_(std::move(settings))
    , catalogue_(std::move(catalogue))
{
}

TThrSave* TThrSave::Start(SettingsFile settings, const QuestionBank& bank)
{
    std::optional<Sections> catalogue;
    // An empty catalogue (no section, or only an empty root) has no spare copy.
    if (!bank.IsEmptyCatalogue())
        catalogue = bank.Themes;
    auto* worker = new TThrSave(std::move(settings), std::move(catalogue));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    {
        QMutexLocker lock(&runningMutex);
        ++running;
    }
    worker->start(QThread::LowPriority);
    return worker;
}

void TThrSave::WaitForAll()
{
    QMutexLocker lock(&runningMutex);
    while (running > 0)
        allDone.wait(&runningMutex);
}

void TThrSave::run()
{
    // Errors here end the thread without a message; the files keep their old contents.
    try {
        WriteSettings(settings_);
        if (catalogue_)
            SaveBank(*catalogue_, SpareCopyPath());
    } catch (...) {
    }
    QMutexLocker lock(&runningMutex);
    --running;
    allDone.wakeAll();
}

} // namespace memoral
