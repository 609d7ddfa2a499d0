#pragma once

#include "core/bank/questionbank.h"
#include "core/settings/learningsettings.h"
#include "core/settings/settingsfile.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace memoral {

// The background save behind "ОК" and "Применить": writes "settings.ini", "memoral.ini" and
// the spare copy "questions.saq" beside the user-interface thread. One thread, at one step below
// normal priority, takes the saves in the order they were started, so the files always end with the
// values of the latest press. Everything a save writes is captured when it is started, on the
// user-interface thread, so it shows the state at the moment of the press whatever happens
// afterwards. A write that fails is told on the user-interface thread (Failed).
class TThrSave final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TThrSave)

public:
    // What one save writes: the settings, the learning settings when given, and the
    // catalogue unless it was empty.
    struct Snapshot
    {
        SettingsFile Settings;
        std::optional<Sections> Catalogue;
        std::optional<LearningSettings> Learning;
    };
    // The errors of the writes that failed, each an Error naming the file and why.
    using Failures = std::vector<std::exception_ptr>;
    // The writes of one save. WriteSnapshot unless a test gives its own.
    using Writer = std::function<Failures(const Snapshot&)>;

    // Lives on the user-interface thread; the save thread starts with the first save.
    TThrSave();
    // Writes what is still queued, then the thread ends.
    ~TThrSave() override;

    // Queues a save of the settings captured on the user-interface thread and (unless the
    // catalogue is empty) a copy of the catalogue; returns at once.
    void Start(SettingsFile settings, const Sections& sections,
        std::optional<LearningSettings> learning = std::nullopt);
    // On the user-interface thread: waits until every save started so far has written, and
    // tells the failures among them before it returns.
    void WaitForAll();
    // Saves started and not yet writing.
    int Waiting() const;
    // Set it while no save runs.
    void SetWriter(Writer writer);

signals:
    // A write failed; the error says which file and why, in Russian. On the thread this
    // object lives on, once per failure.
    void Failed(std::exception_ptr error);

protected:
    void run() override;

private:
    // Emits Failed for every failure not told yet.
    void TellFailures();

    mutable QMutex mutex_;
    QWaitCondition changed_;
    std::deque<Snapshot> queue_;
    bool writing_ = false;
    bool ending_ = false;
    Failures failures_;
    Writer writer_;
};

// The writes of one save: "settings.ini", "memoral.ini" when there are learning settings,
// then "questions.saq" when there is a catalogue to copy; each failure leaves the old file
// whole.
TThrSave::Failures WriteSnapshot(const TThrSave::Snapshot& snapshot);

} // namespace memoral
