#pragma once

#include "core/bank/catalogue.h"
#include "core/history/fsrs.h"
#include "core/history/outcome.h"
#include "core/quiz/chance.h"
#include "core/quiz/quiet.h"
#include "core/quiz/selection.h"
#include "core/settings/quizsettings.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QTimer;

namespace memoral {

class CatalogueView;
class HistoryStore;
class TForm3;
class TMenuItem;
class Tray;
class WallClockTimer;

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

    // Milliseconds of a clock that only goes forward, for the time a wait has lasted.
    using SteadyClock = std::function<int64_t()>;

    // The settings in force are read at the moment of use.
    QuizControl(const Controls& controls, Catalogue& catalogue, CatalogueView& view, Tray& tray,
        const QuizSettings& settings);
    ~QuizControl() override;

    // The quiz window is created after the catalogue window; the program hands it over then.
    void SetQuizWindow(TForm3* window) { quizWindow_ = window; }
    // Draws come from the program's one generator unless a test gives its own.
    void SetChance(Chance chance) { chance_ = std::move(chance); }
    void SetDesktop(DesktopSource desktop) { desktop_ = std::move(desktop); }
    // The wall clock of snoozes, the active hours, due times and the history; a clock of a
    // test's own is read only when the quiz looks (ClockChanged stands for the system's
    // wake-up then).
    void SetClock(Clock clock);
    void SetSteadyClock(SteadyClock clock) { steady_ = std::move(clock); }
    // The learning history each showing's outcome goes to, and "по интервалам" reads.
    void SetHistory(HistoryStore* history) { history_ = history; }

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

    // The settings in force changed (the settings dialog): a changed period takes effect at
    // once, the time already waited counting; a wait for the active hours or for a due
    // question looks again.
    void SettingsChanged();
    // The machine woke up or its clock was set: a wait for a time of day that has come ends.
    void ClockChanged();

    // One showing's end: recorded in the history with the question's texts and section (the
    // question shown), its memory renewed; a notice of the history is shown in the error box
    // and the quiz goes on.
    void RecordOutcome(Outcome outcome, double seconds);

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
    // What the timer waits for now.
    enum class WaitKind
    {
        None,
        Period, // the period after a start or a showing
        CheckEvery, // the next look for a watched program or a full-screen window
        Typing, // the next look for a pause in the user's typing
        Until // a time of day (a snooze's end, the active hours, a due question)
    };
    // The values a wait of the period was worked out from.
    struct PeriodBasis
    {
        bool FixedPeriod = false;
        int32_t Period = 0;
        int32_t PeriodMin = 0;
        int32_t PeriodMax = 0;
        int32_t CheckEvery = 0;
        LearningSettings Learning;
        friend bool operator==(const PeriodBasis&, const PeriodBasis&) = default;
    };
    PeriodBasis BasisOf(const QuizSettings& values) const;
    // "по интервалам" at now: the question to ask, or when the next one is due.
    struct SpacedPick
    {
        std::optional<Position> At;
        QDateTime NextDue; // invalid: nothing will be due
    };
    SpacedPick PickSpaced(const QuizSettings& values, const QDateTime& now);
    // The checked questions of the quiz with their memories, in list order.
    void CandidateMemories(
        std::vector<Position>* positions, std::vector<const MemoryState*>* memories);
    void ReadMemories();
    FsrsParameters Fsrs() const;
    // The period after a start or a showing: fixed, drawn at random, or, "по интервалам"
    // with the random period, the day's questions spread within its bounds.
    uint32_t NextPeriod(const QuizSettings& values, const QDateTime& now);
    // The timer set for the next tick, the state told; with a target, the wall clock ends
    // the wait when it shows that time (after a sleep, say) even before the timer does.
    void WaitFor(uint32_t interval, WaitKind kind, QuizState state);
    void WaitUntil(const QDateTime& target, QuizState state, const QDateTime& now);
    void WaitUntil(uint32_t interval, WaitKind kind, QuizState state, const QDateTime& target);
    void WallClockReached();
    void ShowQuestion(const Position& at);
    QString Words(QuizState state, const QDateTime& now) const;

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
    SteadyClock steady_;
    QDateTime snoozedUntil_;
    QuizState state_ = QuizState::Stopped;
    QString words_;

    WallClockTimer* wallClock_ = nullptr;
    WaitKind wait_ = WaitKind::None;
    int64_t waitStartedMs_ = 0;
    PeriodBasis basis_;
    LearningSettings waitLearning_;
    QDateTime waitUntil_; // the time of day waited for, when wait_ is Until

    HistoryStore* history_ = nullptr;
    // The memories of the questions the history knows, by QuestionHash, read once a quiz
    // needs them and kept up to date by its outcomes.
    std::unordered_map<int64_t, MemoryState> memories_;
    bool memoriesRead_ = false;
    // "по интервалам" with "повторять вопрос пока нет верного ответа": the question to ask
    // again.
    std::optional<Position> askAgain_;
    // The question on show: its texts and section path as they were when it was filled.
    struct Asked
    {
        std::string Question;
        std::string Answer;
        std::string Section;
    };
    std::optional<Asked> asked_;
};

} // namespace memoral
