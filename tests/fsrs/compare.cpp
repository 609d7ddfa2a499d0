// Replays the review sequences that reference.mjs ran through ts-fsrs and holds our
// scheduler to the reference's cards: stability and difficulty to 1e-6 relative, the due
// time to 1e-6 of the interval (and, as the reference keeps it, to the millisecond), and
// the phase, step and counts exactly.
//   memoral_fsrs_compare REFERENCE_FILE
#include "core/history/fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using namespace memoral;

namespace {

// The difference is taken against the larger magnitude, so swapping the arguments gives the same
// result. For example, 2.0 against 2.000001 gives about 5e-7, which is within the 1e-6 tolerance.
double Relative(double ours, double theirs)
{
    const double scale = std::max(std::fabs(ours), std::fabs(theirs));
    // Two zeros count as equal; dividing here would give NaN, which fails every tolerance check.
    return scale == 0 ? 0 : std::fabs(ours - theirs) / scale;
}

} // namespace

// Exit code 0 means that every review agreed, 1 that some differed or none was compared, and 2
// that the arguments, the file or a review line could not be used.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: memoral_fsrs_compare REFERENCE_FILE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    constexpr double Tolerance = 1e-6;
    std::string line;
    std::string version;
    FsrsParameters parameters;
    MemoryState memory;
    long sequences = 0;
    long reviews = 0;
    long failures = 0;
    long exactDue = 0;
    double worstStability = 0;
    double worstDifficulty = 0;
    double worstDue = 0;
    long phases[4] = {};
    while (std::getline(in, line)) {
        // With position 0, rfind tests only the start of the line. If several such lines occur,
        // the last one is reported.
        if (line.rfind("# ", 0) == 0) {
            version = line.substr(2);
            continue;
        }
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "sequence") {
            double retention = 0;
            long long start = 0;
            int count = 0;
            fields >> retention >> start >> count;
            // Fresh parameters keep settings from leaking between sequences; only the retention
            // comes from the file.
            parameters = FsrsParameters {};
            parameters.Retention = retention;
            memory = NewMemory(start);
            ++sequences;
            continue;
        }
        if (kind != "review")
            continue;
        long long now = 0, due = 0, lastReview = 0;
        int rating = 0, elapsed = 0, scheduled = 0, reps = 0, lapses = 0, steps = 0, phase = 0;
        double stability = 0, difficulty = 0;
        fields >> now >> rating >> due >> stability >> difficulty >> elapsed >> scheduled >> reps
            >> lapses >> steps >> phase >> lastReview;
        // A failed extraction leaves the stream failed, so one test covers all twelve fields. The
        // range checks must come before the rating is cast and before phase indexes the four
        // counters.
        if (!fields || rating < 1 || rating > 4 || phase < 0 || phase > 3) {
            std::cerr << "unreadable line: " << line << "\n";
            return 2;
        }
        // The card carries over from the previous review, so the lines of a sequence must stay in
        // the order they were made.
        memory = Review(memory, now, static_cast<Rating>(rating), parameters);
        ++reviews;
        ++phases[phase];
        const double s = Relative(memory.Stability, stability);
        const double d = Relative(memory.Difficulty, difficulty);
        // The floor of 1 keeps the divisor positive when the card is due at or before the review.
        // With an interval of 600000 ms, being 1 ms off gives about 1.7e-6 and fails; with a day,
        // up to 86 ms passes.
        const double interval = std::max<double>(1, static_cast<double>(due - now));
        const double t = std::fabs(static_cast<double>(memory.Due - due)) / interval;
        // The maxima also take in reviews within the tolerance, so they show how close a passing
        // run came to the limit.
        worstStability = std::max(worstStability, s);
        worstDifficulty = std::max(worstDifficulty, d);
        worstDue = std::max(worstDue, t);
        // Exact matches are only reported; they do not affect the exit code.
        exactDue += memory.Due == due;
        // LastReview is tested for a value before it is dereferenced, so a card without one counts
        // as a difference.
        const bool same = s <= Tolerance && d <= Tolerance && t <= Tolerance
            && memory.ElapsedDays == elapsed && memory.ScheduledDays == scheduled
            && memory.Reps == reps && memory.Lapses == lapses && memory.LearningSteps == steps
            && static_cast<int>(memory.Phase) == phase && memory.LastReview
            && *memory.LastReview == lastReview;
        if (!same) {
            // All differences are counted, but only the first ten are printed.
            if (++failures <= 10) {
                std::cerr << "sequence " << sequences << ", review at " << now << " rated "
                          << rating << ": reference " << line << "\n  ours: due " << memory.Due
                          << " S " << memory.Stability << " D " << memory.Difficulty << " elapsed "
                          << memory.ElapsedDays << " scheduled " << memory.ScheduledDays << " reps "
                          << memory.Reps << " lapses " << memory.Lapses << " step "
                          << memory.LearningSteps << " phase " << static_cast<int>(memory.Phase)
                          << "\n";
            }
            // Go on from the reference's card, so one difference is counted once.
            memory.Due = due;
            memory.Stability = stability;
            memory.Difficulty = difficulty;
            memory.ElapsedDays = elapsed;
            memory.ScheduledDays = scheduled;
            memory.Reps = reps;
            memory.Lapses = lapses;
            memory.LearningSteps = steps;
            memory.Phase = static_cast<MemoryPhase>(phase);
            memory.LastReview = lastReview;
        }
    }
    std::printf("reference: %s\n", version.c_str());
    std::printf("%ld sequences, %ld reviews (after them: %ld learning, %ld review, %ld "
                "relearning)\n",
        sequences, reviews, phases[1], phases[2], phases[3]);
    std::printf("largest relative difference: stability %.3g, difficulty %.3g, due time %.3g "
                "of the interval; due to the millisecond in %ld of %ld\n",
        worstStability, worstDifficulty, worstDue, exactDue, reviews);
    std::printf("%ld reviews differ beyond %.0e\n", failures, Tolerance);
    // Without this check, an empty file would have no failures and pass.
    if (sequences == 0 || reviews == 0) {
        std::printf("no review was compared\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
