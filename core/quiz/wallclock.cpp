/*
 * Waits for a moment on the wall clock by reading the clock repeatedly instead of trusting one
 * long timer. Start stores the target and Arm sets the next wake-up; both wake-up sources end in
 * Recheck, which either stops and emits Reached or arms again. A valid target_ is what marks a
 * running wait.
 */
#include "core/quiz/wallclock.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace memoral {

WallClockStep NextWallClockStep(const QDateTime& now, const QDateTime& target, int64_t checkMs)
{
    const int64_t left = now.msecsTo(target);
    if (left <= 0)
        return { true, 0 };
    return { false, std::min(left, checkMs) };
}

// Only this constructor opens the real-time timer. If that fails, timerFd_ stays -1 and the
// monotonic look works alone.
WallClockTimer::WallClockTimer(QObject* parent)
    : WallClockTimer(SystemClock(), parent)
{
    timerFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notifier_ = new QSocketNotifier(timerFd_, QSocketNotifier::Read, this);
        notifier_->setEnabled(false);
        connect(notifier_, &QSocketNotifier::activated, this, &WallClockTimer::RealTimeEvent);
    }
}

WallClockTimer::WallClockTimer(Clock clock, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , look_(new QTimer(this))
{
    look_->setSingleShot(true);
    connect(look_, &QTimer::timeout, this, &WallClockTimer::Recheck);
}

WallClockTimer::~WallClockTimer()
{
    // The notifier goes first, so it never watches a closed descriptor; as a child it would
    // otherwise outlive the close.
    if (timerFd_ >= 0) {
        delete notifier_;
        ::close(timerFd_);
    }
}

void WallClockTimer::Start(const QDateTime& target)
{
    target_ = target;
    Arm(clock_());
}

void WallClockTimer::Stop()
{
    // Clearing the target makes a later Recheck return without firing.
    target_ = {};
    look_->stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        const itimerspec off {};
        ::timerfd_settime(timerFd_, 0, &off, nullptr);
    }
}

void WallClockTimer::Arm(const QDateTime& now)
{
    const WallClockStep step = NextWallClockStep(now, target_, WallClockCheckMs);
    // Even a target that has passed fires from the event loop, never inside Start.
    look_->start(static_cast<int>(step.Reached ? 0 : step.WaitMs));
    if (notifier_) {
        // An all-zero it_value would disarm the timer instead of firing it, so the time is at
        // least 1 ms after the epoch.
        const qint64 at = std::max<qint64>(1, target_.toMSecsSinceEpoch());
        itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t>(at / 1000);
        when.it_value.tv_nsec = static_cast<long>(at % 1000) * 1000000L;
        // Cancelled (and so woken) whenever the clock is set.
        if (::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr)
            == 0)
            notifier_->setEnabled(true);
    }
}

void WallClockTimer::RealTimeEvent()
{
    uint64_t expirations = 0;
    // ECANCELED: the clock was set; either way it is read again.
    while (::read(timerFd_, &expirations, sizeof expirations) < 0 && errno == EINTR) { }
    // Recheck enables it again through Arm if the wait goes on.
    notifier_->setEnabled(false);
    Recheck();
}

void WallClockTimer::Recheck()
{
    if (!Active())
        return;
    const QDateTime now = clock_();
    if (NextWallClockStep(now, target_, WallClockCheckMs).Reached) {
        // Stopping before the signal lets a slot call Start without its new wait being cancelled,
        // and keeps one target from firing twice.
        Stop();
        emit Reached();
        return;
    }
    // Also the way on when the clock was set back: the wait is measured anew.
    Arm(now);
}

int64_t WallClockTimer::CheckIntervalMs() const
{
    return look_->isActive() ? look_->interval() : -1;
}

} // namespace memoral
