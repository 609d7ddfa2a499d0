/*
 * Judges what is typed into the answer box against one showing of a question and moves that
 * question's score. Showing holds the texts and the outcome so far; Fill starts a showing, and the
 * Deciphered methods put plain texts in place of stored ones. CheckAnswerChange trims the box text
 * and tries a match, then a give-up, then the leave word, while ShowAnswer gives up directly. Both
 * change the caller's Showing and score in place and return the step for the window to take.
 */
#include "core/quiz/answer.h"

#include "core/editing/blanks.h"
#include "core/system/cp1251.h"

#include <limits>

namespace memoral {

namespace {

constexpr size_t TolerantLength = 30;
constexpr int32_t ExactFromScore = 3;

} // namespace

std::string_view TrimAnswer(std::string_view text)
{
    return TrimmedBlanks(text);
}

bool AnswerMatches(std::string_view expected, std::string_view typed, int32_t score)
{
    // Signed lengths, so that lenE - 1 is -1 for an empty answer instead of wrapping to a huge
    // value.
    const auto lenE = static_cast<int64_t>(expected.size());
    const auto lenT = static_cast<int64_t>(typed.size());
    if (lenT == 0)
        return false;
    if (lenT < lenE - 1 || lenT > lenE + 1)
        return false;
    if (expected.size() < TolerantLength || score >= ExactFromScore)
        return typed == expected;

    // Positions from 1, as the rule is stated. A place past the end of E reads as -1,
    // which equals no typed character.
    auto e = [&](int64_t i) -> int {
        // Without the cast, byte 255 (я in Windows-1251) would read as -1 where char is signed and
        // equal the past-the-end mark.
        return i >= 1 && i <= lenE ? static_cast<unsigned char>(expected[i - 1]) : -1;
    };
    auto t = [&](int64_t i) -> int { return static_cast<unsigned char>(typed[i - 1]); };

    if (t(1) != e(1) || t(lenT) != e(lenE))
        return false;
    int errors = 0;
    int shift = 0;
    // The ends are checked above, so only inner characters count. With letter 15 of 30 missing,
    // t(15) is e(16): one error, and shift 1 lines up the rest.
    for (int64_t j = 2; j <= lenT - 1; ++j) {
        if (e(j + shift) == t(j))
            continue;
        ++errors;
        // Tested in this order; a later test overrides the shift of an earlier one.
        if (t(j) == e(j + 1)) {
            shift = 1;
            if (e(j) == t(j + 1)) {
                --errors;
                shift = 0;
            }
        }
        if (e(j) == t(j + 1))
            shift = -1;
    }
    return errors <= 1;
}

int32_t ScoreAfterMatch(int32_t score)
{
    return score == std::numeric_limits<int32_t>::max() ? score : score + 1;
}

int32_t ScoreAfterGiveUp(int32_t score)
{
    return score == std::numeric_limits<int32_t>::min() ? score : score - 1;
}

void Showing::Fill(const TTest& question)
{
    ShownQuestion = question.Que;
    RightAnswer = question.Ans;
    AnsweredRight = false;
    AnswerShown = false;
    Result.reset();
    // Comes last because it reads AnswerShown; a reused Showing would otherwise still expect the
    // question.
    Expect();
}

void Showing::QuestionDeciphered(std::string plain)
{
    ShownQuestion = std::move(plain);
    Expect();
}

void Showing::AnswerDeciphered(std::string plain)
{
    RightAnswer = std::move(plain);
    Expect();
}

void Showing::Expect()
{
    ExpectedAnswer = AnswerShown ? ShownQuestion : RightAnswer;
}

bool IsLeaveWord(std::string_view trimmed)
{
    // The word is short; anything longer cannot be it, so most texts skip the conversion.
    static const QString word = QStringLiteral("выход");
    if (trimmed.size() != static_cast<size_t>(word.size()))
        return false;
    return FromCp1251(trimmed).toLower() == word;
}

namespace {

// The answer shown, the score lowered; from now on the question is what closes the window.
AnswerDecision GiveUp(Showing& showing, int32_t& score)
{
    score = ScoreAfterGiveUp(score);
    showing.AnswerShown = true;
    showing.AnsweredRight = false;
    showing.Result = Outcome::GaveUp;
    showing.ExpectedAnswer = showing.ShownQuestion;
    return { AnswerStep::GiveUp, showing.RightAnswer };
}

} // namespace

AnswerDecision CheckAnswerChange(Showing& showing, std::string_view boxText, int32_t& score)
{
    const std::string_view typed = TrimAnswer(boxText);
    // Tested first, so an answer equal to the question or to the leave word still matches, and the
    // question retyped after a give-up is a match, not a second give-up.
    if (AnswerMatches(showing.ExpectedAnswer, typed, score)) {
        score = ScoreAfterMatch(score);
        if (showing.ExpectedAnswer != showing.ShownQuestion)
            showing.AnsweredRight = true;
        // A give-up stays the outcome when the question is typed after it.
        if (!showing.AnswerShown)
            showing.Result
                = typed == showing.ExpectedAnswer ? Outcome::RightAtOnce : Outcome::RightWithTypo;
        return { AnswerStep::Match, showing.ExpectedAnswer };
    }
    if (typed == showing.ShownQuestion)
        return GiveUp(showing, score);
    if (showing.Revealed() && IsLeaveWord(typed))
        return { AnswerStep::Leave, {} };
    return {};
}

AnswerDecision ShowAnswer(Showing& showing, int32_t& score)
{
    if (showing.Result || showing.AnswerShown)
        return {};
    return GiveUp(showing, score);
}

} // namespace memoral
