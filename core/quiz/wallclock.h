#pragma once

#include "core/quiz/quiet.h"

#include <QDateTime>
#include <QObject>
#include <cstdint>

class QSocketNotifier;
class QTimer;

namespace memoral {

// A QTimer counts monotonic time, which stands still while the machine sleeps: a timer set
// at 23:00 for 06:00 on a laptop asleep from 23:30 to 08:00 would fire near 14:30. A time
// of day is therefore waited for on the wall clock: the clock is read again at least every
// WallClockCheckMs, on resume and whenever it is set.

constexpr int64_t WallClockCheckMs = 60 * 1000;

struct WallClockStep
{
    bool Reached = false;
    int64_t WaitMs = 0; // until the next look at the clock, when not reached
};

// What to do at now for target: it is reached once now is not before it; otherwise wait
// until it, or until the next look when it is further away than checkMs.
WallClockStep NextWallClockStep(const QDateTime& now, const QDateTime& target, int64_t checkMs);

// Fires Reached once, when the wall clock shows target or later. Without a clock of its
// own it follows the system's: a timer on the real-time clock wakes it at the target (the
// system also fires it at once on resume when the target passed meanwhile) and whenever
// the clock is set; a monotonic look every WallClockCheckMs backs it up. With a clock of
// its own (tests) only the monotonic look and Recheck() read that clock.
class WallClockTimer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WallClockTimer)

public:
    explicit WallClockTimer(QObject* parent = nullptr);
    WallClockTimer(Clock clock, QObject* parent);
    ~WallClockTimer() override;

    // Waits for target (replacing a wait that runs); a target that has passed fires at once,
    // from the event loop.
    void Start(const QDateTime& target);
    void Stop();
    bool Active() const { return target_.isValid(); }
    QDateTime Target() const { return target_; }
    // Reads the clock now, as after a resume or a change of the clock: fires when the
    // target has come.
    void Recheck();
    // The monotonic timer's next wait, for tests.
    int64_t CheckIntervalMs() const;

signals:
    void Reached();

private:
    void Arm(const QDateTime& now);
    void RealTimeEvent();

    Clock clock_;
    QDateTime target_;
    QTimer* look_ = nullptr;
    int timerFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace memoral
