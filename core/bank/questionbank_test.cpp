// Tests of the in-memory catalogue.

#include "core/bank/questionbank.h"

#include "core/system/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace memoral {
namespace {

// Builds small catalogues by hand, runs one QuestionBank operation or ArrangeInTreeOrder on them,
// and inspects the public Themes and LoadBuffer. The tests assign those vectors directly and
// nothing checks them on the way in, so a test has to supply Roots that suit its purpose. The
// first group uses Section and Question, which take the enabled count from the questions; the tree
// order group at the end has its own helpers, whose questions are all enabled.
TTheme Section(const std::string& name, int32_t root, std::vector<TTest> tests = {})
{
    TTheme t;
    t.Name = name;
    t.Root = root;
    t.Tests = std::move(tests);
    for (const TTest& q : t.Tests) {
        t.EnabledCount += q.Ena ? 1 : 0;
    }
    return t;
}

TTest Question(const std::string& que, const std::string& ans, int32_t sco, bool ena)
{
    return TTest { que, ans, sco, ena };
}

TEST(QuestionBank, StartsWithTheRootSectionOnly)
{
    QuestionBank bank;
    ASSERT_EQ(bank.SectionCount(), 1);
    EXPECT_EQ(bank.Themes[0].Name, Utf8ToCp1251("Все"));
    EXPECT_EQ(bank.Themes[0].Name, RootSectionName);
    EXPECT_EQ(bank.Themes[0].Size(), 0);
    EXPECT_EQ(bank.Themes[0].EnabledCount, 0);
    EXPECT_EQ(bank.Themes[0].Root, 0);
    EXPECT_TRUE(bank.LoadBuffer.empty());
    EXPECT_TRUE(bank.IsEmptyCatalogue());
}

TEST(QuestionBank, ResetDropsEverything)
{
    QuestionBank bank;
    // The question goes into the root itself, because Reset must replace the root too and not just
    // drop the sections behind it.
    bank.Themes[0].Tests.push_back(Question("q", "a", 1, true));
    bank.Themes.push_back(Section("x", 0));
    bank.Reset();
    ASSERT_EQ(bank.SectionCount(), 1);
    EXPECT_EQ(bank.Themes[0].Name, RootSectionName);
    EXPECT_TRUE(bank.Themes[0].Tests.empty());
}

// A tree of 7 sections in depth-first order:
//   0 root; 1 (0); 2 (0) with 3 (2), 4 (3); 5 (0) with 6 (5).
QuestionBank SevenSections()
{
    QuestionBank bank;
    bank.Themes = {
        Section("s0", 0),
        Section("s1", 0, { Question("q1", "a1", 2, true) }),
        Section("s2", 0),
        Section("s3", 2),
        Section("s4", 3),
        Section("s5", 0),
        Section("s6", 5, { Question("q6", "a6", -1, false), Question("r6", "b6", 0, true) }),
    };
    return bank;
}

TEST(QuestionBank, DeleteSubtreeRenumbersParentsBehindIt)
{
    QuestionBank bank;
    // Section 5 hangs first from the root and then from section 1. Both parents stand before the
    // gap, so its Root must stay the same.
    for (const int32_t rootOfFive : { 0, 1 }) {
        SCOPED_TRACE(rootOfFive);
        bank = SevenSections();
        bank.Themes[5].Root = rootOfFive;
        // Removes indexes 2, 3 and 4, so s5 moves from 5 to 2. The Root of s6 was 5, greater than
        // first, and becomes 5 - 3 = 2, again the index of s5.
        bank.DeleteSections(2, 3);
        ASSERT_EQ(bank.SectionCount(), 4);
        const std::vector<std::string> names = { bank.Themes[0].Name, bank.Themes[1].Name,
            bank.Themes[2].Name, bank.Themes[3].Name };
        EXPECT_EQ(names, (std::vector<std::string> { "s0", "s1", "s5", "s6" }));
        EXPECT_EQ(bank.Themes[2].Root, rootOfFive);
        EXPECT_EQ(bank.Themes[3].Root, 2);
        // Questions move with their sections.
        ASSERT_EQ(bank.Themes[3].Size(), 2);
        EXPECT_EQ(bank.Themes[3].Tests[1].Que, "r6");
        EXPECT_EQ(bank.Themes[3].EnabledCount, 1);
        EXPECT_EQ(bank.Themes[1].Tests[0].Que, "q1");
    }
}

TEST(QuestionBank, DeleteKeepsParentsBeforeTheGap)
{
    QuestionBank bank = SevenSections();
    bank.DeleteSections(6, 1); // the last section
    ASSERT_EQ(bank.SectionCount(), 6);
    const int32_t roots[] = { 0, 0, 0, 2, 3, 0 };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bank.Themes[i].Root, roots[i]);
    }
}

TEST(QuestionBank, DeleteOfARangeOutsideTheBankChangesNothing)
{
    const QuestionBank before = SevenSections();
    struct Case
    {
        int32_t first;
        int32_t count;
    };
    // The first case lies before the bank and the second one past its last index, 6; the other two
    // ask for no sections or a negative number of them.
    for (const Case c : { Case { -1, 1 }, Case { 7, 1 }, Case { 2, 0 }, Case { 2, -1 } }) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.count);
        QuestionBank bank = SevenSections();
        bank.DeleteSections(c.first, c.count);
        EXPECT_EQ(bank.Themes, before.Themes);
    }
    QuestionBank bank = SevenSections();
    // Seven sections less the five in front leave 2, so the count of 10 is cut to 2.
    bank.DeleteSections(5, 10); // cut to what exists
    EXPECT_EQ(bank.SectionCount(), 5);
}

TEST(QuestionBank, EmptyingFiveSectionsLeavesNone)
{
    QuestionBank bank = SevenSections();
    // Keeps s0 to s4. Empty then deletes from the last index down to 0 and, unlike Reset, leaves
    // no root section behind.
    bank.Themes.resize(5);
    bank.Empty();
    EXPECT_EQ(bank.SectionCount(), 0);
    EXPECT_TRUE(bank.Themes.empty());
}

TEST(QuestionBank, AdoptLoadBufferTakesOverEverySection)
{
    QuestionBank bank;
    bank.LoadBuffer = {
        Section("first", 0),
        Section("second", 0,
            { Question("a question longer than a short string", "a1", 3, true),
                Question("q2", "a2", -2, false) }),
        Section("third", 1, { Question("q3", "a3", 0, true) }),
    };
    bank.LoadBuffer[1].EnabledCount = 5; // taken as it stands, not recounted
    const Sections loaded = bank.LoadBuffer;
    // Moving a vector hands over its array, so the questions stay where they are and this pointer
    // must still match afterwards. A copy would put the text at another address.
    const char* const text = bank.LoadBuffer[1].Tests[0].Que.data();
    bank.AdoptLoadBuffer();
    ASSERT_EQ(bank.SectionCount(), 3);
    EXPECT_EQ(bank.Themes, loaded);
    EXPECT_EQ(bank.Themes[1].EnabledCount, 5);
    EXPECT_EQ(bank.Themes[2].Root, 1);
    // Moved, not copied: the texts are the buffer's own, and no second copy stays behind.
    EXPECT_EQ(bank.Themes[1].Tests[0].Que.data(), text);
    EXPECT_TRUE(bank.LoadBuffer.empty());
    // Clearing alone would keep the capacity; the swap with a new vector gives it up.
    EXPECT_EQ(bank.LoadBuffer.capacity(), 0u);

    // The next load fills the buffer without touching the catalogue.
    bank.LoadBuffer = { Section("next", 0) };
    EXPECT_EQ(bank.Themes, loaded);
}

// The root section from the constructor is replaced as well, so the bank ends with no section and
// not with a fresh root.
TEST(QuestionBank, AdoptEmptyLoadBufferLeavesNoSection)
{
    QuestionBank bank;
    bank.AdoptLoadBuffer();
    EXPECT_EQ(bank.SectionCount(), 0);
}

// The count is a plain field that does not watch Ena, so code that changes a check must adjust it
// too, as here.
TEST(QuestionBank, EnabledCountFollowsChecks)
{
    TTheme theme = Section("s", 0, { Question("a", "b", 0, false), Question("c", "d", 0, false) });
    EXPECT_EQ(theme.EnabledCount, 0);
    theme.Tests[1].Ena = true;
    ++theme.EnabledCount;
    EXPECT_EQ(theme.EnabledCount, 1);
    EXPECT_EQ(theme.Size(), 2);
}

// A bank left to the end keeps its sections and questions after it is gone, its load buffer
// too (under AddressSanitizer a freed text read here fails the test).
TEST(QuestionBank, ABankLeftToTheEndKeepsItsStorage)
{
    // Long enough to need its own heap block, so reading it after a free can be detected.
    const std::string text(200, 'q');
    const std::string* question = nullptr;
    const std::string* loaded = nullptr;
    {
        QuestionBank bank;
        bank.Themes[0].Tests.push_back({ text, text, 1, true });
        bank.LoadBuffer.push_back(bank.Themes[0]);
        // These pointers lead into the vectors' arrays. The destructor moves both vectors to a
        // list that is not freed, and a move keeps the arrays in place, so the addresses hold
        // after the block ends.
        question = &bank.Themes[0].Tests[0].Que;
        loaded = &bank.LoadBuffer[0].Tests[0].Ans;
        bank.LeaveStorageToTheEnd();
    }
    EXPECT_EQ(*question, text);
    EXPECT_EQ(*loaded, text);
}

TEST(QuestionBank, EmptyCatalogue)
{
    struct Case
    {
        const char* name;
        Sections themes;
        bool empty;
    };
    // The first case has no Themes[0] to look at, and the last is not empty because two sections
    // are enough, even without questions.
    const Case cases[] = {
        { "no section", {}, true },
        { "root without questions", { Section("r", 0) }, true },
        { "root with a question", { Section("r", 0, { Question("q", "a", 0, true) }) }, false },
        { "two empty sections", { Section("r", 0), Section("s", 0) }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionBank bank;
        bank.Themes = c.themes;
        EXPECT_EQ(bank.IsEmptyCatalogue(), c.empty);
    }
}

} // namespace
} // namespace memoral

namespace memoral::test {
namespace {

// Reduces a catalogue to its order and parents for a single comparison; questions are left out, so
// tests check them separately.
std::vector<std::pair<std::string, int32_t>> NamesAndRoots(const Sections& sections)
{
    std::vector<std::pair<std::string, int32_t>> out;
    for (const TTheme& s : sections)
        out.emplace_back(s.Name, s.Root);
    return out;
}

TTheme Named(const char* name, int32_t root, int questions = 0)
{
    TTheme section;
    section.Name = name;
    section.Root = root;
    // Questions are numbered from 0: Named("C", 1, 2) holds C0 and C1.
    for (int q = 0; q < questions; ++q)
        section.Tests.push_back(TTest { name + std::to_string(q), "a", 0, true });
    section.EnabledCount = questions;
    return section;
}

using Layout = std::vector<std::pair<std::string, int32_t>>;

// The tree a file describes decides the order: C names A as its parent, so it stands
// under A, before B, with its questions; every Root follows.
TEST(ArrangeInTreeOrder, PutsASectionUnderTheParentItNamesWithItsQuestions)
{
    // A has child 3 (C), C has child 4 (C1) and B has child 5 (D), so the depth-first order of old
    // indexes is 0, 1, 3, 4, 2, 5. C moves to 2 and B to 4; the Root of C1 therefore goes from 3
    // to 2 and that of D from 2 to 4.
    Sections sections { Named("all", 0), Named("A", 0), Named("B", 0, 1), Named("C", 1, 2),
        Named("C1", 3), Named("D", 2) };
    ArrangeInTreeOrder(sections);
    EXPECT_EQ(NamesAndRoots(sections),
        (Layout { { "all", 0 }, { "A", 0 }, { "C", 1 }, { "C1", 2 }, { "B", 0 }, { "D", 4 } }));
    EXPECT_EQ(sections[2].Tests.size(), 2u);
    EXPECT_EQ(sections[2].Tests[0].Que, "C0");
    EXPECT_EQ(sections[4].Tests.size(), 1u);
}

// The program's own files, and a forward Root that the tree reads as the root, stay as
// they are.
TEST(ArrangeInTreeOrder, LeavesATreeInOrderAsItIs)
{
    // B stands at index 3 and names 7, which is not an earlier section, so it counts as a child of
    // the root. The order is then already right, and the function returns before renumbering: the
    // 7 stays and is not rewritten to 0.
    Sections sections { Named("all", 0), Named("A", 0), Named("A1", 1), Named("B", 7),
        Named("B1", 3) };
    const Sections before = sections;
    ArrangeInTreeOrder(sections);
    EXPECT_EQ(sections, before);
}

} // namespace
} // namespace memoral::test
