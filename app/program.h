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
// is composed here: the start-up loader, the settings capture, the snapshot save and the
// exit.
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
    // The dialog's undo snapshot stays as it is.
    SettingsFile CaptureSettings() const;
    // Writes "settings.ini" from the live settings (user-interface thread).
    void SaveSettings();
    // Starts the background save of "settings.ini" and "questions.saq" with the values of
    // this moment.
    void StartSnapshotSave();

    // The exit's saves: the quiz stopped, "questions.qls" written (when that fails, the error
    // box and false), a snapshot save still running waited for, "settings.ini" written.
    // The desktop session's end runs only these.
    bool SaveAtExit();
    // The exit: its saves, then the end of the run; false when a failed save kept the
    // program running. A close of the catalogue window (its "Выход" and the tray's) runs it.
    bool Exit();
    // Ends the run as a close of the catalogue window does, once (used for termination
    // signals); false when a failed save kept the program running.
    bool Shutdown();
    // The close steps have run and the main window is closed.
    bool Ended() const;

private:
    template<class Window> Window* Create();

    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<QWidget*> order_;
};

} // namespace memoral
