#pragma once

#include "core/bank/catalogue.h"
#include "core/quiz/chance.h"
#include "core/quiz/quiet.h"
#include "core/quiz/selection.h"
#include "core/settings/quizsettings.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>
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
    // What the desktop says at the moment of a tick: whether the active window is
    // full-screen, and how long the keyboard and the mouse have been idle (nothing when it
    // cannot tell). The X server's answers unless a test gives its own.
    struct DesktopSource
    {
        std::function<bool()> FullScreen;
        std::function<std::optional<uint32_t>()> IdleMs;
    };

    // The settings in force are read at the moment of use.
    QuizControl(const Controls& controls, Catalogue& catalogue, CatalogueView& view, Tray& tray,
        const QuizSettings& settings);

    // The quiz window is created after the catalogue window; the program hands it over then.
    void SetQuizWindow(TForm3* window) { quizWindow_ = window; }
    // Draws come from the program's one generator unless a test gives its own.
    void SetChance(Chance chance) { chance_ = std::move(chance); }
    void SetDesktop(DesktopSource desktop) { desktop_ = std::move(desktop); }
    void SetClock(Clock clock) { clock_ = std::move(clock); }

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

    // "Отложить" of the tray menu: the timer fires once at the snooze's end, and the
    // question that was next comes then; the selection is kept. A new snooze replaces one
    // that runs. Nothing happens while the quiz is stopped; during a showing the tray's
    // items only re-centre the question.
    void SnoozeClick(SnoozeLength length);
    // "Продолжить": the snooze ends and the usual period starts now.
    void ResumeClick();
    bool Snoozed() const { return snoozedUntil_.isValid(); }
    QDateTime SnoozedUntil() const { return snoozedUntil_; }
    QuizState State() const { return state_; }
    // The state in words after "Опрос", as the tray's tip says it.
    QString StateWords() const;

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
    // The quiz started, stopped, was held back or snoozed, or went on again.
    void StateChanged(memoral::QuizState state, const QString& words);

private:
    SelectionMode Mode(const Settings& values) const;
    bool WatchedProgramRunning() const;
    void SetCaptions(bool running);
    void Release();
    void SetState(QuizState state);
    // The interval a start or a showing sets, from the settings as they stand.
    uint32_t UsualInterval(const Settings& values) const;

    Controls c_;
    Catalogue& catalogue_;
    CatalogueView& view_;
    Tray& tray_;
    bool running_ = false;
    TForm3* quizWindow_ = nullptr;
    const QuizSettings& settings_;
    Chance chance_;
    bool showing_ = false;
    int holds_ = 0;
    bool tickWaiting_ = false;
    DesktopSource desktop_;
    Clock clock_;
    QDateTime snoozedUntil_;
    QuizState state_ = QuizState::Stopped;
    QString words_;
};

} // namespace memoral
