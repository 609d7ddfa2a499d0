#include "core/bank/snapshotsave.h"

#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "core/settings/savesettings.h"

#include <QMutex>
#include <QWaitCondition>

namespace memoral {

namespace {
QMutex stateMutex;
QWaitCondition changed;
int running = 0;
int waiting = 0;
// The turn the next save gets, and the turn whose writes may run now.
uint64_t nextTurn = 0;
uint64_t currentTurn = 0;
std::function<void()> beforeWriting;
} // namespace

TThrSave::TThrSave(SettingsFile settings, std::optional<Sections> catalogue, uint64_t turn)
    : settings_(std::move(settings))
    , catalogue_(std::move(catalogue))
    , turn_(turn)
{
}

TThrSave* TThrSave::Start(SettingsFile settings, const Sections& sections)
{
    std::optional<Sections> catalogue;
    // An empty catalogue (no section, or only an empty root) has no spare copy.
    if (!IsEmptyCatalogue(sections))
        catalogue = sections;
    uint64_t turn = 0;
    {
        QMutexLocker lock(&stateMutex);
        turn = nextTurn++;
        ++running;
    }
    auto* worker = new TThrSave(std::move(settings), std::move(catalogue), turn);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
    return worker;
}

void TThrSave::WaitForAll()
{
    QMutexLocker lock(&stateMutex);
    while (running > 0)
        changed.wait(&stateMutex);
}

int TThrSave::Waiting()
{
    QMutexLocker lock(&stateMutex);
    return waiting;
}

void TThrSave::SetBeforeWriting(std::function<void()> hook)
{
    QMutexLocker lock(&stateMutex);
    beforeWriting = std::move(hook);
}

void TThrSave::run()
{
    std::function<void()> hook;
    {
        // Threads may start in any order; the writes keep the order of the presses.
        QMutexLocker lock(&stateMutex);
        ++waiting;
        while (currentTurn != turn_)
            changed.wait(&stateMutex);
        --waiting;
        hook = beforeWriting;
    }
    if (hook)
        hook();
    // Errors here end the thread without a message; the files keep their old contents.
    try {
        WriteSettings(settings_);
        if (catalogue_)
            SaveBank(*catalogue_, SpareCopyPath());
    } catch (...) {
    }
    QMutexLocker lock(&stateMutex);
    ++currentTurn;
    --running;
    changed.wakeAll();
}

} // namespace memoral
