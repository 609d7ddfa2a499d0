#pragma once

#include "core/bank/questionbank.h"
#include "core/settings/settingsfile.h"

#include <QThread>
#include <cstdint>
#include <functional>
#include <optional>

namespace memoral {

// Writes "settings.ini" and the spare copy "questions.saq" beside the user-interface
// thread. Everything it writes is captured when it is started, on the user-interface
// thread, so it shows the state at the moment of the press whatever happens afterwards.
// Saves started one after another write one after another, in the order they were
// started, so the files always end with the values of the latest press.
class TThrSave final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TThrSave)

public:
    // Takes the settings captured on the user-interface thread and (unless the catalogue is
    // empty) a copy of the catalogue's sections, then starts at one step below normal
    // priority; the thread frees itself when done.
    static TThrSave* Start(SettingsFile settings, const Sections& sections);
    // Exit waits for every running save, so two writes of a file never overlap.
    static void WaitForAll();
    // Saves started and waiting for an earlier one to finish its writes.
    static int Waiting();
    // Runs on the save's thread once its turn has come, just before it writes; tests hold a
    // save there to see that a later one waits. Set it while no save runs.
    static void SetBeforeWriting(std::function<void()> hook);

protected:
    void run() override;

private:
    TThrSave(SettingsFile settings, std::optional<Sections> catalogue, uint64_t turn);

    SettingsFile settings_;
    std::optional<Sections> catalogue_;
    // The order of the press: this save writes once every earlier one has written.
    uint64_t turn_;
};

} // namespace memoral
