#pragma once

#include "core/bank/questionbank.h"
#include "core/quiz/chance.h"
#include "core/quiz/selection.h"
#include "core/settings/settingsfile.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace memoral {

class CatalogueView;
class TForm3;
class TMenuItem;
class Tray;

// The quiz: start and stop, the tick of the catalogue window's timer, the periods and the
// diagnostic message of the list header "Счет".
class QuizControl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuizControl)

public:
    struct Controls
    {
        QTimer* Timer1 = nullptr; // the tick
        QTimer* Timer2 = nullptr; // never fires; start and stop switch it off
        TMenuItem* N14 = nullptr; // "Старт" / "Стоп" of the main menu
        TMenuItem* N29 = nullptr; // "Старт" / "Стоп" of the tray menu
    };
    // The live settings: the settings dialog's controls as they stand at the moment of use.
    struct SettingsSource
    {
        std::function<Settings()> Values;
        std::function<std::vector<std::string>()> WatchList;
    };

    QuizControl(const Controls& controls, QuestionBank& bank, CatalogueView& view, Tray& tray);

    // The quiz window and the settings dialog are created after the catalogue window; the
    // program hands them over then.
    void SetQuizWindow(TForm3* window) { quizWindow_ = window; }
    void SetSettings(SettingsSource settings) { settings_ = std::move(settings); }
    // Draws come from the program's one generator unless a test gives its own.
    void SetChance(Chance chance) { chance_ = std::move(chance); }

    // A quiz runs: started and not stopped since.
    bool Running() const { return running_; }
    // Starts a stopped quiz, stops a running one. A start without a checked question shows
    // its message and leaves the quiz stopped.
    void StartStopQuiz();
    // "Старт" / "Стоп" of the main menu: a start with tray-on-start hides the window to the
    // tray.
    void N14Click();
    // The same of the tray menu: the icon is there already, so only the window is hidden.
    void N29Click();
    void Timer1Timer();
    // The message of the list header "Счет".
    void ListView1ColumnClick(int column);

    // The catalogue was replaced or merged under a running quiz: the positions taken at the
    // start name other questions now, so the lists are rebuilt as at a start.
    void CatalogueReplaced();

    // Holds the tick: a tick that comes while any hold lasts waits, and runs as soon as the
    // last hold ends, so that no question pops up into a typed password or a drag.
    class TickHold
    {
    public:
        explicit TickHold(QuizControl& quiz);
        ~TickHold();
        TickHold(const TickHold&) = delete;
        TickHold& operator=(const TickHold&) = delete;

    private:
        QuizControl& quiz_;
    };
    bool Held() const { return holds_ > 0; }

    QuizSelection selection;

signals:
    // The quiz window asks a question from now until ShowingEnded.
    void ShowingStarted();
    void ShowingEnded();

private:
    SelectionMode Mode(const Settings& values) const;
    bool WatchedProgramRunning() const;
    void SetCaptions(bool running);
    void Release();

    Controls c_;
    QuestionBank& bank_;
    CatalogueView& view_;
    Tray& tray_;
    bool running_ = false;
    TForm3* quizWindow_ = nullptr;
    SettingsSource settings_;
    Chance chance_;
    bool showing_ = false;
    int holds_ = 0;
    bool tickWaiting_ = false;
};

} // namespace memoral
