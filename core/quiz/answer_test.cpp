/*
 * Pins down how typed answers are judged and how one showing runs from Fill to its outcome. The
 * AnswerMatches tests feed it texts derived from a 30-letter answer by dropping, adding, replacing
 * or swapping letters at positions counted from 1. The ShowingFixture tests play a series of box
 * texts through CheckAnswerChange or ShowAnswer and check the step, the score and the Showing
 * after them. The order of calls within a test matters, since each call changes the same Showing
 * and the fixture's score. Texts go through W, so lengths and positions are bytes of Windows-1251,
 * as in the code under test.
 */
#include "core/quiz/answer.h"

#include "core/system/cp1251.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace memoral {
namespace {

// Windows-1251 bytes of a text written here in UTF-8.
std::string W(const char* utf8)
{
    // Each Cyrillic letter becomes one byte, which is what lets the helpers below edit a text by
    // letter position.
    return ToCp1251(QString::fromUtf8(utf8));
}

// 30 different letters: the tolerant comparison applies from this length.
const std::string Letters = W("абвгдежзийклмнопрстуфхцчшщъыьэ");
const std::string Absent = W("ю"); // occurs nowhere in Letters

// Positions counted from 1, as in the rule.
std::string Without(std::string text, size_t position)
{
    // A position outside the text makes erase throw std::out_of_range; position 0 does too, as 0 -
    // 1 wraps to the largest size_t.
    return text.erase(position - 1, 1);
}

std::string Inserted(std::string text, size_t position, const std::string& what)
{
    // The new text lands before the given position: Inserted(Letters, 30, Absent) puts it between
    // letters 29 and 30, giving 31 characters.
    return text.insert(position - 1, what);
}

std::string Replaced(std::string text, size_t position, const std::string& what)
{
    return text.replace(position - 1, 1, what);
}

std::string Swapped(std::string text, size_t position)
{
    // Exchanges the letter at position with the one after it, so position may be at most the
    // length minus 1: Swapped(Letters, 29) exchanges the last two.
    std::swap(text[position - 1], text[position]);
    return text;
}

// One row of the table below; name appears only in the message of a failed check.
struct MatchCase
{
    const char* name;
    std::string expected;
    std::string typed;
    int32_t score;
    bool matches;
};

// Covers both sides of each limit: 29 and 30 characters, scores 2 and 3, one letter and two. A
// wrong letter that happens to be the next one is taken for a missing letter. With м at 12, shift
// becomes 1, position 13 compares н with м and a second error is counted. The same at 29 passes,
// because the loop ends there with one error.
TEST(AnswerMatches, Table)
{
    const std::string moscow = W("Москва");
    // With 43 characters it is long enough for tolerance. One б missing gives one error at
    // position 3, where р is the next expected letter. With position 2 typed wrong, the б at 3
    // equals the expected letter 2, so shift becomes -1 and р at 4 is compared with б: a second
    // error.
    const std::string doubled = W("аббревиатура и ещё несколько слов для длины"); // "бб" at 2-3
    // The swapped rows depend on how many letters follow the pair. A swap takes its own error back
    // but leaves shift at -1, so each later inner letter is compared with the one before it.
    // Swapped at 5, positions 7 and 8 already make two errors; at 27 only position 29 is left, one
    // error; at 28 none is left. Swapping the last two changes the last letter, which must match
    // exactly.
    const MatchCase cases[] = {
        { "exact", moscow, moscow, 0, true },
        { "lower case", moscow, W("москва"), 0, false },
        { "one letter short", moscow, W("Москв"), 0, false },
        { "Latin c for Cyrillic с", moscow, W("Мо") + "c" + W("ква"), 0, false },
        { "one letter more, short answer", moscow, W("Москвай"), 0, false },
        { "empty typed text", moscow, "", 0, false },
        { "empty answer, empty text", "", "", 0, false },
        { "empty answer, one character", "", "a", 0, false },
        { "29 characters: exact only", Letters.substr(0, 29), Without(Letters.substr(0, 29), 10), 0,
            false },
        { "long, exact", Letters, Letters, 0, true },
        { "long, one inner letter missing", Letters, Without(Letters, 15), 2, true },
        { "long, second letter missing", Letters, Without(Letters, 2), 0, true },
        { "long, second to last letter missing", Letters, Without(Letters, 29), 1, true },
        { "long, one letter extra", Letters, Inserted(Letters, 15, Absent), 0, true },
        { "long, extra after the first", Letters, Inserted(Letters, 2, Absent), 0, true },
        { "long, extra before the last", Letters, Inserted(Letters, 30, Absent), 0, true },
        { "long, one letter absent from the answer", Letters, Replaced(Letters, 12, Absent), 0,
            true },
        { "long, wrong letter is the next letter", Letters, Replaced(Letters, 12, W("м")), 0,
            false },
        { "long, wrong letter is the next letter at the end", Letters,
            Replaced(Letters, 29, W("э")), 0, true },
        { "long, wrong first letter", Letters, Replaced(Letters, 1, Absent), 0, false },
        { "long, wrong last letter", Letters, Replaced(Letters, 30, Absent), 0, false },
        { "long, first letter missing", Letters, Without(Letters, 1), 0, false },
        { "long, two wrong letters apart", Letters,
            Replaced(Replaced(Letters, 5, Absent), 20, Absent), 0, false },
        { "long, two letters missing", Letters, Without(Without(Letters, 20), 5), 0, false },
        { "long, two letters extra", Letters, Inserted(Inserted(Letters, 20, Absent), 5, Absent), 0,
            false },
        { "long, swapped neighbours inside", Letters, Swapped(Letters, 5), 0, false },
        { "long, swapped neighbours near the end", Letters, Swapped(Letters, 27), 0, true },
        { "long, swapped neighbours at the end", Letters, Swapped(Letters, 28), 0, true },
        { "long, swapped last two", Letters, Swapped(Letters, 29), 0, false },
        { "doubled letter, one of them missing", doubled, Without(doubled, 3), 0, true },
        { "doubled letter, first typed wrong", doubled, Replaced(doubled, 2, Absent), 0, false },
        { "long at score 3, one letter missing", Letters, Without(Letters, 15), 3, false },
        { "long at score 3, one letter absent", Letters, Replaced(Letters, 12, Absent), 3, false },
        { "long at score 3, exact", Letters, Letters, 3, true },
        { "long at a large score, exact", Letters, Letters, std::numeric_limits<int32_t>::max(),
            true },
        { "long at a negative score, one missing", Letters, Without(Letters, 15), -5, true },
        { "CR LF typed as stored", W("Первая\r\nвторая"), W("Первая\r\nвторая"), 0, true },
        { "LF alone for CR LF", W("Первая\r\nвторая"), W("Первая\nвторая"), 0, false },
        { "long, LF alone at score 3", W("Первая строка ответа\r\nи вторая строка"),
            W("Первая строка ответа\nи вторая строка"), 3, false },
    };
    for (const MatchCase& c : cases) {
        // Adds the row's name to a failure's message, since each row fails on the same source
        // line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerMatches(c.expected, c.typed, c.score), c.matches);
    }
}

// Positions 1 and 30 are left out because the first and last letters must match whatever the
// score.
TEST(AnswerMatches, EveryInnerMissingOrExtraLetterOfALongAnswerIsForgiven)
{
    for (size_t p = 2; p <= 29; ++p) {
        // Scores 0, 2 and 1 here are all below 3, so each kind of error is tried under tolerance
        // at a different score.
        EXPECT_TRUE(AnswerMatches(Letters, Without(Letters, p), 0)) << p;
        EXPECT_TRUE(AnswerMatches(Letters, Inserted(Letters, p, Absent), 2)) << p;
        EXPECT_TRUE(AnswerMatches(Letters, Replaced(Letters, p, Absent), 1)) << p;
        // The same missing letter at score 3 is refused, as the comparison is exact from there on.
        EXPECT_FALSE(AnswerMatches(Letters, Without(Letters, p), 3)) << p;
    }
}

TEST(TrimAnswer, DropsCodesUpTo32AtBothEndsOnly)
{
    // The blank inside the text stays, and the control character of code 1 at the end goes along
    // with the ordinary blanks.
    EXPECT_EQ(TrimAnswer(" \t\r\n" + W("Мос ква") + "\r\n \x01"), W("Мос ква"));
    EXPECT_EQ(TrimAnswer(" \r\n "), "");
    // Bytes above 127 are letters of the code page, not blanks.
    EXPECT_EQ(TrimAnswer(W("\u00a0я\u00a0")), W("\u00a0я\u00a0"));
}

// Each bound is tried from one step inside, at the bound itself and moving away from it, so
// staying put at Max does not hide a score that can no longer fall.
TEST(Score, ChangesByOneAndStaysAtTheBounds)
{
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(ScoreAfterMatch(0), 1);
    EXPECT_EQ(ScoreAfterMatch(-1), 0);
    EXPECT_EQ(ScoreAfterMatch(Max - 1), Max);
    EXPECT_EQ(ScoreAfterMatch(Max), Max);
    EXPECT_EQ(ScoreAfterMatch(Min), Min + 1);
    EXPECT_EQ(ScoreAfterGiveUp(0), -1);
    EXPECT_EQ(ScoreAfterGiveUp(Min + 1), Min);
    EXPECT_EQ(ScoreAfterGiveUp(Min), Min);
    EXPECT_EQ(ScoreAfterGiveUp(Max), Max - 1);
}

// GoogleTest builds a new fixture for each test, so score starts at 0. Every showing a test starts
// shares this score, so changes made through one carry over to the next.
struct ShowingFixture : testing::Test
{
    Showing Start(const std::string& que, const std::string& ans)
    {
        Showing showing;
        // Fill takes the texts from the question but not its score; the calls under test work on
        // the fixture's score passed by reference.
        showing.Fill({ que, ans, score, true });
        return showing;
    }
    int32_t score = 0;
};

TEST_F(ShowingFixture, ARightAnswerWithBlanksAroundRaisesTheScoreOnce)
{
    Showing showing = Start(W("Столица России"), W("Москва"));
    // Half-typed text is the usual case, as the box is judged at each change: 4 letters against 6
    // fail on length and leave the score alone.
    EXPECT_EQ(CheckAnswerChange(showing, W("Моск"), score).Step, AnswerStep::Nothing);
    const AnswerDecision decision = CheckAnswerChange(showing, "  " + W("Москва") + " \r\n", score);
    EXPECT_EQ(decision.Step, AnswerStep::Match);
    // The text returned is the expected one, without the blanks that were typed around it.
    EXPECT_EQ(decision.Text, W("Москва"));
    EXPECT_EQ(score, 1);
    EXPECT_TRUE(showing.AnsweredRight);
}

// The score goes from 0 to -1 on the give-up and back to 0 when the question is typed again, since
// that second text is a plain match.
TEST_F(ShowingFixture, GivingUpRevealsTheAnswerAndRetypingTheQuestionEvensTheScore)
{
    Showing showing = Start(W("Столица России"), W("Москва"));
    const AnswerDecision giveUp = CheckAnswerChange(showing, W("Столица России"), score);
    EXPECT_EQ(giveUp.Step, AnswerStep::GiveUp);
    EXPECT_EQ(giveUp.Text, W("Москва"));
    EXPECT_EQ(score, -1);
    EXPECT_EQ(showing.ExpectedAnswer, W("Столица России"));
    EXPECT_TRUE(showing.Revealed());
    // The answer no longer counts; the question does.
    EXPECT_EQ(CheckAnswerChange(showing, W("Москва"), score).Step, AnswerStep::Nothing);
    const AnswerDecision retyped = CheckAnswerChange(showing, W("Столица России"), score);
    EXPECT_EQ(retyped.Step, AnswerStep::Match);
    EXPECT_EQ(retyped.Text, W("Столица России"));
    EXPECT_EQ(score, 0);
    // A match on the question raises the score but does not count as answering.
    EXPECT_FALSE(showing.AnsweredRight);
}

TEST_F(ShowingFixture, TheLeaveWordClosesOnlyARevealedShowing)
{
    Showing showing = Start(W("Столица России"), W("Москва"));
    // Before the answer is revealed the leave word is just another wrong answer.
    EXPECT_EQ(CheckAnswerChange(showing, W("выход"), score).Step, AnswerStep::Nothing);
    CheckAnswerChange(showing, W("Столица России"), score);
    EXPECT_EQ(CheckAnswerChange(showing, W(" ВыХоД\r\n"), score).Step, AnswerStep::Leave);
    // Leaving does not touch the score, so it stays where the give-up put it.
    EXPECT_EQ(score, -1);
    EXPECT_EQ(CheckAnswerChange(showing, W("выхо"), score).Step, AnswerStep::Nothing);
    // Five characters pass the length test of IsLeaveWord, so here it is the comparison itself
    // that refuses; the four letters above fail on length.
    EXPECT_EQ(CheckAnswerChange(showing, "vyhod", score).Step, AnswerStep::Nothing);
}

// The match is tested before the leave word, so the word counts as an answer when it is the
// expected text.
TEST_F(ShowingFixture, TheLeaveWordAsTheAnswerIsARightAnswer)
{
    Showing showing = Start(W("Слово для двери"), W("выход"));
    EXPECT_EQ(CheckAnswerChange(showing, W("выход"), score).Step, AnswerStep::Match);
    EXPECT_TRUE(showing.AnsweredRight);
}

// Expected text and question are equal from Fill on, so Revealed is true with nothing given up.
// Typing the text raises the score, yet AnsweredRight stays false because the match was on the
// question's own text.
TEST_F(ShowingFixture, AnAnswerEqualToTheQuestionBehavesAsRevealed)
{
    Showing showing = Start(W("Эхо"), W("Эхо"));
    EXPECT_TRUE(showing.Revealed());
    EXPECT_EQ(CheckAnswerChange(showing, W("Эхо"), score).Step, AnswerStep::Match);
    EXPECT_EQ(score, 1);
    EXPECT_FALSE(showing.AnsweredRight);
    Showing again = Start(W("Эхо"), W("Эхо"));
    // The leave word works at once here, without a give-up before it.
    EXPECT_EQ(CheckAnswerChange(again, W("ВЫХОД"), score).Step, AnswerStep::Leave);
}

// Blanks trim to an empty text, which never matches, not even an empty answer. One character is
// within the length limit but fails the exact comparison, so typing the question is what moves the
// showing on.
TEST_F(ShowingFixture, AnEmptyAnswerCanOnlyBeGivenUp)
{
    Showing showing = Start(W("Вопрос без ответа"), "");
    EXPECT_EQ(CheckAnswerChange(showing, " \r\n", score).Step, AnswerStep::Nothing);
    EXPECT_EQ(CheckAnswerChange(showing, "x", score).Step, AnswerStep::Nothing);
    EXPECT_EQ(CheckAnswerChange(showing, W("Вопрос без ответа"), score).Step, AnswerStep::GiveUp);
    EXPECT_EQ(score, -1);
}

struct OutcomeCase
{
    const char* name;
    std::vector<std::string> changes; // the answer box's texts, one change after another
    Outcome outcome;
};

// ShowingFixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ShowingOutcome : public ShowingFixture, public testing::WithParamInterface<OutcomeCase>
{
};

// What the history records of a showing: a give-up wins over what came after it; a right
// answer is one at once or one with the forgiven typo, as the first text accepted was.
TEST_P(ShowingOutcome, FollowsHowTheShowingWent)
{
    // The answer has 32 letters and the score starts at 0, so the forgiven error applies. The typo
    // case leaves out ь, the 29th letter, and is taken with one error.
    Showing showing = Start(W("Алфавит"), W("абвгдежзийклмнопрстуфхцчшщъыьэюя"));
    for (const std::string& text : GetParam().changes)
        CheckAnswerChange(showing, text, score);
    // Closed comes back only when no outcome was reached, so it stands both for no typing at all
    // and for a wrong answer.
    EXPECT_EQ(showing.EndedAs(Outcome::Closed), GetParam().outcome);
    // A new showing starts afresh.
    showing.Fill({ W("Эхо"), W("Эхо"), 0, true });
    // Fill clears Result, so the outcome of the showing before does not leak into this one.
    EXPECT_EQ(showing.EndedAs(Outcome::Closed), Outcome::Closed);
}

// The lambda makes each case's name part of the test's name, so the names must be unique and hold
// no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ShowingOutcome,
    testing::Values(OutcomeCase { "Nothing", {}, Outcome::Closed },
        OutcomeCase { "AWrongAnswer", { W("абв") }, Outcome::Closed },
        OutcomeCase {
            "RightAtOnce", { W("абвгдежзийклмнопрстуфхцчшщъыьэюя") }, Outcome::RightAtOnce },
        OutcomeCase { "RightWithBlanksAround", { W("  абвгдежзийклмнопрстуфхцчшщъыьэюя\r\n") },
            Outcome::RightAtOnce },
        OutcomeCase {
            "RightWithTheTypo", { W("абвгдежзийклмнопрстуфхцчшщъыэюя") }, Outcome::RightWithTypo },
        OutcomeCase { "GaveUp", { W("Алфавит") }, Outcome::GaveUp },
        OutcomeCase {
            "GaveUpThenTheQuestionRetyped", { W("Алфавит"), W("Алфавит") }, Outcome::GaveUp },
        OutcomeCase { "GaveUpThenLeft", { W("Алфавит"), W("выход") }, Outcome::GaveUp }),
    [](const auto& info) { return std::string(info.param.name); });

// The outcome depends on AnswerShown, not on AnsweredRight: nothing was revealed here, so the
// match is recorded as right at once even though AnsweredRight stays false.
TEST_F(ShowingFixture, AnAnswerEqualToTheQuestionTypedIsARightAnswer)
{
    Showing showing = Start(W("Эхо"), W("Эхо"));
    CheckAnswerChange(showing, W("Эхо"), score);
    EXPECT_EQ(showing.EndedAs(Outcome::Closed), Outcome::RightAtOnce);
}

TEST_F(ShowingFixture, TheScoreDecidesTheToleranceAndStaysAtItsBounds)
{
    score = 3;
    Showing exact = Start(W("Длинный вопрос"), Letters);
    // At score 3 one missing letter is no longer forgiven, and the showing stays open for the
    // exact text below.
    EXPECT_EQ(CheckAnswerChange(exact, Without(Letters, 10), score).Step, AnswerStep::Nothing);
    score = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(CheckAnswerChange(exact, Letters, score).Step, AnswerStep::Match);
    EXPECT_EQ(score, std::numeric_limits<int32_t>::max());

    // The lowest score is tried with a give-up, the step that would take it past the bound.
    score = std::numeric_limits<int32_t>::min();
    Showing low = Start(W("Длинный вопрос"), Letters);
    EXPECT_EQ(CheckAnswerChange(low, W("Длинный вопрос"), score).Step, AnswerStep::GiveUp);
    EXPECT_EQ(score, std::numeric_limits<int32_t>::min());
}

TEST_F(ShowingFixture, AGiveUpStaysTheOutcomeThroughTheQuestionRetyped)
{
    Showing showing = Start(W("Столица России"), W("Москва"));
    // With no outcome yet, EndedAs hands back whatever the caller passes, here Skipped.
    EXPECT_EQ(showing.EndedAs(Outcome::Skipped), Outcome::Skipped);
    CheckAnswerChange(showing, W("Столица России"), score);
    EXPECT_TRUE(showing.AnswerShown);
    EXPECT_EQ(showing.Result, Outcome::GaveUp);
    CheckAnswerChange(showing, W("Столица России"), score);
    // The second text is a match and raises the score, but AnswerShown keeps it from replacing the
    // recorded give-up.
    EXPECT_EQ(showing.Result, Outcome::GaveUp);
    EXPECT_EQ(showing.EndedAs(Outcome::Closed), Outcome::GaveUp);
}

TEST_F(ShowingFixture, ShowingTheAnswerCountsAsAGiveUpOnce)
{
    score = 4;
    Showing showing = Start(W("Столица России"), W("Москва"));
    const AnswerDecision shown = ShowAnswer(showing, score);
    EXPECT_EQ(shown.Step, AnswerStep::GiveUp);
    EXPECT_EQ(shown.Text, W("Москва"));
    EXPECT_EQ(score, 3); // as typing the question
    EXPECT_FALSE(showing.AnsweredRight);
    EXPECT_EQ(showing.Result, Outcome::GaveUp);
    // Asking again changes nothing: the score is lowered once, from 4 to 3, however often the
    // answer is asked for.
    EXPECT_EQ(ShowAnswer(showing, score).Step, AnswerStep::Nothing);
    EXPECT_EQ(score, 3);

    // Nothing to show once the answer was given.
    Showing answered = Start(W("Столица России"), W("Москва"));
    CheckAnswerChange(answered, W("Москва"), score);
    EXPECT_EQ(ShowAnswer(answered, score).Step, AnswerStep::Nothing);
    // The right answer took the score from 3 back to 4, and the refused ShowAnswer after it left
    // it there.
    EXPECT_EQ(score, 4);
    EXPECT_EQ(answered.Result, Outcome::RightAtOnce);
}

// Until AnswerDeciphered is called the stored text is what is expected, so the plain answer does
// nothing. Afterwards the same typed text matches.
TEST_F(ShowingFixture, ADecipheredAnswerIsJudgedAndShownInsteadOfTheStoredOne)
{
    Showing showing = Start(W("Столица России"), "`x1#zq");
    EXPECT_EQ(CheckAnswerChange(showing, W("Москва"), score).Step, AnswerStep::Nothing);
    showing.AnswerDeciphered(W("Москва"));
    EXPECT_EQ(CheckAnswerChange(showing, W("Москва"), score).Step, AnswerStep::Match);
    EXPECT_TRUE(showing.AnsweredRight);
    EXPECT_EQ(score, 1);

    Showing givenUp = Start(W("Столица России"), "`x1#zq");
    givenUp.AnswerDeciphered(W("Москва"));
    // The revealed text is the deciphered one too, not the text Fill was given.
    EXPECT_EQ(ShowAnswer(givenUp, score).Text, W("Москва"));
}

TEST_F(ShowingFixture, ADecipheredQuestionIsTheOneToTypeToGiveUpAndAfter)
{
    Showing showing = Start("`q9#zq", W("Москва"));
    showing.QuestionDeciphered(W("Столица России"));
    EXPECT_EQ(CheckAnswerChange(showing, W("Столица России"), score).Step, AnswerStep::GiveUp);
    EXPECT_EQ(showing.ExpectedAnswer, W("Столица России"));
    // Deciphered after the give-up, the question typed again closes the showing.
    Showing late = Start("`q9#zq", W("Москва"));
    // The give-up is made with the stored text, so the stored text is also what is expected next,
    // until the call below replaces it.
    CheckAnswerChange(late, "`q9#zq", score);
    late.QuestionDeciphered(W("Столица России"));
    // QuestionDeciphered works out the expected text anew, and after a give-up that is the
    // question, now in its plain form.
    EXPECT_EQ(late.ExpectedAnswer, W("Столица России"));
    EXPECT_EQ(CheckAnswerChange(late, W("Столица России"), score).Step, AnswerStep::Match);
    EXPECT_FALSE(late.AnsweredRight);
}

} // namespace
} // namespace memoral
