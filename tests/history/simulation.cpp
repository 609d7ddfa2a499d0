/*
 * Builds a catalogue of numbered questions and replays a learner's use of it into a HistoryStore.
 * SimulateUse keeps its own list of candidates, each with an ease and the memory last returned by
 * the store. Every turn of its loop passes these memories to the scheduler, draws an outcome,
 * records it and moves the clock on. All chance comes from one seeded generator, so adding,
 * removing or reordering a draw changes the rest of the run.
 */
#include "tests/history/simulation.h"

#include "core/history/questionkey.h"
#include "core/quiz/spaced.h"
#include "core/system/cp1251.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <cmath>
#include <unordered_map>

namespace memoral::test {

namespace {

const char* const SectionNames[] = { "Столицы", "Английские глаголы", "Даты истории",
    "Химические элементы", "Писатели", "Реки и моря", "Горы", "Планеты" };

} // namespace

Sections LearningCatalogue(int sections, int questionsPerSection)
{
    // Section 0 is the "Все" entry and gets no questions of its own; the generated sections start
    // at index 1.
    Sections catalogue(1);
    catalogue[0].Name = Utf8ToCp1251("Все");
    for (int s = 0; s < sections; ++s) {
        TTheme section;
        // The eight names repeat, so from s = 8 the number is appended to keep sections apart: s =
        // 8 gives "Столицы 8".
        section.Name = Utf8ToCp1251(SectionNames[s % 8]) + (s >= 8 ? " " + std::to_string(s) : "");
        for (int q = 0; q < questionsPerSection; ++q) {
            section.Tests.push_back({ Utf8ToCp1251(SectionNames[s % 8]) + ": "
                    + Utf8ToCp1251("вопрос ") + std::to_string(q + 1),
                Utf8ToCp1251("ответ ") + std::to_string(s) + "-" + std::to_string(q), 0, true });
        }
        section.EnabledCount = questionsPerSection;
        catalogue.push_back(std::move(section));
    }
    return catalogue;
}

SimulatedUse SimulateUse(HistoryStore& store, const Sections& catalogue, const QDateTime& start,
    const QDateTime& end, const ActiveHours& hours, uint32_t seed)
{
    QRandomGenerator random(seed);
    struct Candidate
    {
        // Points into the caller's catalogue, which must stay unchanged while the simulation runs.
        const TTest* Question;
        std::string Section;
        double Ease; // 0 hard … 1 easy
        std::optional<MemoryState> Memory;
    };
    std::vector<Candidate> candidates;
    for (size_t s = 0; s < catalogue.size(); ++s) {
        for (const TTest& question : catalogue[s].Tests) {
            if (question.Ena)
                candidates.push_back({ &question, SectionPath(catalogue, static_cast<int32_t>(s)),
                    random.generateDouble(), std::nullopt });
        }
    }
    FsrsParameters fsrs;
    SimulatedUse use;
    QDateTime now = start;
    while (now < end) {
        if (!InsideActiveHours(hours, now)) {
            now = NextActiveBegin(hours, now);
            if (!now.isValid())
                break;
            continue;
        }
        // Rebuilt each turn in the order of candidates, so that choice.Index fits both lists. A
        // null entry stands for a question without a memory yet.
        std::vector<const MemoryState*> memories;
        memories.reserve(candidates.size());
        for (const Candidate& candidate : candidates)
            memories.push_back(candidate.Memory ? &*candidate.Memory : nullptr);
        const Millis at = now.toMSecsSinceEpoch();
        const int32_t introduced = store.IntroducedOn(now.date());
        const Millis midnight
            = WallClockAt(now.date().addDays(1), QTime(0, 0), now).toMSecsSinceEpoch();
        const SpacedChoice choice = ChooseSpaced(memories, at, introduced, 20, midnight);
        const int64_t left = SpreadSecondsLeft(hours, now);
        const int64_t period = SpreadPeriodSeconds(
            QuestionsToAskBy(memories, at + left * 1000, introduced, 20), left, 120, 1800);
        if (choice.What == SpacedChoice::Kind::None) {
            const QDateTime next = choice.NextDue
                ? QDateTime::fromMSecsSinceEpoch(*choice.NextDue, now.timeZone())
                : end;
            // Nothing to ask: jump to the next due time or to end, whichever is earlier, but by no
            // less than one period. A question due in ten seconds therefore still waits the whole
            // period.
            now = std::max(now.addSecs(period), std::min(next, end));
            continue;
        }
        Candidate& candidate = candidates[choice.Index];
        // An easier question gets a smaller exponent and so a better chance. With retrievability
        // 0.9, ease 0 gives 0.9^1.6, about 0.84, and ease 1 gives 0.9^0.6, about 0.94. A new
        // question has 0.3 to 0.8 by ease alone.
        const double recall = candidate.Memory && candidate.Memory->Phase != MemoryPhase::New
            ? std::pow(Retrievability(*candidate.Memory, at, fsrs), 1.6 - candidate.Ease)
            : 0.3 + 0.5 * candidate.Ease;
        Outcome outcome = Outcome::GaveUp;
        // One roll settles the showings left unanswered: 3% skipped and the next 2% closed. The
        // others draw again against recall, and 15% of the right answers get a typo.
        const double roll = random.generateDouble();
        if (roll < 0.03)
            outcome = Outcome::Skipped;
        else if (roll < 0.05)
            outcome = Outcome::Closed;
        else if (random.generateDouble() < recall)
            outcome
                = random.generateDouble() < 0.15 ? Outcome::RightWithTypo : Outcome::RightAtOnce;
        const double seconds = 2 + random.bounded(18.0);
        const QDateTime answered = now.addMSecs(static_cast<qint64>(seconds * 1000));
        const std::optional<MemoryState> after
            = store.Record(ShowingOutcome { answered, candidate.Question->Que,
                               candidate.Question->Ans, candidate.Section, outcome, seconds },
                fsrs);
        // When the store returns no memory, the candidate keeps the one it had.
        if (after)
            candidate.Memory = after;
        ++use.Showings;
        ++use.Outcomes[static_cast<int>(outcome)];
        // The period runs from the answer, not from the moment the question appeared.
        now = answered.addSecs(period);
    }
    return use;
}

} // namespace memoral::test
