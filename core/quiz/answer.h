#pragma once

#include "core/bank/questionbank.h"
#include "core/history/outcome.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace memoral {

// Texts here are Windows-1251 bytes; a length counts bytes, which are the characters.

// The text without leading and trailing characters of code 32 and below.
std::string_view TrimAnswer(std::string_view text);
// Whether the trimmed typed text T counts as the expected text E for a question whose
// current score is score: exact below 30 characters or from score 3, otherwise one error
// is forgiven.
bool AnswerMatches(std::string_view expected, std::string_view typed, int32_t score);

// A match adds 1 and a give-up subtracts 1; at the bounds of int32_t the score stays put.
int32_t ScoreAfterMatch(int32_t score);
int32_t ScoreAfterGiveUp(int32_t score);

// The quiz window's text state for one showing.
struct Showing
{
    std::string ShownQuestion;
    std::string ExpectedAnswer;
    bool AnsweredRight = false;
    // How the showing went so far, for its outcome: the answer was revealed by a give-up;
    // a text was accepted; the first text accepted was not the expected one exactly.
    bool GaveUp = false;
    bool Matched = false;
    bool Typo = false;

    // Filling the window with a question: the answer is expected, nothing answered yet.
    void Fill(const TTest& question);
    // True while the question text itself is expected: after a give-up, or when the
    // answer equals the question from the start. Only then does "выход" leave.
    bool Revealed() const { return ExpectedAnswer == ShownQuestion; }
};

enum class AnswerStep
{
    Nothing, // keep waiting
    Match, // score raised; show Text in the answer box in green, start the close timer
    GiveUp, // score lowered; show Text in the question box, clear the answer box
    Leave, // clear the answer box, close the window, refresh and save
};

struct AnswerDecision
{
    AnswerStep Step = AnswerStep::Nothing;
    // Match: the expected text as stored. GiveUp: the answer to reveal.
    std::string Text;
};

// One change of the answer box: trims its text, decides, and applies the decision to the
// showing and to the question's score.
AnswerDecision CheckAnswerChange(Showing& showing, std::string_view boxText, int32_t& score);

// How a showing ended, as the history keeps it: a give-up (whatever came after it), else a
// right answer at once or with the tolerated typo, else a close without an answer.
Outcome OutcomeOf(const Showing& showing);

// The word that closes a revealed showing, in any letter case.
bool IsLeaveWord(std::string_view trimmed);

} // namespace memoral
