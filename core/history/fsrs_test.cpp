/*
 * Replays fixed review sequences through Review and checks the resulting card field by field, then
 * probes the edges: an unreviewed question, a clock set back, recall near the due day and long
 * runs of one rating. Every review gets the memory the previous one returned, so an early
 * deviation can carry through to the final card. Times are mostly written as offsets from Start,
 * and Learnt supplies the shared history that brings a question to Review.
 */
#include "core/history/fsrs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace memoral {
namespace {

constexpr Millis Minute = MillisPerMinute;
constexpr Millis Day = MillisPerDay;
// 2026-03-01 09:30 UTC.
constexpr Millis Start = 1772357400000;

// A review sequence and the card ts-fsrs 5.4.2 gives after it (fuzz off), so the model holds
// to the reference without node; tests/fsrs/ compares ten thousand random ones.
struct ReferenceCase
{
    const char* name;
    double retention;
    std::vector<std::pair<Millis, Rating>> reviews; // time after Start, rating
    Millis due; // after Start
    double stability;
    double difficulty;
    MemoryPhase phase;
    int32_t step;
    int32_t reps;
    int32_t lapses;
    int32_t scheduledDays;
    int32_t elapsedDays;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure in place
// of the struct's raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class AsTheReference : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(AsTheReference, GivesTheSameCard)
{
    const ReferenceCase& c = GetParam();
    FsrsParameters parameters;
    parameters.Retention = c.retention;
    MemoryState memory = NewMemory(Start);
    for (const auto& [offset, rating] : c.reviews)
        memory = Review(memory, Start + offset, rating, parameters);
    EXPECT_EQ(memory.Due - Start, c.due);
    // Allows 4 units in the last place, far finer than the eighth decimal, so a rounding step left
    // out of the model can show here.
    EXPECT_DOUBLE_EQ(memory.Stability, c.stability);
    EXPECT_DOUBLE_EQ(memory.Difficulty, c.difficulty);
    EXPECT_EQ(memory.Phase, c.phase);
    EXPECT_EQ(memory.LearningSteps, c.step);
    EXPECT_EQ(memory.Reps, c.reps);
    EXPECT_EQ(memory.Lapses, c.lapses);
    EXPECT_EQ(memory.ScheduledDays, c.scheduledDays);
    EXPECT_EQ(memory.ElapsedDays, c.elapsedDays);
    // Stops the test before the optional is read. The next line also needs a case with at least
    // one review.
    ASSERT_TRUE(memory.LastReview);
    EXPECT_EQ(*memory.LastReview, Start + c.reviews.back().first);
}

using R = Rating;
using P = MemoryPhase;
// New, 10 min later, two days later: the path of a question answered right each time.
const std::vector<std::pair<Millis, Rating>> Learnt
    = { { 0, R::Good }, { 10 * Minute, R::Good }, { 2 * Day + 10 * Minute, R::Good } };

std::vector<std::pair<Millis, Rating>> Then(Millis at, Rating rating)
{
    // The new time counts from Start, as in Learnt: 13 * Day is 11 calendar days after the last
    // review at 2 days and 10 minutes, though slightly less than 11 spans of 24 hours.
    auto reviews = Learnt;
    reviews.emplace_back(at, rating);
    return reviews;
}

// Retention enters the model through the interval alone. The three cases that replay plain Learnt
// therefore share stability 10.97104786 and difficulty 2.1043314, while the interval is 11 days at
// 0.9, 36 at 0.8 and 3 at 0.97.
INSTANTIATE_TEST_SUITE_P(Sequences, AsTheReference,
    ::testing::Values(
        ReferenceCase { "FirstGoodIsTheSecondStep", 0.9, { { 0, R::Good } }, 10 * Minute, 2.3065,
            2.11810397, P::Learning, 1, 1, 0, 0, 0 },
        ReferenceCase { "FirstAgainIsTheFirstStep", 0.9, { { 0, R::Again } }, Minute, 0.212,
            6.4133, P::Learning, 0, 1, 0, 0, 0 },
        ReferenceCase { "FirstHardIsBetweenTheSteps", 0.9, { { 0, R::Hard } }, 6 * Minute, 1.2931,
            5.11217071, P::Learning, 0, 1, 0, 0, 0 },
        ReferenceCase { "FirstEasySkipsTheSteps", 0.9, { { 0, R::Easy } }, 8 * Day, 8.2956, 1,
            P::Review, 0, 1, 0, 8, 0 },
        ReferenceCase { "SecondGoodGraduatesTheSameDay", 0.9,
            { { 0, R::Good }, { 10 * Minute, R::Good } }, 2 * Day + 10 * Minute, 2.3065,
            2.11121424, P::Review, 0, 2, 0, 2, 0 },
        ReferenceCase { "GoodAfterTwoDays", 0.9, Learnt, 13 * Day + 10 * Minute, 10.97104786,
            2.1043314, P::Review, 0, 3, 0, 11, 2 },
        ReferenceCase { "TypoIsHard", 0.9,
            { { 0, R::Good }, { 10 * Minute, R::Good }, { 2 * Day + 10 * Minute, R::Hard } },
            10 * Day + 10 * Minute, 7.51735908, 4.74828477, P::Review, 0, 3, 0, 8, 2 },
        ReferenceCase { "LateGoodGrowsMore", 0.9,
            { { 0, R::Good }, { 10 * Minute, R::Good }, { 40 * Day, R::Good } }, 81 * Day,
            40.75022058, 2.1043314, P::Review, 0, 3, 0, 41, 40 },
        ReferenceCase { "LapseRelearnsInTenMinutes", 0.9, Then(13 * Day, R::Again),
            13 * Day + 10 * Minute, 1.5390125, 7.38997579, P::Relearning, 0, 4, 1, 0, 11 },
        ReferenceCase { "RelearntGoesBackToReview", 0.9,
            [] {
                // The added review falls on the same day, so stability takes the short-term path
                // from 1.5390125 to 1.57184156, and Good after the single relearning step returns
                // the question to Review.
                auto reviews = Then(13 * Day, R::Again);
                reviews.emplace_back(13 * Day + 10 * Minute, R::Good);
                return reviews;
            }(),
            15 * Day + 10 * Minute, 1.57184156, 7.37781418, P::Review, 0, 5, 1, 2, 0 },
        ReferenceCase { "LowerRetentionLongerInterval", 0.8, Learnt, 38 * Day + 10 * Minute,
            10.97104786, 2.1043314, P::Review, 0, 3, 0, 36, 2 },
        ReferenceCase { "HigherRetentionShorterInterval", 0.97, Learnt, 5 * Day + 10 * Minute,
            10.97104786, 2.1043314, P::Review, 0, 3, 0, 3, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fsrs, ANewQuestionIsDueAtOnceAndUnreviewed)
{
    const MemoryState memory = NewMemory(Start);
    EXPECT_EQ(memory.Due, Start);
    EXPECT_EQ(memory.Phase, MemoryPhase::New);
    EXPECT_FALSE(memory.LastReview);
    EXPECT_EQ(Retrievability(memory, Start + Day, FsrsParameters {}), 0);
}

TEST(Fsrs, AClockSetBackCountsAsTheSameDay)
{
    const FsrsParameters parameters;
    MemoryState memory = NewMemory(Start);
    for (const auto& [offset, rating] : Learnt)
        memory = Review(memory, Start + offset, rating, parameters);
    // Elapsed days are held at 0, which selects the short-term formula, and there Good cannot
    // lower stability. The due time still counts from the earlier clock, not from the last review.
    const MemoryState back = Review(memory, Start - 5 * Day, Rating::Good, parameters);
    EXPECT_EQ(back.ElapsedDays, 0);
    EXPECT_EQ(back.Phase, MemoryPhase::Review);
    EXPECT_GE(back.Stability, memory.Stability);
    EXPECT_EQ(back.Due, Start - 5 * Day + back.ScheduledDays * Day);
}

TEST(Fsrs, RecallFallsToTheRetentionAroundTheDueDay)
{
    const FsrsParameters parameters;
    MemoryState memory = NewMemory(Start);
    for (const auto& [offset, rating] : Learnt)
        memory = Review(memory, Start + offset, rating, parameters);
    ASSERT_EQ(memory.Phase, MemoryPhase::Review);
    const Millis last = *memory.LastReview;
    EXPECT_DOUBLE_EQ(Retrievability(memory, last, parameters), 1);
    // Stability is about 10.97 days, where recall is 0.9, so whole days 10 and 11 lie on either
    // side of it.
    EXPECT_LT(Retrievability(memory, last + 11 * Day, parameters), 0.9);
    EXPECT_GT(Retrievability(memory, last + 10 * Day, parameters), 0.9);
    // The curve is a power law with a long tail: after 4000 days recall is still about 0.4.
    EXPECT_LT(Retrievability(memory, last + 4000 * Day, parameters), 0.5);
}

TEST(Fsrs, StabilityAndDifficultyStayInTheirBounds)
{
    const FsrsParameters parameters;
    MemoryState memory = NewMemory(Start);
    Millis at = Start;
    // Years of forgetting, then years of remembering.
    for (int i = 0; i < 200; ++i) {
        // Each review comes exactly when the previous one fell due, so the check that Due lies
        // after at also proves that time moves on.
        memory = Review(memory, at, i < 100 ? Rating::Again : Rating::Easy, parameters);
        ASSERT_GE(memory.Difficulty, 1);
        ASSERT_LE(memory.Difficulty, 10);
        ASSERT_GE(memory.Stability, 0.001);
        ASSERT_LE(memory.Stability, 36500);
        ASSERT_GT(memory.Due, at);
        at = memory.Due;
    }
    // An exact comparison works because the clamp returns its lower bound itself once Easy has
    // pushed the difficulty below it.
    EXPECT_EQ(memory.Difficulty, 1);
    // As in the reference, Good and Easy keep a day above the one below them, even at the
    // maximum.
    EXPECT_EQ(memory.ScheduledDays, parameters.MaximumInterval + 2);
}

} // namespace
} // namespace memoral
