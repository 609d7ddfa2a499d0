/*
 * Saves snapshots of the settings and the catalogue on a thread of its own, in the order they were
 * handed in. Start queues a snapshot, and run takes one at a time and writes it with the mutex
 * released, so that callers can queue more meanwhile. The mutex guards the queue, the flags, the
 * writer and the failures; one condition wakes both the worker and WaitForAll.
 */
#include "core/bank/snapshotsave.h"

#include "core/bank/questionfile.h"
#include "core/bank/workingfile.h"
#include "core/settings/savesettings.h"
#include "core/system/error.h"

#include <QMutexLocker>

namespace memoral {

// Each part has its own try, so settings that fail to be written do not keep the spare copy from
// being saved.
TThrSave::Failures WriteSnapshot(const TThrSave::Snapshot& snapshot)
{
    TThrSave::Failures failures;
    try {
        WriteSettings(snapshot.Settings);
    } catch (...) {
        failures.push_back(std::current_exception());
    }
    if (snapshot.Learning) {
        try {
            WriteLearningSettings(*snapshot.Learning);
        } catch (...) {
            failures.push_back(std::current_exception());
        }
    }
    if (snapshot.Catalogue) {
        try {
            SaveBank(*snapshot.Catalogue, SpareCopyPath());
        } catch (...) {
            failures.push_back(std::current_exception());
        }
    }
    return failures;
}

TThrSave::TThrSave()
    : writer_(WriteSnapshot)
{
}

TThrSave::~TThrSave()
{
    {
        QMutexLocker lock(&mutex_);
        ending_ = true;
        changed_.wakeAll();
    }
    wait();
}

void TThrSave::Start(
    SettingsFile settings, const Sections& sections, std::optional<LearningSettings> learning)
{
    Snapshot snapshot { std::move(settings), std::nullopt, std::move(learning) };
    // An empty catalogue (no section, or only an empty root) has no spare copy.
    if (!IsEmptyCatalogue(sections))
        snapshot.Catalogue = sections;
    {
        QMutexLocker lock(&mutex_);
        queue_.push_back(std::move(snapshot));
        changed_.wakeAll();
    }
    if (!isRunning())
        start(QThread::LowPriority);
}

void TThrSave::WaitForAll()
{
    {
        QMutexLocker lock(&mutex_);
        // The queue alone is not enough: the snapshot being written has already left it.
        while (!queue_.empty() || writing_)
            changed_.wait(&mutex_);
    }
    TellFailures();
}

int TThrSave::Waiting() const
{
    QMutexLocker lock(&mutex_);
    return static_cast<int>(queue_.size());
}

void TThrSave::SetWriter(Writer writer)
{
    QMutexLocker lock(&mutex_);
    writer_ = std::move(writer);
}

void TThrSave::run()
{
    QMutexLocker lock(&mutex_);
    for (;;) {
        while (queue_.empty() && !ending_)
            changed_.wait(&mutex_);
        // Empty here means that ending_ is set; with two snapshots still queued at destruction,
        // both are written first.
        if (queue_.empty())
            return;
        const Snapshot snapshot = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Copied under the lock, so a SetWriter during the write takes effect from the next
        // snapshot.
        const Writer write = writer_;
        lock.unlock();
        Failures failures;
        try {
            failures = write(snapshot);
        } catch (...) {
            failures.push_back(std::current_exception());
        }
        lock.relock();
        writing_ = false;
        if (!failures.empty()) {
            failures_.insert(failures_.end(), failures.begin(), failures.end());
            // Told on the user-interface thread, where this object lives.
            QMetaObject::invokeMethod(this, &TThrSave::TellFailures, Qt::QueuedConnection);
        }
        changed_.wakeAll();
    }
}

void TThrSave::TellFailures()
{
    Failures failures;
    {
        QMutexLocker lock(&mutex_);
        // Taking the whole list tells each failure once: after WaitForAll has told them, the
        // queued call finds none. Emitting without the lock lets a slot call Start.
        failures.swap(failures_);
    }
    for (const std::exception_ptr& failure : failures)
        emit Failed(failure);
}

} // namespace memoral
