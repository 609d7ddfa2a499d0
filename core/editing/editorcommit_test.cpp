// The question editor's commit on the catalogue: adding, changing in place, moving.
#include "core/editing/editorcommit.h"

#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

using test::Question;
using test::Section;

// A lies under the root and B under A, the second argument being the parent's index. The scores
// are not 0 and the checks are mixed, so a reset score or a lost check shows.
Sections Example()
{
    return {
        Section("Все", 0),
        Section("A", 0, { Question("q0", "a0", 4, true), Question("q1", "a1", 2, false) }),
        Section("B", 1, { Question("b0", "x", 5, true) }),
    };
}

// Each test adopts a fresh copy, so a later comparison with Example() proves that nothing in the
// catalogue changed.
void Bank(Catalogue& bank)
{
    bank.AdoptLoadBuffer(Example());
}

// Builds an entry as the editor would for plain texts with nothing opened. The literals are UTF-8
// and the catalogue's texts CP1251, hence the conversion.
EditorEntry Entry(int32_t chosen, const char* name, const char* que, const char* ans)
{
    // Named variables, because BoxEntry holds only views; the texts must live until EntryFromBoxes
    // has copied them into the entry.
    const std::string q = Utf8ToCp1251(que);
    const std::string a = Utf8ToCp1251(ans);
    return EntryFromBoxes(chosen, Utf8ToCp1251(name), BoxEntry { q, false, std::nullopt },
        BoxEntry { a, false, std::nullopt });
}

TEST(EditorEntry, TrimsTheNameAndTheTexts)
{
    // Tab, CR and LF count as blanks too, while the blank inside the name stays.
    const EditorEntry entry = Entry(-1, "  Новый раздел \t", "\r\n вопрос \r\n", " ответ ");
    EXPECT_EQ(entry.Name, Utf8ToCp1251("Новый раздел"));
    EXPECT_EQ(entry.Que, Utf8ToCp1251("вопрос"));
    EXPECT_EQ(entry.Ans, Utf8ToCp1251("ответ"));
    EXPECT_TRUE(EntryComplete(entry));
}

TEST(EditorEntry, IsIncompleteWithABlankNameQuestionOrAnswer)
{
    // Section 1 is chosen here, yet a blank name still makes the entry incomplete.
    EXPECT_FALSE(EntryComplete(Entry(1, " ", "q", "a")));
    EXPECT_FALSE(EntryComplete(Entry(1, "A", " \r\n ", "a")));
    EXPECT_FALSE(EntryComplete(Entry(1, "A", "q", "")));
}

// One, two and three empty fields take different paths: the singular wording, " и " alone, and a
// comma before " и ". The fields come in a fixed order: name, question, answer.
TEST(EditorEntry, TheRefusalNamesTheEmptyFields)
{
    EXPECT_EQ(IncompleteEntryMessage(Entry(1, "A", "q", "")),
        "Введены не все данные!\nНе заполнено поле «Ответ».");
    EXPECT_EQ(IncompleteEntryMessage(Entry(1, " ", "q", "a")),
        "Введены не все данные!\nНе заполнено поле «Раздел назначения».");
    EXPECT_EQ(IncompleteEntryMessage(Entry(1, "A", " ", " ")),
        "Введены не все данные!\nНе заполнены поля «Вопрос» и «Ответ».");
    EXPECT_EQ(IncompleteEntryMessage(Entry(-1, "", "", "")),
        "Введены не все данные!\nНе заполнены поля «Раздел назначения», «Вопрос» и «Ответ».");
}

// A text the box was opened with, given back as stored when the user left it as it showed.
struct OpenedCase
{
    const char* name;
    std::string opened; // as stored
    std::string box; // as the box holds it at the commit
    std::string stored; // what the commit stores
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const OpenedCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenedText : public ::testing::TestWithParam<OpenedCase>
{
};

TEST_P(OpenedText, IsStoredAsItWasUnlessChanged)
{
    const OpenedCase& c = GetParam();
    // The box is not marked enciphered, so the blanks in front of its text go.
    EXPECT_EQ(StoredEntryText(BoxEntry { c.box, false, c.opened }), c.stored);
}

// The unchanged cases get their lone LF or CR back. One changed character is enough to lose that:
// "one\r\ntwo!" keeps the CR LF of the box throughout. The last case shows that giving back the
// opened text still trims it, so " plain" comes out as "plain".
INSTANTIATE_TEST_SUITE_P(Texts, OpenedText,
    ::testing::Values(OpenedCase { "LfAloneUnchanged", "one\ntwo", "one\r\ntwo", "one\ntwo" },
        OpenedCase {
            "CrAloneUnchanged", "one\rtwo\rthree", "one\r\ntwo\r\nthree", "one\rtwo\rthree" },
        OpenedCase { "MixedUnchanged", "a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd", "a\nb\r\nc\rd" },
        OpenedCase { "OnlyBlanksAroundAdded", "one\ntwo", "  one\r\ntwo\r\n", "one\ntwo" },
        OpenedCase { "Changed", "one\ntwo", "one\r\ntwo!", "one\r\ntwo!" },
        OpenedCase { "ALineAdded", "one\ntwo", "one\r\ntwo\r\nthree", "one\r\ntwo\r\nthree" },
        OpenedCase { "APlainBlankInFrontGoes", " plain", " plain", "plain" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddEditedQuestion, GoesCheckedWithScoreZeroToTheEndOfTheChosenSection)
{
    Catalogue bank;
    Bank(bank);
    // Section A holds questions 0 and 1, so the new one is number 2; its check raises the enabled
    // count from 1 to 2.
    const std::optional<Filed> filed = AddEditedQuestion(bank, Entry(1, "A", "new", "ans"));
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->At, (Position { 1, 2 }));
    EXPECT_FALSE(filed->NewSection);
    EXPECT_EQ(bank.Themes()[1].Tests[2], Question("new", "ans", 0, true));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 2);
    EXPECT_EQ(bank.SectionCount(), 3);
}

TEST(AddEditedQuestion, ATypedNameMakesANewSectionLastUnderTheRoot)
{
    Catalogue bank;
    Bank(bank);
    // The name of an existing section typed again is not compared: a second one is made.
    const std::optional<Filed> filed = AddEditedQuestion(bank, Entry(-1, " A ", "new", "ans"));
    ASSERT_TRUE(filed);
    EXPECT_TRUE(filed->NewSection);
    // The three sections have indices 0 to 2, so the new one is 3 and its first question 0.
    EXPECT_EQ(filed->At, (Position { 3, 0 }));
    ASSERT_EQ(bank.SectionCount(), 4);
    EXPECT_EQ(bank.Themes()[3], Section("A", 0, { Question("new", "ans") }));
}

// A new catalogue holds just the root, so the section made gets index 1. The root's own name is no
// exception to the rule that names aren't compared.
TEST(AddEditedQuestion, TheRootsOwnNameTypedMakesASectionUnderTheRoot)
{
    Catalogue bank;
    const std::optional<Filed> filed = AddEditedQuestion(bank, Entry(-1, "Все", "q", "a"));
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->At, (Position { 1, 0 }));
    ASSERT_EQ(bank.SectionCount(), 2);
    EXPECT_EQ(bank.Themes()[0], Section("Все", 0));
    EXPECT_EQ(bank.Themes()[1], Section("Все", 0, { Question("q", "a") }));
}

TEST(AddEditedQuestion, AChosenIndexOutsideTheCatalogueChangesNothing)
{
    Catalogue bank;
    Bank(bank);
    // Index 3 equals the section count, the first value that names no section.
    EXPECT_FALSE(AddEditedQuestion(bank, Entry(3, "C", "q", "a")));
    EXPECT_EQ(bank.Themes(), Example());
}

TEST(ChangeEditedQuestion, TheSameTextsChangeNothing)
{
    Catalogue bank;
    Bank(bank);
    const std::optional<Edited> edited
        = ChangeEditedQuestion(bank, { 1, 0 }, Entry(1, "A", " q0\r\n", "a0 "));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Kind, EditKind::Unchanged);
    EXPECT_EQ(bank.Themes(), Example());
}

TEST(ChangeEditedQuestion, AChangedAnswerResetsTheScoreAndKeepsTheCheck)
{
    Catalogue bank;
    Bank(bank);
    // Question { 1, 1 } is unchecked with score 2, so the score has to drop to 0 while the check
    // stays off and the enabled count stays 1.
    const std::optional<Edited> edited
        = ChangeEditedQuestion(bank, { 1, 1 }, Entry(1, "A", "q1", "other"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Kind, EditKind::Changed);
    EXPECT_EQ(edited->Now.At, (Position { 1, 1 }));
    EXPECT_EQ(bank.Themes()[1].Tests[1], Question("q1", "other", 0, false));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 1);
}

TEST(ChangeEditedQuestion, AnotherSectionTakesItLastWithItsCheckAndScoreZero)
{
    Catalogue bank;
    Bank(bank);
    // The texts are the same and only the section differs: that alone makes it a move and costs
    // the score 4.
    const std::optional<Edited> edited
        = ChangeEditedQuestion(bank, { 1, 0 }, Entry(2, "B", "q0", "a0"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Kind, EditKind::Moved);
    EXPECT_EQ(edited->Now.At, (Position { 2, 1 }));
    // The question left behind keeps its own score and check and moves up to index 0. Both enabled
    // counts must follow: A's falls from 1 to 0 and B's rises from 1 to 2.
    EXPECT_EQ(bank.Themes()[1].Tests, std::vector<TTest> { Question("q1", "a1", 2, false) });
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 0);
    EXPECT_EQ(bank.Themes()[2].Tests[1], Question("q0", "a0", 0, true));
    EXPECT_EQ(bank.Themes()[2].EnabledCount, 2);
}

TEST(ChangeEditedQuestion, AnUncheckedQuestionMovesUncheckedIntoANewSection)
{
    Catalogue bank;
    Bank(bank);
    // Combines a move with a typed name. The check is carried over, so the new section's only
    // question is unchecked, unlike one added as new.
    const std::optional<Edited> edited
        = ChangeEditedQuestion(bank, { 1, 1 }, Entry(-1, "C", "q1", "a1"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Kind, EditKind::Moved);
    EXPECT_TRUE(edited->Now.NewSection);
    ASSERT_EQ(bank.SectionCount(), 4);
    EXPECT_EQ(bank.Themes()[3], Section("C", 0, { Question("q1", "a1", 0, false) }));
    EXPECT_EQ(bank.Themes()[1].EnabledCount, 1);
    EXPECT_EQ(bank.Themes()[1].Size(), 1);
}

TEST(ChangeEditedQuestion, APositionThatNamesNoQuestionChangesNothing)
{
    Catalogue bank;
    Bank(bank);
    // Here the target section is valid and only the position is wrong, as A has no question 2. The
    // next call turns this round, with a real question and section 5.
    EXPECT_FALSE(ChangeEditedQuestion(bank, { 1, 2 }, Entry(2, "B", "q", "a")));
    EXPECT_FALSE(ChangeEditedQuestion(bank, { 1, 0 }, Entry(5, "B", "q", "a")));
    EXPECT_EQ(bank.Themes(), Example());
}

} // namespace
} // namespace memoral
