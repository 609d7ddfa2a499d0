#pragma once

#include "core/bank/snapshotsave.h"
#include "core/settings/quizsettings.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace memoral {

struct SettingsFile;
class HistoryStore;
class StatisticsWindow;
class TF5CS;
class SingleInstance;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm6;
class TForm8;
class TForm7;
class TForm9;
class TF5;

// Owns every window of the run and hands each what it needs: no window finds another by
// itself. Each window is created once, in the fixed order. What spans several windows is
// composed here: the settings in force, the start-up loader, the settings capture, the
// snapshot save and the exit.
class Program final
{
    Q_DISABLE_COPY_MOVE(Program)

public:
    explicit Program(QStringList arguments);
    ~Program();

    const QStringList Arguments;

    // The windows the program created, each once; a window created later is still null
    // while an earlier one is being built.
    TF5CS* F5CS = nullptr;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm6* Form6 = nullptr;
    TForm8* Form8 = nullptr;
    TForm7* Form7 = nullptr;
    TForm9* Form9 = nullptr;
    TF5* F5 = nullptr;
    // The same in the order they were created.
    const std::vector<QWidget*>& Windows() const { return order_; }
    // "Статистика", made the first time "Опрос" › "Статистика" opens it; null until then.
    StatisticsWindow* Statistics() const { return statistics_.get(); }
    // The learning history beside the catalogue ("history.db"), open for the whole run.
    HistoryStore& History() { return *history_; }

    // The settings in force: what the settings dialog shows, what the quiz reads.
    const QuizSettings& SettingsInForce() const { return settings_; }
    // The values "settings.ini" keeps: the settings in force (or, while the settings dialog
    // is open with unsaved changes, its snapshot, which a close without saving would put
    // back) and the catalogue window's sizes. The dialog's undo snapshot stays as it is.
    SettingsFile CaptureSettings() const;
    // Writes "settings.ini" and "memoral.ini" with the values of this moment (user-interface
    // thread); a failed write is shown in the error box.
    void SaveSettings();
    // Starts the background save of "settings.ini" and "questions.saq" with the values of
    // this moment; the dialog does not wait for it, and a failed write is shown in the error
    // box once the save thread is done with it.
    void StartSnapshotSave();
    // The saves started from the settings dialog.
    TThrSave& SnapshotSaves() { return saves_; }

    // The exit's saves: the quiz stopped, "questions.qls" written (when that fails, the error
    // box and false), the snapshot saves still queued waited for, "settings.ini" written.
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
    // A later copy that the guard turned away asks this one to come forward: the catalogue
    // window comes back (un-minimised, raised, activated) unless it is in the tray.
    void ListenToLaterCopies(SingleInstance& guard);

private:
    template<class Window, class... Needs> Window* Create(Needs&&... needs);
    // "Опрос" › "Статистика": the window made at its first use, read afresh, brought up.
    void OpenStatistics();
    // A question chosen in the statistics window: the viewer shows it as the catalogue
    // holds it (or as the history knows it, when no longer there).
    void ShowInViewer(const std::string& question, const std::string& answer);

    QuizSettings settings_;
    TThrSave saves_;
    std::unique_ptr<HistoryStore> history_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<QWidget*> order_;
    std::unique_ptr<StatisticsWindow> statistics_;
};

} // namespace memoral
