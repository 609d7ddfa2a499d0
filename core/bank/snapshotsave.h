#pragma once

#include "core/bank/questionbank.h"
#include "core/settings/settingsfile.h"

#include <QThread>
#include <optional>

namespace memoral {

// Writes "settings.ini" and the spare copy "questions.saq" beside the user-interface
// thread. Everything it writes is captured when it is started, on the user-interface
// thread, so it shows the state at the moment of the press whatever happens afterwards.
class TThrSave final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TThrSave)

public:
    // Takes the settings captured on the user-interface thread and (unless the catalogue is
    // empty) a copy of the catalogue, then starts at one step below normal priority; the
    // thread frees itself when done.
    static TThrSave* Start(SettingsFile settings, const QuestionBank& bank);
    // Exit waits for every running save, so two writes of a file never overlap.
    static void WaitForAll();

protected:
    void run() override;

private:
    TThrSave(SettingsFile settings, std::optional<Sections> catalogue);

    SettingsFile settings_;
    std::optional<Sections> catalogue_;
};

} // namespace memoral
