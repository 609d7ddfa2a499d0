// FSRS-6 as ts-fsrs 5 computes it. The reference rounds most intermediate values to eight
// decimals and rounds halves up (JavaScript's Math.round); the same steps are taken here, in
// the same order, so that both give the same numbers.
#include "core/history/fsrs.h"

#include <algorithm>
#include <cmath>

namespace memoral {

namespace {

constexpr double StabilityMin = 1e-3;
constexpr double StabilityMax = 36500;

// Math.round: the nearest whole number, halves towards +infinity. x - floor(x) is exact.
double JsRound(double x)
{
    // Halves go up, unlike std::round, which sends them away from zero: for -2.5 floor gives -3,
    // the remainder is 0.5 and the result is -2, not -3.
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1 : down;
}

double RoundTo8(double x)
{
    constexpr double factor = 100000000.0;
    return JsRound(x * factor) / factor;
}

double Clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

// Whole days between two instants by their UTC calendar dates.
int64_t UtcDayNumber(Millis at)
{
    // Integer division truncates towards zero, so instants before 1970 are rounded down by hand:
    // -1 ms becomes -((1 + MillisPerDay - 1) / MillisPerDay) = -1, not day 0.
    return at >= 0 ? at / MillisPerDay : -((-at + MillisPerDay - 1) / MillisPerDay);
}

// One parameter set with the values derived from it. Review picks the path by phase, NextState
// works out difficulty and stability, and the due time is set after that. Ratings come in as g, 1
// for Again to 4 for Easy.
class Model
{
public:
    explicit Model(const FsrsParameters& p)
        : p_(p)
        , w_(p.W)
    {
        decay_ = -w_[20];
        // Makes ForgettingCurve give 0.9 when the elapsed days equal the stability; about 0.98
        // with the default weights.
        factor_ = RoundTo8(std::exp(std::pow(decay_, -1) * std::log(0.9)) - 1);
        // Turns a stability into the days until recall falls to Retention. At 0.9 it is about 1,
        // so the interval is the rounded stability.
        intervalModifier_ = RoundTo8((std::pow(p.Retention, 1 / decay_) - 1) / factor_);
    }

    double ForgettingCurve(double elapsedDays, double stability) const
    {
        return RoundTo8(std::pow(1 + factor_ * elapsedDays / stability, decay_));
    }

    double InitStability(int g) const { return std::max(w_[static_cast<size_t>(g - 1)], 0.1); }

    // Left unclamped: Easy gives about -4.77 with the default weights. NextState clamps it for a
    // first review, while NextDifficulty pulls towards the raw value.
    double InitDifficulty(int g) const { return RoundTo8(w_[4] - std::exp((g - 1) * w_[5]) + 1); }

    int32_t NextInterval(double stability) const
    {
        const double interval = std::min(std::max(1.0, JsRound(stability * intervalModifier_)),
            static_cast<double>(p_.MaximumInterval));
        return static_cast<int32_t>(interval);
    }

    double NextDifficulty(double d, int g) const
    {
        const double delta = -w_[6] * (g - 3);
        const double next = d + RoundTo8(delta * (10 - d) / 9);
        // A small pull towards the Easy difficulty. Good has a delta of 0, so 2.11810397 becomes
        // 0.001 * -4.7716 + 0.999 * 2.11810397 = 2.11121424.
        return Clamp(RoundTo8(w_[7] * InitDifficulty(4) + (1 - w_[7]) * next), 1, 10);
    }

    double RecallStability(double d, double s, double r, int g) const
    {
        const double hardPenalty = g == 2 ? w_[15] : 1;
        const double easyBonus = g == 4 ? w_[16] : 1;
        // The gain grows as r falls, so a late right answer strengthens more; at r = 1 the factor
        // with exp minus 1 is 0 and s stays as it was.
        return RoundTo8(Clamp(s
                * (1
                    + std::exp(w_[8]) * (11 - d) * std::pow(s, -w_[9])
                        * (std::exp((1 - r) * w_[10]) - 1) * hardPenalty * easyBonus),
            StabilityMin, StabilityMax));
    }

    double ForgetStability(double d, double s, double r) const
    {
        return RoundTo8(Clamp(w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1, w_[13]) - 1)
                * std::exp((1 - r) * w_[14]),
            StabilityMin, StabilityMax));
    }

    double ShortTermStability(double s, int g) const
    {
        const double sinc = std::pow(s, -w_[19]) * std::exp(w_[17] * ((g - 3) + w_[18]));
        // A same-day pass may not lower stability. For s = 2.3065 and Good, sinc is about 0.994,
        // so the factor becomes 1; Again is left free to lower it.
        const double masked = g >= 2 ? std::max(sinc, 1.0) : sinc;
        return RoundTo8(Clamp(s * masked, StabilityMin, StabilityMax));
    }

    // The difficulty and stability after a review t whole days after the last one; r is
    // the recall probability when the caller has it.
    void NextState(MemoryState& m, int64_t t, int g, std::optional<double> r) const
    {
        const double d = m.Difficulty;
        const double s = m.Stability;
        // Both zero is how NewMemory leaves a question, so this is its first review and there is
        // no old state to grow from.
        if (d == 0 && s == 0) {
            m.Difficulty = Clamp(InitDifficulty(g), 1, 10);
            m.Stability = InitStability(g);
            return;
        }
        // A state the reference would refuse (never made here) is mended, not refused.
        const double dd = std::max(d, 1.0);
        const double ss = std::max(s, StabilityMin);
        const double rr = r ? *r : ForgettingCurve(static_cast<double>(t), ss);
        double next = 0;
        // Tested before the rating, so Again on the same day takes the short-term formula and not
        // ForgetStability.
        if (t == 0) {
            next = ShortTermStability(ss, g);
        } else if (g == 1) {
            const double afterFail = ForgetStability(dd, ss, rr);
            // Bounds the result from above, since min takes the smaller value: above StabilityMin,
            // a lapse leaves at most about 95 % of the old stability with the default weights.
            const double floor = RoundTo8(ss / std::exp(w_[17] * w_[18]));
            next = std::min(std::max(floor, StabilityMin), afterFail);
        } else {
            next = RecallStability(dd, ss, rr, g);
        }
        m.Difficulty = NextDifficulty(dd, g);
        m.Stability = next;
    }

    struct Step
    {
        double Minutes = 0;
        int32_t Next = 0;
    };

    // The learning step a rating leads to from phase at step current; no minutes when the
    // steps are over and the question goes to Review.
    Step LearningStep(MemoryPhase phase, int32_t current, int g) const
    {
        const std::vector<int32_t>& steps
            = phase == MemoryPhase::Relearning || phase == MemoryPhase::Review
            ? p_.RelearningStepsMinutes
            : p_.LearningStepsMinutes;
        const auto count = static_cast<int32_t>(steps.size());
        if (count == 0 || current >= count)
            return {};
        const double first = steps[0];
        if (phase == MemoryPhase::Review) {
            if (g != 1)
                return {};
            return { static_cast<double>(steps[static_cast<size_t>(std::max(0, current))]), 0 };
        }
        switch (g) {
        case 1:
            return { first, 0 };
        case 2:
            // Hard stays on the current step. With steps 1 and 10 the wait is 5.5 minutes, rounded
            // up to 6; with a single step of 10 it is 15.
            return { count == 1 ? JsRound(first * 1.5) : JsRound((first + steps[1]) / 2), current };
        case 3:
            // With steps 1 and 10, Good on a new question leads to step 1, ten minutes; from there
            // no step is left and it goes to Review. A step of 0 minutes also ends the steps.
            if (current + 1 >= 0 && current + 1 < count && steps[static_cast<size_t>(current + 1)])
                return { JsRound(steps[static_cast<size_t>(current + 1)]), current + 1 };
            return {};
        default:
            return {};
        }
    }

    // NextState must have run on next, whose stability sets the interval; current supplies the
    // phase and step from before the review.
    void ApplyLearningSteps(
        MemoryState& next, const MemoryState& current, Millis now, int g, MemoryPhase to) const
    {
        const Step step = LearningStep(current.Phase, current.LearningSteps, g);
        const double minutes = std::max(0.0, step.Minutes);
        const int32_t nextStep = std::max(0, step.Next);
        if (minutes > 0 && minutes < 1440) {
            next.LearningSteps = nextStep;
            next.ScheduledDays = 0;
            next.Phase = to;
            next.Due = now + static_cast<Millis>(JsRound(minutes)) * MillisPerMinute;
            return;
        }
        next.Phase = MemoryPhase::Review;
        // A step of a day or longer counts as Review but keeps its place in the steps; 2880
        // minutes gives ScheduledDays 2.
        if (minutes >= 1440) {
            next.LearningSteps = nextStep;
            next.Due = now + static_cast<Millis>(JsRound(minutes)) * MillisPerMinute;
            next.ScheduledDays = static_cast<int32_t>(std::floor(minutes / 1440));
        } else {
            next.LearningSteps = 0;
            const int32_t interval = NextInterval(next.Stability);
            next.ScheduledDays = interval;
            next.Due = now + interval * MillisPerDay;
        }
    }

    MemoryState Review(const MemoryState& last, Millis now, int g) const
    {
        MemoryState current = last;
        int64_t elapsed = 0;
        // Calendar days, not spans of 24 hours: 23:59 to 00:01 UTC is one day, enough to leave the
        // short-term formula.
        if (last.Phase != MemoryPhase::New && last.LastReview)
            elapsed = std::max<int64_t>(0, UtcDayNumber(now) - UtcDayNumber(*last.LastReview));
        current.LastReview = now;
        current.ElapsedDays = static_cast<int32_t>(elapsed);
        current.Reps += 1;

        if (last.Phase != MemoryPhase::Review) {
            MemoryState next = current;
            NextState(next, elapsed, g, std::nullopt);
            const MemoryPhase to
                = last.Phase == MemoryPhase::New ? MemoryPhase::Learning : last.Phase;
            ApplyLearningSteps(next, current, now, g, to);
            return next;
        }

        const double r = ForgettingCurve(static_cast<double>(elapsed), current.Stability);
        if (g == 1) {
            MemoryState again = current;
            NextState(again, elapsed, 1, r);
            ApplyLearningSteps(again, current, now, 1, MemoryPhase::Relearning);
            again.Lapses += 1;
            return again;
        }
        MemoryState hard = current;
        MemoryState good = current;
        MemoryState easy = current;
        NextState(hard, elapsed, 2, r);
        NextState(good, elapsed, 3, r);
        NextState(easy, elapsed, 4, r);
        int32_t hardInterval = NextInterval(hard.Stability);
        int32_t goodInterval = NextInterval(good.Stability);
        // Needs all three outcomes, and in this order: Hard is held to Good, Good is raised above
        // Hard, then Easy above Good. Raw intervals 5, 3, 4 become 3, 4, 5.
        hardInterval = std::min(hardInterval, goodInterval);
        goodInterval = std::max(goodInterval, hardInterval + 1);
        const int32_t easyInterval = std::max(NextInterval(easy.Stability), goodInterval + 1);
        MemoryState& next = g == 2 ? hard : g == 3 ? good : easy;
        const int32_t interval = g == 2 ? hardInterval : g == 3 ? goodInterval : easyInterval;
        next.ScheduledDays = interval;
        next.Due = now + interval * MillisPerDay;
        next.Phase = MemoryPhase::Review;
        next.LearningSteps = 0;
        return next;
    }

private:
    // References, not copies: the parameters must outlive the Model. The free functions below use
    // it as a temporary within one expression.
    const FsrsParameters& p_;
    const std::array<double, 21>& w_;
    double decay_ = 0;
    double factor_ = 0;
    double intervalModifier_ = 0;
};

} // namespace

MemoryState NewMemory(Millis now)
{
    MemoryState memory;
    memory.Due = now;
    return memory;
}

MemoryState Review(
    const MemoryState& memory, Millis now, Rating rating, const FsrsParameters& parameters)
{
    return Model(parameters).Review(memory, now, static_cast<int>(rating));
}

double Retrievability(const MemoryState& memory, Millis now, const FsrsParameters& parameters)
{
    if (memory.Phase == MemoryPhase::New || !memory.LastReview)
        return 0;
    // Spans of 24 hours, unlike the calendar days in Model's Review. A now before the last review
    // gives 0 days and so a recall of 1.
    const Millis since = now - *memory.LastReview;
    const int64_t days = since >= 0 ? since / MillisPerDay : 0;
    return Model(parameters).ForgettingCurve(static_cast<double>(days), RoundTo8(memory.Stability));
}

} // namespace memoral
