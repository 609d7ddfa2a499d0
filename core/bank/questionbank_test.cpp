// Tests of the catalogue's plain values and of putting a file's sections in their tree's order.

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
