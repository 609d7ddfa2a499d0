#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace memoral {

// The memory model behind "по интервалам": FSRS-6 with its published default weights, as
// the reference scheduler ts-fsrs 5 applies them (short-term learning steps on, no fuzz).
// Everything here is a pure function of its arguments; the time is always handed in.

// An instant: milliseconds since 1970-01-01 00:00 UTC.
using Millis = int64_t;
constexpr Millis MillisPerMinute = 60 * 1000;
constexpr Millis MillisPerDay = 24 * 60 * MillisPerMinute;

// How a review went. The quiz gives Good for a right answer at once, Hard for one accepted
// with the tolerated typo, Again after a give-up; Easy is never given, but the model has it.
enum class Rating
{
    Again = 1,
    Hard = 2,
    Good = 3,
    Easy = 4
};

enum class MemoryPhase
{
    New = 0, // never reviewed
    Learning = 1, // in the first steps, minutes apart
    Review = 2, // days apart
    Relearning = 3 // forgotten, back in the steps
};

// One question's memory, with the fields the reference keeps on its card.
struct MemoryState
{
    Millis Due = 0;
    double Stability = 0; // days until the recall probability falls to 90 %
    double Difficulty = 0; // 1 … 10
    int32_t ElapsedDays = 0; // days between the last two reviews
    int32_t ScheduledDays = 0; // days from the last review to Due
    int32_t Reps = 0;
    int32_t Lapses = 0; // times forgotten after reaching Review
    int32_t LearningSteps = 0; // the step reached in Learning or Relearning
    MemoryPhase Phase = MemoryPhase::New;
    std::optional<Millis> LastReview;

    friend bool operator==(const MemoryState&, const MemoryState&) = default;
};

// FSRS-6's default weights w0 … w20.
constexpr std::array<double, 21> DefaultFsrsWeights
    = { 0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796, 1.4835,
          0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542 };
constexpr double DefaultRetention = 0.9;

struct FsrsParameters
{
    std::array<double, 21> W = DefaultFsrsWeights;
    // The recall probability the intervals aim at, above 0 and at most 1.
    double Retention = DefaultRetention;
    int32_t MaximumInterval = 36500; // days
    std::vector<int32_t> LearningStepsMinutes = { 1, 10 };
    std::vector<int32_t> RelearningStepsMinutes = { 10 };
};

// A question never reviewed, due at once.
MemoryState NewMemory(Millis now);

// The memory after a review at `now`. A now earlier than the last review (the clock was
// set back) counts as the same day.
MemoryState Review(
    const MemoryState& memory, Millis now, Rating rating, const FsrsParameters& parameters);

// The probability of recall at now, 0 for a question never reviewed.
double Retrievability(const MemoryState& memory, Millis now, const FsrsParameters& parameters);

} // namespace memoral
