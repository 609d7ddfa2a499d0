#pragma once

#include "gui/windows.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace memoral {

struct SettingsFile;

// Owns every window of the run. Each window is created once, in the fixed order, and
// reaches the others through the Windows this program fills. What spans several windows
// is composed here: the start-up loader, the settings capture and the snapshot save.
class Program final : public Windows
{
    Q_DISABLE_COPY_MOVE(Program)

public:
    explicit Program(QStringList arguments);
    ~Program();

    const QStringList Arguments;

    // The windows in the order they were created.
    const std::vector<QWidget*>& Windows() const { return order_; }

    // The values "settings.ini" keeps: the settings dialog's and the catalogue window's.
    // Renews the dialog's record and undo copy, as every save does.
    SettingsFile CaptureSettings();
    // Writes "settings.ini" from the live settings (user-interface thread).
    void SaveSettings();
    // Starts the background save of "settings.ini" and "questions.saq" with the values of
    // this moment.
    void StartSnapshotSave();

    // Ends the run as a close of the catalogue window does (used for the session's end and
    // for termination signals); false when a failed save kept the program running.
    bool Shutdown();
    // The close steps have run and the main window is closed.
    bool Ended() const;

private:
    template<class Window> Window* Create();

    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<QWidget*> order_;
};

} // namespace memoral
