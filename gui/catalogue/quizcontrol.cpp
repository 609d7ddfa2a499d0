// The quiz's run: start and stop, the tick and its periods.
#include "gui/catalogue/quizcontrol.h"

#include "core/quiz/period.h"
#include "core/quiz/watch.h"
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
#include <QTimer>

namespace memoral {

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
{
    c_.Timer1->setSingleShot(false);
    // A coarse timer fires up to 5 % early or late; still one timer, no polling.
    c_.Timer1->setTimerType(Qt::PreciseTimer);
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
        running_ = false;
        selection.Stop();
        SetCaptions(false);
        snoozedUntil_ = {};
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
    c_.Timer1->setInterval(static_cast<int>(UsualInterval(values)));
    c_.Timer1->start();
    SetState(QuizState::Running);
}

uint32_t QuizControl::UsualInterval(const Settings& values) const
{
    return NextQuizInterval(
        values.FixedPeriod, values.Period, values.PeriodMin, values.PeriodMax, chance_);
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
    if (Held()) {
        tickWaiting_ = true;
        return;
    }
    // A snooze comes first: a tick before its end (the hold above let one through) waits
    // for the rest of it.
    if (Snoozed()) {
        const QDateTime now = clock_();
        if (now < snoozedUntil_) {
            c_.Timer1->setInterval(static_cast<int>(MillisecondsUntil(now, snoozedUntil_)));
            if (running_)
                c_.Timer1->start();
            return;
        }
        snoozedUntil_ = {};
    }
    Settings values = settings_.Record;

    // 2-3. A watched program postpones the question, and so does a full-screen window; the
    // selection waits with them. Typing in another program makes the tick look again soon,
    // so the question comes at the first pause instead of taking the keys.
    uint32_t interval = 0;
    QuizState state = QuizState::Running;
    if (WatchedProgramRunning()) {
        interval = CheckEveryInterval(values.CheckEvery);
        state = QuizState::WatchedProgram;
    } else if (desktop_.FullScreen && desktop_.FullScreen()) {
        interval = CheckEveryInterval(values.CheckEvery);
        state = QuizState::FullScreen;
    } else if (desktop_.IdleMs && UserIsTyping(desktop_.IdleMs())) {
        interval = TypingCheckMs;
    } else {
        // 4. The question at the cursor, unless the catalogue changed so that the cursor no
        // longer names one: then the lists are rebuilt as at a start.
        interval = FixedPeriodInterval(values.Period);
        const std::optional<Position> shown
            = selection.PositionToShow(catalogue_.Themes(), Mode(values), chance_);
        if (shown && quizWindow_) {
            quizWindow_->Fill(catalogue_, *shown);
            showing_ = true;
            emit ShowingStarted();
            quizWindow_->ShowQuestion();
            showing_ = false;
            emit ShowingEnded();
            // The dialog may have been changed while the question was up.
            values = settings_.Record;
            // 5. The same question comes again until it is answered right, when asked to.
            if (!(values.RepeatUntilRight && !quizWindow_->AnsweredRight()))
                selection.MoveOn(catalogue_.Themes(), Mode(values), chance_);
        }
        // 6.
        if (!values.FixedPeriod)
            interval = RandomPeriodInterval(values.PeriodMin, values.PeriodMax, chance_);
    }
    // 7. The next period starts now, after the window closed; a quiz stopped meanwhile
    // (the program is ending) stays stopped.
    c_.Timer1->setInterval(static_cast<int>(interval));
    if (running_) {
        c_.Timer1->start();
        SetState(state);
    }
}

void QuizControl::ListView1ColumnClick(int column)
{
    if (column != 2)
        return;
    const QDateTime now = clock_();
    const std::string text = TimerDiagnostic(static_cast<uint32_t>(c_.Timer1->interval()),
                                 c_.Timer1->isActive(), WatchedProgramRunning())
        + QuietDiagnostic(desktop_.FullScreen && desktop_.FullScreen(),
            desktop_.IdleMs ? desktop_.IdleMs() : std::nullopt,
            QuizStateWords(state_, now, snoozedUntil_));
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
    c_.Timer1->stop();
    c_.Timer1->setInterval(static_cast<int>(MillisecondsUntil(now, snoozedUntil_)));
    c_.Timer1->start();
    SetState(QuizState::Snoozed);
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
    c_.Timer1->stop();
    c_.Timer1->setInterval(static_cast<int>(UsualInterval(settings_.Record)));
    c_.Timer1->start();
    SetState(QuizState::Running);
}

QString QuizControl::StateWords() const
{
    return FromCp1251(QuizStateWords(state_, clock_(), snoozedUntil_));
}

void QuizControl::SetState(QuizState state)
{
    const QString words = FromCp1251(QuizStateWords(state, clock_(), snoozedUntil_));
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
