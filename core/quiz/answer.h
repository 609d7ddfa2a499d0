#pragma once

#include "core/bank/questionbank.h"
#include "core/history/outcome.h"

#include <cstdint>
#include <optional>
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

// The quiz window's text state for one showing. The question and the answer are judged as
// stored, or, once deciphered for the run, as their plain texts.
struct Showing
{
    std::string ShownQuestion; // the question's text as judged
    std::string RightAnswer; // the answer's text as judged and shown when revealed
    std::string ExpectedAnswer; // what a typed text is compared with: the answer, or after a
                                // give-up the question
    bool AnsweredRight = false;
    bool AnswerShown = false; // the answer was revealed: a give-up or "Показать ответ"
    // How the showing came out, once it did: right (at once or with the forgiven error), or
    // given up. Nothing while the question is still being asked.
    std::optional<Outcome> Result;

    // Filling the window with a question: the answer is expected, nothing answered yet.
    void Fill(const TTest& question);
    // True while the question text itself is expected: after a give-up, or when the
    // answer equals the question from the start. Only then does "выход" leave.
    bool Revealed() const { return ExpectedAnswer == ShownQuestion; }
    // A text deciphered for the run takes the stored text's place in what is judged.
    void QuestionDeciphered(std::string plain);
    void AnswerDeciphered(std::string plain);
    // The outcome when the window closes now without an answer: the one the showing came
    // to, else `unanswered` (Escape skips, the close button closes).
    Outcome EndedAs(Outcome unanswered) const { return Result.value_or(unanswered); }

private:
    void Expect();
};

enum class AnswerStep
{
    Nothing, // keep waiting
    Match, // score raised; show Text in the answer box in green, start the close timer
    GiveUp, // score lowered; show Text labelled as the right answer
    Leave, // clear the answer box, close the window, refresh and save
};

struct AnswerDecision
{
    AnswerStep Step = AnswerStep::Nothing;
    // Match: the expected text as stored. GiveUp: the answer to reveal.
    std::string Text;
};

// One change of the answer box: trims its text, decides, and applies the decision to the
// showing and to the question's score. Typing the question gives up: the answer is shown
// and the question is expected to close the window.
AnswerDecision CheckAnswerChange(Showing& showing, std::string_view boxText, int32_t& score);

// "Показать ответ": the answer is shown and the showing counts as given up, the score
// changing as for a give-up. Nothing once the showing came to an outcome or its answer
// was shown.
AnswerDecision ShowAnswer(Showing& showing, int32_t& score);

// The word that closes a revealed showing, in any letter case.
bool IsLeaveWord(std::string_view trimmed);

} // namespace memoral
