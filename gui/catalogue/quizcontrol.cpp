// The quiz's run: start and stop, the tick and its periods, the holds, and each showing's
// outcome in the learning history.
#include "gui/catalogue/quizcontrol.h"

#include "core/history/historystore.h"
#include "core/history/questionkey.h"
#include "core/quiz/activehours.h"
#include "core/quiz/period.h"
#include "core/quiz/spaced.h"
#include "core/quiz/wallclock.h"
#include "core/quiz/watch.h"
#include "core/settings/timeofday.h"
#include "core/system/cp1251.h"
#include "core/system/random.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/tray.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/desktopstate.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/menuitem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace memoral {

namespace {

QuizControl::SteadyClock SystemSteadyClock()
{
    return [] {
        static const QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.elapsed();
    };
}

// A timer's interval is an int of milliseconds; a wait beyond it is looked at again then.
int TimerInterval(int64_t ms)
{
    return static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max()));
}

} // namespace

QuizControl::QuizControl(const Controls& controls, Catalogue& catalogue, CatalogueView& view,
    Tray& tray, const QuizSettings& settings)
    : c_(controls)
    , catalogue_(catalogue)
    , view_(view)
    , tray_(tray)
    , settings_(settings)
    , chance_(ChanceFrom(RandomGenerator()))
    , desktop_ { ActiveWindowFullScreen, InputIdleMilliseconds }
    , clock_(SystemClock())
    , steady_(SystemSteadyClock())
    , wallClock_(new WallClockTimer(this))
{
    c_.Timer1->setSingleShot(false);
    // A coarse timer fires up to 5 % early or late; still one timer, no polling.
    c_.Timer1->setTimerType(Qt::PreciseTimer);
    connect(wallClock_, &WallClockTimer::Reached, this, &QuizControl::WallClockReached);
}

QuizControl::~QuizControl() = default;

void QuizControl::SetClock(Clock clock)
{
    clock_ = std::move(clock);
    // A clock of the test's own: the wall-clock wait reads it, not the system's timers.
    const QDateTime target = wallClock_->Target();
    delete wallClock_;
    wallClock_ = new WallClockTimer(clock_, this);
    connect(wallClock_, &WallClockTimer::Reached, this, &QuizControl::WallClockReached);
    if (target.isValid())
        wallClock_->Start(target);
}

SelectionMode QuizControl::Mode(const Settings& values) const
{
    return SelectionMode { !values.InOrder, values.NoRepeats, values.LowScoreFirst };
}

bool QuizControl::WatchedProgramRunning() const
{
    return AnyWatchedProgramRunning(settings_.WatchList);
}

void QuizControl::SetCaptions(bool running)
{
    for (TMenuItem* item : { c_.N14, c_.N29 }) {
        item->setText(running ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
        item->SetImageIndex(running ? MenuImage::Stop : MenuImage::Start);
    }
}

void QuizControl::StartStopQuiz()
{
    if (running_) {
        c_.Timer1->stop();
        c_.Timer2->stop();
        wallClock_->Stop();
        running_ = false;
        selection.Stop();
        SetCaptions(false);
        snoozedUntil_ = {};
        wait_ = WaitKind::None;
        askAgain_.reset();
        memories_.clear();
        memoriesRead_ = false;
        SetState(QuizState::Stopped);
        return;
    }
    const Settings values = settings_.Record;
    if (!selection.Start(catalogue_.Themes(), Mode(values), chance_)) {
        Dialogs().MessageBox(QStringLiteral("Список вопросов пуст, либо не отмечен ни один вопрос"),
            QCoreApplication::applicationName(), QMessageBox::NoIcon, QMessageBox::Ok,
            QMessageBox::Ok);
        return;
    }
    running_ = true;
    SetCaptions(true);
    c_.Timer2->stop();
    WaitFor(NextPeriod(settings_, clock_()), WaitKind::Period, QuizState::Running);
}

uint32_t QuizControl::UsualInterval(const Settings& values) const
{
    return NextQuizInterval(
        values.FixedPeriod, values.Period, values.PeriodMin, values.PeriodMax, chance_);
}

uint32_t QuizControl::NextPeriod(const QuizSettings& values, const QDateTime& now)
{
    const Settings& record = values.Record;
    if (!values.Learning.Intervals || record.FixedPeriod)
        return UsualInterval(record);
    // The questions still to ask before the active hours (or the day) end, spread over the
    // time left, within the random period's bounds.
    std::vector<Position> positions;
    std::vector<const MemoryState*> memories;
    CandidateMemories(&positions, &memories);
    const std::optional<ActiveWindow> window = ActiveWindowAt(values.Learning.Hours, now);
    const QDateTime end
        = window ? window->End : WallClockAt(now.date().addDays(1), QTime(0, 0), now);
    const int32_t introduced = history_ ? history_->IntroducedOn(now.date()) : 0;
    const int64_t questions = QuestionsToAskBy(
        memories, end.toMSecsSinceEpoch(), introduced, values.Learning.NewPerDay);
    const int64_t seconds
        = SpreadPeriodSeconds(questions, SpreadSecondsLeft(values.Learning.Hours, now),
            TimeOfDaySeconds(record.PeriodMin), TimeOfDaySeconds(record.PeriodMax));
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 1, 86399) * 1000);
}

QuizControl::PeriodBasis QuizControl::BasisOf(const QuizSettings& values) const
{
    const Settings& record = values.Record;
    PeriodBasis basis;
    basis.FixedPeriod = record.FixedPeriod;
    basis.CheckEvery = TimeOfDaySeconds(record.CheckEvery);
    basis.Learning.Intervals = values.Learning.Intervals;
    if (record.FixedPeriod) {
        basis.Period = TimeOfDaySeconds(record.Period);
    } else {
        basis.PeriodMin = TimeOfDaySeconds(record.PeriodMin);
        basis.PeriodMax = TimeOfDaySeconds(record.PeriodMax);
        // The spread depends on the hours and the day's limit too.
        if (values.Learning.Intervals)
            basis.Learning = values.Learning;
    }
    return basis;
}

void QuizControl::WaitFor(uint32_t interval, WaitKind kind, QuizState state)
{
    WaitUntil(interval, kind, state, {});
}

void QuizControl::WaitUntil(const QDateTime& target, QuizState state, const QDateTime& now)
{
    WaitUntil(static_cast<uint32_t>(std::min<int64_t>(
                  std::max<qint64>(0, now.msecsTo(target)), std::numeric_limits<int>::max())),
        WaitKind::Until, state, target);
}

void QuizControl::WaitUntil(
    uint32_t interval, WaitKind kind, QuizState state, const QDateTime& target)
{
    wallClock_->Stop();
    c_.Timer1->stop();
    c_.Timer1->setInterval(TimerInterval(interval));
    wait_ = kind;
    waitStartedMs_ = steady_();
    basis_ = BasisOf(settings_);
    waitLearning_ = settings_.Learning;
    waitUntil_ = target;
    // A quiz stopped meanwhile (the program is ending) stays stopped.
    if (!running_)
        return;
    c_.Timer1->start();
    // The monotonic timer stands still while the machine sleeps; for a time of day the wall
    // clock decides.
    if (target.isValid())
        wallClock_->Start(target);
    SetState(state);
}

void QuizControl::WallClockReached()
{
    if (!running_ || showing_ || !c_.Timer1->isActive())
        return;
    c_.Timer1->stop();
    Timer1Timer();
}

void QuizControl::ClockChanged()
{
    wallClock_->Recheck();
}

void QuizControl::N14Click()
{
    // The catalogue window is disabled while a question is up; this keeps it so for any
    // other way in.
    if (showing_)
        return;
    StartStopQuiz();
    if (running_ && settings_.Record.TrayOnStart)
        tray_.MinimiseToTray();
}

void QuizControl::N29Click()
{
    if (showing_) {
        tray_.CenterQuizWindow();
        return;
    }
    StartStopQuiz();
    if (running_ && settings_.Record.TrayOnStart)
        tray_.HideWindow();
}

void QuizControl::Timer1Timer()
{
    // 1. Ticks never overlap.
    c_.Timer1->stop();
    wallClock_->Stop();
    if (Held()) {
        tickWaiting_ = true;
        return;
    }
    const QDateTime now = clock_();
    // A snooze comes first: a tick before its end (the hold above let one through, or the
    // clock was set back) waits for the rest of it.
    if (Snoozed()) {
        if (now < snoozedUntil_) {
            WaitUntil(snoozedUntil_, QuizState::Snoozed, now);
            return;
        }
        snoozedUntil_ = {};
    }
    QuizSettings values = settings_;
    // Outside the active hours the tick waits for their next beginning.
    if (!InsideActiveHours(values.Learning.Hours, now)) {
        const QDateTime begin = NextActiveBegin(values.Learning.Hours, now);
        if (begin.isValid())
            WaitUntil(begin, QuizState::OutsideHours, now);
        else
            WaitFor(CheckEveryInterval(values.Record.CheckEvery), WaitKind::Until,
                QuizState::OutsideHours);
        return;
    }

    // 2-3. A watched program postpones the question, and so does a full-screen window; the
    // selection waits with them. Typing in another program makes the tick look again soon,
    // so the question comes at the first pause instead of taking the keys.
    if (WatchedProgramRunning()) {
        WaitFor(CheckEveryInterval(values.Record.CheckEvery), WaitKind::CheckEvery,
            QuizState::WatchedProgram);
        return;
    }
    if (desktop_.FullScreen && desktop_.FullScreen()) {
        WaitFor(CheckEveryInterval(values.Record.CheckEvery), WaitKind::CheckEvery,
            QuizState::FullScreen);
        return;
    }
    if (desktop_.IdleMs && UserIsTyping(desktop_.IdleMs())) {
        WaitFor(TypingCheckMs, WaitKind::Typing, QuizState::Running);
        return;
    }

    // 4. The question at the cursor, unless the catalogue changed so that the cursor no
    // longer names one: then the lists are rebuilt as at a start. "По интервалам" asks the
    // question that is due, or a new one, or waits for the next due time.
    std::optional<Position> shown;
    if (values.Learning.Intervals) {
        const SpacedPick pick = PickSpaced(values, now);
        if (!pick.At) {
            QDateTime due = pick.NextDue;
            // Nothing pops up outside the hours, so the next question comes when both allow.
            if (due.isValid() && !InsideActiveHours(values.Learning.Hours, due))
                due = NextActiveBegin(values.Learning.Hours, due);
            if (due.isValid())
                WaitUntil(due, QuizState::NothingDue, now);
            else
                WaitFor(NextPeriod(values, now), WaitKind::Until, QuizState::NothingDue);
            return;
        }
        shown = pick.At;
    } else {
        shown = selection.PositionToShow(catalogue_.Themes(), Mode(values.Record), chance_);
    }
    if (shown && quizWindow_) {
        ShowQuestion(*shown);
        // The dialog may have been changed while the question was up.
        values = settings_;
        // 5. The same question comes again until it is answered right, when asked to.
        const bool again = values.Record.RepeatUntilRight && !quizWindow_->AnsweredRight();
        askAgain_.reset();
        if (values.Learning.Intervals) {
            if (again)
                askAgain_ = shown;
        } else if (!again) {
            selection.MoveOn(catalogue_.Themes(), Mode(values.Record), chance_);
        }
    }
    // 6-7. The next period starts now, after the window closed.
    WaitFor(NextPeriod(values, clock_()), WaitKind::Period, QuizState::Running);
}

void QuizControl::ShowQuestion(const Position& at)
{
    const TTest& question = catalogue_.Themes()[static_cast<size_t>(at.Section)]
                                .Tests[static_cast<size_t>(at.Question)];
    asked_ = Asked { question.Que, question.Ans, SectionPath(catalogue_.Themes(), at.Section) };
    quizWindow_->SetSteadyClock(steady_);
    quizWindow_->Fill(catalogue_, at);
    // The quiz window tells how the showing ended, and the seconds until its answer.
    std::optional<std::pair<Outcome, double>> ended;
    const QMetaObject::Connection closed = connect(
        quizWindow_, &TForm3::ShowingClosed, this, [&ended](const ShowingOutcome& outcome) {
            ended = { outcome.Result, outcome.Seconds };
        });
    showing_ = true;
    emit ShowingStarted();
    quizWindow_->ShowQuestion();
    showing_ = false;
    emit ShowingEnded();
    disconnect(closed);
    if (ended)
        RecordOutcome(ended->first, ended->second);
    asked_.reset();
}

FsrsParameters QuizControl::Fsrs() const
{
    FsrsParameters parameters;
    parameters.Retention = settings_.Learning.Retention;
    return parameters;
}

void QuizControl::RecordOutcome(Outcome outcome, double seconds)
{
    if (!history_ || !asked_)
        return;
    const ShowingOutcome showing { clock_(), asked_->Question, asked_->Answer, asked_->Section,
        outcome, seconds };
    if (const std::optional<MemoryState> memory = history_->Record(showing, Fsrs());
        memory && memoriesRead_)
        memories_[QuestionHash(showing.Question, showing.Answer)] = *memory;
    // The history's trouble (a damaged file moved aside, a full disk) is told once; the
    // quiz goes on either way.
    if (const QString notice = history_->TakeNotice(); !notice.isEmpty())
        ShowError(notice);
}

void QuizControl::ReadMemories()
{
    if (memoriesRead_)
        return;
    memoriesRead_ = true;
    memories_.clear();
    if (!history_)
        return;
    for (const QuestionMemory& known : history_->Memories())
        memories_[known.Hash] = known.Memory;
    if (const QString notice = history_->TakeNotice(); !notice.isEmpty())
        ShowError(notice);
}

void QuizControl::CandidateMemories(
    std::vector<Position>* positions, std::vector<const MemoryState*>* memories)
{
    ReadMemories();
    const Sections& themes = catalogue_.Themes();
    // The catalogue changed under the quiz: the checked questions as they are now.
    if (std::any_of(selection.Candidates.begin(), selection.Candidates.end(),
            [&themes](const Position& at) { return !NamesQuestion(themes, at); }))
        selection.Restart(themes, Mode(settings_.Record), chance_);
    positions->reserve(selection.Candidates.size());
    memories->reserve(selection.Candidates.size());
    for (const Position& at : selection.Candidates) {
        const TTest& question
            = themes[static_cast<size_t>(at.Section)].Tests[static_cast<size_t>(at.Question)];
        const auto known = memories_.find(QuestionHash(question.Que, question.Ans));
        positions->push_back(at);
        memories->push_back(known == memories_.end() ? nullptr : &known->second);
    }
}

QuizControl::SpacedPick QuizControl::PickSpaced(const QuizSettings& values, const QDateTime& now)
{
    if (askAgain_ && values.Record.RepeatUntilRight
        && NamesQuestion(catalogue_.Themes(), *askAgain_))
        return { askAgain_, {} };
    std::vector<Position> positions;
    std::vector<const MemoryState*> memories;
    CandidateMemories(&positions, &memories);
    const int32_t introduced = history_ ? history_->IntroducedOn(now.date()) : 0;
    const QDateTime midnight = WallClockAt(now.date().addDays(1), QTime(0, 0), now);
    const SpacedChoice choice = ChooseSpaced(memories, now.toMSecsSinceEpoch(), introduced,
        values.Learning.NewPerDay, midnight.toMSecsSinceEpoch());
    if (choice.What != SpacedChoice::Kind::None)
        return { positions[choice.Index], {} };
    if (!choice.NextDue)
        return { std::nullopt, {} };
    return { std::nullopt,
        QDateTime::fromMSecsSinceEpoch(*choice.NextDue).toTimeZone(now.timeZone()) };
}

void QuizControl::SettingsChanged()
{
    if (!running_ || showing_ || tickWaiting_ || !c_.Timer1->isActive())
        return;
    const PeriodBasis basis = BasisOf(settings_);
    int64_t interval = 0;
    switch (wait_) {
    case WaitKind::Period:
        if (basis == basis_)
            return;
        interval = NextPeriod(settings_, clock_());
        break;
    case WaitKind::CheckEvery:
        if (basis.CheckEvery == basis_.CheckEvery)
            return;
        interval = CheckEveryInterval(settings_.Record.CheckEvery);
        break;
    case WaitKind::Until:
        // A snooze is the user's own choice; a wait for the hours or for a due question may
        // be over with new learning settings, so the tick looks again at once.
        if (Snoozed() || settings_.Learning == waitLearning_)
            return;
        interval = 0;
        break;
    case WaitKind::Typing:
    case WaitKind::None:
        return;
    }
    // The time already waited counts; a period already over ends at once.
    const int64_t waited = std::max<int64_t>(0, steady_() - waitStartedMs_);
    basis_ = basis;
    waitLearning_ = settings_.Learning;
    wallClock_->Stop();
    c_.Timer1->stop();
    c_.Timer1->setInterval(TimerInterval(std::max<int64_t>(0, interval - waited)));
    c_.Timer1->start();
}

void QuizControl::ListView1ColumnClick(int column)
{
    if (column != 2)
        return;
    const QDateTime now = clock_();
    const std::string text = TimerDiagnostic(static_cast<uint32_t>(c_.Timer1->interval()),
                                 c_.Timer1->isActive(), WatchedProgramRunning())
        + QuietDiagnostic(desktop_.FullScreen && desktop_.FullScreen(),
            desktop_.IdleMs ? desktop_.IdleMs() : std::nullopt, ToCp1251(Words(state_, now)));
    Dialogs().MessageBox(FromCp1251(text), QCoreApplication::applicationName(), QMessageBox::NoIcon,
        QMessageBox::Ok, QMessageBox::Ok);
}

void QuizControl::SnoozeClick(SnoozeLength length)
{
    if (showing_) {
        tray_.CenterQuizWindow();
        return;
    }
    if (!running_)
        return;
    const QDateTime now = clock_();
    snoozedUntil_ = SnoozeEnd(now, length);
    WaitUntil(snoozedUntil_, QuizState::Snoozed, now);
}

void QuizControl::ResumeClick()
{
    if (showing_) {
        tray_.CenterQuizWindow();
        return;
    }
    if (!running_ || !Snoozed())
        return;
    snoozedUntil_ = {};
    WaitFor(NextPeriod(settings_, clock_()), WaitKind::Period, QuizState::Running);
}

QString QuizControl::Words(QuizState state, const QDateTime& now) const
{
    switch (state) {
    case QuizState::OutsideHours:
        return FromCp1251(OutsideActiveHoursWords(settings_.Learning.Hours, now));
    case QuizState::NothingDue:
        return FromCp1251(NextDueWords(waitUntil_, now));
    default:
        return FromCp1251(QuizStateWords(state, now, snoozedUntil_));
    }
}

QString QuizControl::StateWords() const
{
    return Words(state_, clock_());
}

void QuizControl::SetState(QuizState state)
{
    const QString words = Words(state, clock_());
    // Ticks that change nothing leave the icon alone.
    if (state == state_ && words == words_)
        return;
    state_ = state;
    words_ = words;
    emit StateChanged(state_, words_);
}

void QuizControl::CatalogueReplaced()
{
    if (!running_)
        return;
    const Settings values = settings_.Record;
    selection.Restart(catalogue_.Themes(), Mode(values), chance_);
    askAgain_.reset();
}

QuizControl::TickHold::TickHold(QuizControl& quiz)
    : quiz_(quiz)
{
    ++quiz_.holds_;
}

QuizControl::TickHold::~TickHold()
{
    quiz_.Release();
}

void QuizControl::Release()
{
    if (--holds_ > 0 || !tickWaiting_)
        return;
    tickWaiting_ = false;
    // The tick that waited runs once the hold's own event has been handled.
    QTimer::singleShot(0, this, [this] {
        if (!running_ || c_.Timer1->isActive())
            return;
        if (Held())
            tickWaiting_ = true;
        else
            Timer1Timer();
    });
}

} // namespace memoral
