/*
 * Checks the step calculation from a table and then the timer itself. Most timer tests replace the
 * clock with a variable, set it to a new time and call Recheck, so a night's sleep or a clock set
 * back takes no real time. The passed-target and system-clock tests run an event loop, since there
 * the firing must come from the loop.
 */
#include "core/quiz/wallclock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

namespace memoral {
namespace {

QDateTime Berlin(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

struct StepCase
{
    const char* name;
    QDateTime now;
    QDateTime target;
    WallClockStep step;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

class WallClockSteps : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(WallClockSteps, WaitUntilTheTargetOrTheNextLook)
{
    const WallClockStep step = NextWallClockStep(GetParam().now, GetParam().target, 60000);
    EXPECT_EQ(step.Reached, GetParam().step.Reached);
    EXPECT_EQ(step.WaitMs, GetParam().step.WaitMs);
}

// The first row has exactly 60000 ms left, where target and next look coincide; seven hours left
// also give 60000. In the last row 06:00 in Berlin is 14:00 in Tokyo, the same instant, so the
// difference is 0 and the target is reached.
INSTANTIATE_TEST_SUITE_P(Cases, WallClockSteps,
    ::testing::Values(StepCase { "Near", Berlin(2, 5, 59), Berlin(2, 6), { false, 60000 } },
        StepCase { "Nearer", Berlin(2, 5, 59).addSecs(30), Berlin(2, 6), { false, 30000 } },
        StepCase { "FarAwayIsLookedAtEveryMinute", Berlin(1, 23), Berlin(2, 6), { false, 60000 } },
        StepCase { "TheTargetItself", Berlin(2, 6), Berlin(2, 6), { true, 0 } },
        // Woken from a night's sleep at eight: the six o'clock target is behind.
        StepCase { "AfterASuspend", Berlin(2, 8), Berlin(2, 6), { true, 0 } },
        // The other zone's clock shows another time; the instant decides.
        StepCase { "InstantsNotWallTimes", Berlin(2, 6).toTimeZone(QTimeZone("Asia/Tokyo")),
            Berlin(2, 6), { true, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

// The application the timers need, made once for these tests.
void Application()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics. The static pointer also makes repeated calls harmless, and an application
    // that already exists is used instead of a second one.
    static int argc = 1;
    static char name[] = "wallclock_test";
    static char* argv[] = { name, nullptr };
    // Kept until the process ends, as the application of a program is.
    static QCoreApplication* application
        = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// How often the timer fired.
class Firings
{
public:
    // The lambda captures this and the connection has no context object, so the timer must not
    // fire once this object is gone.
    explicit Firings(WallClockTimer& timer)
    {
        QObject::connect(&timer, &WallClockTimer::Reached, [this] {
            ++count_;
            loop_.quit();
        });
    }
    int count() const { return count_; }
    // Runs the event loop until the timer fires; false when it never does.
    bool wait(int ms)
    {
        // Either the firing or the time limit ends the loop; comparing the count tells which. The
        // limit belongs to loop_ as its context, so one still pending is dropped together with the
        // loop.
        const int before = count_;
        QTimer::singleShot(ms, &loop_, &QEventLoop::quit);
        loop_.exec();
        return count_ > before;
    }

private:
    QEventLoop loop_;
    int count_ = 0;
};

TEST(WallClockTimer, FiresAtTheFirstLookAfterASuspendThatPassedTheTarget)
{
    Application();
    QDateTime now = Berlin(1, 23);
    // The clock captures now by reference, so assigning to now moves the timer's clock. now is
    // declared first and so outlives the timer.
    WallClockTimer timer([&] { return now; }, nullptr);
    Firings reached(timer);
    timer.Start(Berlin(2, 6));
    EXPECT_TRUE(timer.Active());
    // The target is seven hours away, but the next look is a minute away.
    EXPECT_EQ(timer.CheckIntervalMs(), WallClockCheckMs);
    now = Berlin(1, 23, 30);
    timer.Recheck();
    EXPECT_EQ(reached.count(), 0);
    // The machine slept until eight; the monotonic timer knows nothing of it.
    now = Berlin(2, 8);
    timer.Recheck();
    // Recheck emits directly, so the count is right without an event loop.
    EXPECT_EQ(reached.count(), 1);
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(timer.CheckIntervalMs(), -1);
    // The target was cleared by the firing, so another look at the same late hour must not fire
    // again.
    timer.Recheck();
    EXPECT_EQ(reached.count(), 1);
}

TEST(WallClockTimer, AClockSetBackWaitsLongerAndStopEndsTheWait)
{
    Application();
    QDateTime now = Berlin(2, 5, 59);
    WallClockTimer timer([&] { return now; }, nullptr);
    Firings reached(timer);
    timer.Start(Berlin(2, 6));
    EXPECT_EQ(timer.CheckIntervalMs(), 60000);
    // Set back from 05:59 to 04:00, the clock has two hours to go. The wait grows to a full
    // interval instead of firing a minute later.
    now = Berlin(2, 4);
    timer.Recheck();
    EXPECT_EQ(reached.count(), 0);
    EXPECT_EQ(timer.CheckIntervalMs(), WallClockCheckMs);
    timer.Stop();
    // The clock is now past the old target, so a wait that had survived Stop would fire here.
    now = Berlin(2, 7);
    timer.Recheck();
    EXPECT_EQ(reached.count(), 0);
}

TEST(WallClockTimer, APassedTargetFiresFromTheEventLoop)
{
    Application();
    const QDateTime now = Berlin(2, 7);
    WallClockTimer timer([&] { return now; }, nullptr);
    Firings reached(timer);
    timer.Start(Berlin(2, 6));
    // Still 0 straight after Start: the caller is never called back from inside it.
    EXPECT_EQ(reached.count(), 0);
    EXPECT_TRUE(reached.wait(10000));
    EXPECT_EQ(reached.count(), 1);
}

TEST(WallClockTimer, TheSystemClocksTimerFiresAtItsTarget)
{
    Application();
    // No clock is passed, so this runs on the real system clock, with the real-time timer where
    // the system provides one.
    WallClockTimer timer;
    Firings reached(timer);
    const QDateTime target = QDateTime::currentDateTime().addMSecs(200);
    timer.Start(target);
    // 30000 ms is just a ceiling for a slow machine; the loop ends as soon as the timer fires.
    ASSERT_TRUE(reached.wait(30000));
    // A firing may come late but not before the target.
    EXPECT_GE(QDateTime::currentDateTime(), target);
    EXPECT_EQ(reached.count(), 1);
}

} // namespace
} // namespace memoral
