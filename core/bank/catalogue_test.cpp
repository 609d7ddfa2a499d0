// The catalogue keeps its own rules (the root, the parents, the checked counts) through every
// operation, and announces each change with its section and rows.
#include "core/bank/catalogue.h"

#include "core/editing/sectionmoves.h"
#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace memoral::test {
namespace {

// What the catalogue announced, one line per change.
class Announcements
{
public:
    // The connected lambdas hold `this`, so the recorder has to stay at its address for as long as
    // the catalogue announces anything. The tests declare it after the catalogue, usually after
    // loading too, so the load's own "replaced" is not recorded.
    explicit Announcements(Catalogue& catalogue)
    {
        // Both helpers are locals of the constructor, so the slots capture them by copy; a
        // reference would dangle once the constructor returns.
        const auto add = [this](std::string line) { lines.push_back(std::move(line)); };
        const auto n = [](int32_t v) { return std::to_string(v); };
        QObject::connect(&catalogue, &Catalogue::Replaced, [add] { add("replaced"); });
        QObject::connect(
            &catalogue, &Catalogue::SectionsInserted, [add, n](int32_t first, int32_t count) {
                add("sections+ " + n(first) + " " + n(count));
            });
        QObject::connect(
            &catalogue, &Catalogue::SectionsRemoved, [add, n](int32_t first, int32_t count) {
                add("sections- " + n(first) + " " + n(count));
            });
        QObject::connect(&catalogue, &Catalogue::SectionsMoved,
            [add, n](int32_t from, int32_t to, int32_t count) {
                add("sections> " + n(from) + " " + n(to) + " " + n(count));
            });
        QObject::connect(&catalogue, &Catalogue::SectionRenamed,
            [add, n](int32_t section) { add("renamed " + n(section)); });
        QObject::connect(&catalogue, &Catalogue::QuestionsInserted,
            [add, n](int32_t section, int32_t first, int32_t count) {
                add("questions+ " + n(section) + " " + n(first) + " " + n(count));
            });
        QObject::connect(
            &catalogue, &Catalogue::QuestionRemoved, [add, n](int32_t section, int32_t index) {
                add("question- " + n(section) + " " + n(index));
            });
        QObject::connect(&catalogue, &Catalogue::QuestionsSwapped,
            [add, n](int32_t section, int32_t first, int32_t second) {
                add("swapped " + n(section) + " " + n(first) + " " + n(second));
            });
        QObject::connect(&catalogue, &Catalogue::QuestionsChanged,
            [add, n](int32_t section, int32_t first, int32_t count) {
                add("changed " + n(section) + " " + n(first) + " " + n(count));
            });
    }

    // Empties the record as it hands it over, so each check sees only what was announced since the
    // previous one. An empty result after refused calls shows that they told nothing.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

// Each section's Root, -1 for the root section.
std::vector<int> BankParents(const Sections& sections)
{
    std::vector<int> parents;
    // The root's stored Root is 0, like that of its children; the -1 keeps the two apart in the
    // expected lists.
    for (std::size_t i = 0; i < sections.size(); ++i)
        parents.push_back(i == 0 ? -1 : sections[i].Root);
    return parents;
}

// Every rule the catalogue keeps, checked on what it holds.
::testing::AssertionResult KeepsItsRules(const Catalogue& catalogue)
{
    const Sections& sections = catalogue.Themes();
    if (sections.empty())
        return ::testing::AssertionFailure() << "no root section";
    // Counts the marks afresh instead of relying on any catalogue method, so a missed adjustment
    // in a single edit shows up here.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TTheme& section = sections[i];
        int32_t checked = 0;
        for (const TTest& question : section.Tests)
            checked += question.Ena ? 1 : 0;
        if (section.EnabledCount != checked)
            return ::testing::AssertionFailure()
                << "section " << i << " counts " << section.EnabledCount << " of " << checked;
        // In depth-first order a parent stands before its children, so a Root equal to or above
        // the section's own index is wrong. Sections that fail this never reach the arranging step
        // below.
        if (i > 0 && (section.Root < 0 || section.Root >= static_cast<int32_t>(i)))
            return ::testing::AssertionFailure() << "section " << i << " has Root " << section.Root;
    }
    // Depth first: a section's run is followed by a section whose parent lies before it.
    Sections arranged = sections;
    // Arranging a copy must change nothing if the order is already right. Comparing whole sections
    // also catches a Root that would have to be renumbered.
    ArrangeInTreeOrder(arranged);
    if (arranged != sections)
        return ::testing::AssertionFailure() << "the sections are out of their tree's order";
    return ::testing::AssertionSuccess();
}

// "Все"(0) › { A(1) › A1(2), B(3) }, some questions checked.
Sections Small()
{
    // Once loaded, the checked counts are 1, 1, 0 and 0, and A's run has length 2. The mix gives
    // tests a checked and an unchecked question in A, an empty section at 2 and a last section at
    // 3.
    return { Section("Все", 0, { Question("r", "1", 0, true) }),
        Section("A", 0, { Question("a0", "x", 1, true), Question("a1", "y", 2, false) }),
        Section("A1", 1), Section("B", 0, { Question("b0", "z", 3, false) }) };
}

// Takes the sections by value, so a test can pass a temporary or keep its own copy to compare
// with.
Catalogue& Load(Catalogue& catalogue, Sections sections)
{
    catalogue.AdoptLoadBuffer(std::move(sections));
    return catalogue;
}

TEST(Catalogue, StartsWithTheRootSectionOnly)
{
    Catalogue catalogue;
    // An assertion rather than an expectation, since the lines below index section 0.
    ASSERT_EQ(catalogue.SectionCount(), 1);
    // Checked against both the converted literal and the constant, which pins the constant to the
    // Windows-1251 bytes of the name.
    EXPECT_EQ(catalogue.Themes()[0].Name, Utf8ToCp1251("Все"));
    EXPECT_EQ(catalogue.Themes()[0].Name, RootSectionName);
    EXPECT_EQ(catalogue.Themes()[0].Size(), 0);
    EXPECT_EQ(catalogue.Themes()[0].EnabledCount, 0);
    EXPECT_EQ(catalogue.Themes()[0].Root, 0);
    EXPECT_TRUE(catalogue.IsEmptyCatalogue());
}

TEST(Catalogue, ResetDropsEverything)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    Announcements told(catalogue);
    catalogue.Reset();
    ASSERT_EQ(catalogue.SectionCount(), 1);
    EXPECT_EQ(catalogue.Themes()[0].Name, RootSectionName);
    EXPECT_TRUE(catalogue.Themes()[0].Tests.empty());
    EXPECT_EQ(told.Take(), Lines { "replaced" });
}

TEST(Catalogue, AdoptTakesTheSectionsOverAndCountsTheChecksItself)
{
    Catalogue catalogue;
    Sections loaded = {
        Section("first", 0),
        Section("second", 0,
            { Question("a question longer than a short string", "a1", 3, true),
                Question("q2", "a2", -2, false) }),
        Section("third", 1, { Question("q3", "a3", 0, true) }),
    };
    loaded[1].EnabledCount = 5; // a buffer's count is not the catalogue's
    // The text is too long for a string's inline buffer, so its characters sit on the heap and
    // keep their address when the string is moved, even if arranging moves whole sections about. A
    // copy would have another address.
    const char* const text = loaded[1].Tests[0].Que.data();
    // Copied before the move, because afterwards the buffer holds nothing to compare with.
    Sections expected = loaded;
    // Of the two questions in this section only the first is checked, so 5 has to become 1.
    expected[1].EnabledCount = 1;
    Announcements told(catalogue);
    catalogue.AdoptLoadBuffer(std::move(loaded));
    EXPECT_EQ(catalogue.Themes(), expected);
    // Moved, not copied: the texts are the buffer's own, and no second copy stays behind.
    EXPECT_EQ(catalogue.Themes()[1].Tests[0].Que.data(), text);
    EXPECT_TRUE(loaded.empty());
    // Clearing a vector would leave it empty but keep its capacity; zero here shows that the
    // storage itself is gone.
    EXPECT_EQ(loaded.capacity(), 0u);
    EXPECT_EQ(told.Take(), Lines { "replaced" });
}

TEST(Catalogue, AdoptPutsTheSectionsInTheirTreesOrderAndNeverLosesTheRoot)
{
    Catalogue catalogue;
    // C names A as its parent, so it stands under A, before B.
    Load(catalogue,
        { Section("all", 0), Section("A", 0), Section("B", 0),
            Section("C", 1, { Question("c", "1") }) });
    EXPECT_EQ(Names(catalogue.Themes()), (QStringList { "all", "A", "C", "B" }));
    // A stays at 1, so C's parent index is the same after C has moved from 3 to 2.
    EXPECT_EQ(catalogue.Themes()[2].Root, 1);
    EXPECT_TRUE(KeepsItsRules(catalogue));

    // A buffer without any section must still leave index 0 occupied, since the other operations
    // count on a root.
    catalogue.AdoptLoadBuffer({});
    ASSERT_EQ(catalogue.SectionCount(), 1);
    EXPECT_EQ(catalogue.Themes()[0].Name, RootSectionName);
}

TEST(Catalogue, MergeAppendsEverySectionUnderTheRoot)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    Announcements told(catalogue);
    Sections file { Section("Все", 0, { Question("m0", "1"), Question("m1", "2", 0, false) }),
        Section("Sub", 0, { Question("m2", "3") }), Section("SubSub", 1) };
    // Set wrong on purpose: m0 is checked and m1 is not, so the merged section has to show 1, as
    // expected below.
    file[0].EnabledCount = 0;
    EXPECT_TRUE(catalogue.MergeLoadBuffer(std::move(file)));
    EXPECT_EQ(
        Names(catalogue.Themes()), (QStringList { "Все", "A", "A1", "B", "Все", "Sub", "SubSub" }));
    // SubSub had Root 1 within the file; kept as it was, it would have landed under A, which is
    // section 1 here.
    for (int32_t i = 4; i < 7; ++i)
        EXPECT_EQ(catalogue.Themes()[static_cast<std::size_t>(i)].Root, 0) << i;
    EXPECT_EQ(catalogue.Themes()[4].EnabledCount, 1);
    EXPECT_TRUE(KeepsItsRules(catalogue));
    EXPECT_EQ(told.Take(), Lines { "sections+ 4 3" });

    // A refused merge announces nothing, not even an insertion of zero sections.
    EXPECT_FALSE(catalogue.MergeLoadBuffer({}));
    EXPECT_TRUE(told.Take().empty());
}

TEST(Catalogue, ANewSectionIsItsParentsLastChildAndTheParentsBehindFollow)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    Announcements told(catalogue);
    // Under A: behind A's run, before B; nothing pointed behind it but B's root (0).
    EXPECT_EQ(catalogue.InsertSection(1, "A2"), 2 + 1);
    EXPECT_EQ(Names(catalogue.Themes()), (QStringList { "Все", "A", "A1", "A2", "B" }));
    // A2 got its parent's index 1, and B moved from 3 to 4 while its Root stayed 0.
    EXPECT_EQ(BankParents(catalogue.Themes()), (std::vector<int> { -1, 0, 1, 1, 0 }));
    // Under A1, which is followed by A2: every parent at or behind the new index goes up.
    EXPECT_EQ(catalogue.InsertSection(2, "A11"), 3);
    EXPECT_EQ(Names(catalogue.Themes()), (QStringList { "Все", "A", "A1", "A11", "A2", "B" }));
    // A11 brings the only new value, 2. No parent in this tree stood at index 3 or behind it, so
    // the other entries keep their values and merely shift.
    EXPECT_EQ(BankParents(catalogue.Themes()), (std::vector<int> { -1, 0, 1, 2, 1, 0 }));
    // Under the root: last.
    EXPECT_EQ(catalogue.InsertSection(0, "C"), 6);
    EXPECT_TRUE(KeepsItsRules(catalogue));
    EXPECT_EQ(told.Take(), (Lines { "sections+ 3 1", "sections+ 3 1", "sections+ 6 1" }));

    // There are 7 sections by now, so 7 is the first index that does not exist.
    EXPECT_FALSE(catalogue.InsertSection(7, "nowhere"));
    EXPECT_FALSE(catalogue.InsertSection(-1, "nowhere"));
    EXPECT_TRUE(told.Take().empty());
}

TEST(Catalogue, TheRootKeepsItsNameAndItsPlace)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    // Themes() returns a reference to the live sections, so the comparison further down needs a
    // real copy.
    const Sections before = catalogue.Themes();
    Announcements told(catalogue);
    EXPECT_FALSE(catalogue.RenameSection(0, "other"));
    EXPECT_FALSE(catalogue.DeleteSections(0, 1));
    // A count that covers the whole catalogue does not help either: a first index of 0 is refused
    // whatever the count.
    EXPECT_FALSE(catalogue.DeleteSections(0, 4));
    EXPECT_FALSE(catalogue.MoveSections(0, 3, 0, 4));
    // A's run is 2 long and the count says so, which leaves the target index 0 as the reason for
    // the refusal.
    EXPECT_FALSE(catalogue.MoveSections(1, 0, 0, 2)); // before the root
    EXPECT_EQ(catalogue.Themes(), before);
    EXPECT_TRUE(told.Take().empty());

    EXPECT_TRUE(catalogue.RenameSection(3, "Б"));
    EXPECT_EQ(catalogue.Themes()[3].Name, "Б");
    EXPECT_EQ(told.Take(), Lines { "renamed 3" });
}

// A tree of 7 sections in depth-first order:
//   0 root; 1 (0); 2 (0) with 3 (2), 4 (3); 5 (0) with 6 (5).
Sections SevenSections()
{
    // The run of s2 covers 2 to 4 and that of s5 covers 5 and 6; the tests below use these lengths
    // 3 and 2 as their counts. Questions sit only in s1 and s6, one before and one behind the
    // branch that gets deleted or moved.
    return { Section("s0", 0), Section("s1", 0, { Question("q1", "a1", 2, true) }),
        Section("s2", 0), Section("s3", 2), Section("s4", 3), Section("s5", 0),
        Section("s6", 5, { Question("q6", "a6", -1, false), Question("r6", "b6", 0, true) }) };
}

TEST(Catalogue, DeletingASubtreeRenumbersTheParentsBehindIt)
{
    Catalogue catalogue;
    Load(catalogue, SevenSections());
    Announcements told(catalogue);
    EXPECT_TRUE(catalogue.DeleteSections(2, 3));
    EXPECT_EQ(Names(catalogue.Themes()), (QStringList { "s0", "s1", "s5", "s6" }));
    // s5 hangs on the root, and Root 0 must not be shifted with the gap.
    EXPECT_EQ(catalogue.Themes()[2].Root, 0);
    // s6 pointed at s5 by index 5; with three sections gone before it that is 5 - 3 = 2.
    EXPECT_EQ(catalogue.Themes()[3].Root, 2);
    // Questions move with their sections.
    ASSERT_EQ(catalogue.Themes()[3].Size(), 2);
    EXPECT_EQ(catalogue.Themes()[3].Tests[1].Que, "r6");
    EXPECT_EQ(catalogue.Themes()[3].EnabledCount, 1);
    EXPECT_EQ(catalogue.Themes()[1].Tests[0].Que, "q1");
    EXPECT_TRUE(KeepsItsRules(catalogue));
    EXPECT_EQ(told.Take(), Lines { "sections- 2 3" });
}

TEST(Catalogue, DeletingKeepsTheParentsBeforeTheGap)
{
    Catalogue catalogue;
    Load(catalogue, SevenSections());
    EXPECT_TRUE(catalogue.DeleteSections(6, 1)); // the last section
    // Nothing stands behind the gap, so the remaining parents are those of the full tree without
    // its last entry.
    EXPECT_EQ(BankParents(catalogue.Themes()), (std::vector<int> { -1, 0, 0, 2, 3, 0 }));
}

TEST(Catalogue, ADeleteOutsideTheCatalogueChangesNothing)
{
    Catalogue catalogue;
    Load(catalogue, SevenSections());
    Announcements told(catalogue);
    // In turn: an index below zero, the first index past the end, an empty count and a negative
    // count.
    for (const auto& [first, count] : { std::pair { -1, 1 }, { 7, 1 }, { 2, 0 }, { 2, -1 } })
        EXPECT_FALSE(catalogue.DeleteSections(first, count)) << first << "," << count;
    EXPECT_EQ(catalogue.Themes(), SevenSections());
    EXPECT_TRUE(told.Take().empty());
    // Cut to what exists.
    EXPECT_TRUE(catalogue.DeleteSections(5, 10));
    // Only 5 and 6 exist from index 5 on, so 10 is cut to 2. The announcement must carry the cut
    // count, or a listener would drop rows that never existed.
    EXPECT_EQ(catalogue.SectionCount(), 5);
    EXPECT_EQ(told.Take(), Lines { "sections- 5 2" });
}

TEST(Catalogue, AMoveTakesOnlyAWholeRunBeforeASectionAsItsSibling)
{
    Catalogue catalogue;
    Load(catalogue, SevenSections());
    const Sections before = catalogue.Themes();
    Announcements told(catalogue);
    // Each of these five calls breaks a single rule while its other arguments fit, so every test
    // in MoveSections is reached on its own. The run at 2 is 3 long, which makes the count 1 the
    // fault here.
    EXPECT_FALSE(catalogue.MoveSections(2, 6, 5, 1)); // s2 without its subsections
    EXPECT_FALSE(catalogue.MoveSections(2, 6, 0, 3)); // the parent of s6 is s5
    // Section 3 really has parent 2 and the count is right, but the target lies within the run 2
    // to 4.
    EXPECT_FALSE(catalogue.MoveSections(2, 3, 2, 3)); // into its own run
    EXPECT_FALSE(catalogue.MoveSections(2, 7, 0, 3)); // behind the last section
    EXPECT_FALSE(catalogue.MoveSections(2, 2, 0, 3));
    EXPECT_EQ(catalogue.Themes(), before);
    EXPECT_TRUE(told.Take().empty());

    // The run lands at 6 - 3 = 3 and s5 closes the gap at 2, while s6 stays at 6.
    EXPECT_TRUE(catalogue.MoveSections(2, 6, 5, 3));
    EXPECT_EQ(
        Names(catalogue.Themes()), (QStringList { "s0", "s1", "s5", "s2", "s3", "s4", "s6" }));
    // s2 now has s5, at its new index 2, as its parent. Inside the run the links shift with it, so
    // s3 points at 3 and s4 at 4, and s6 follows s5 from 5 to 2.
    EXPECT_EQ(BankParents(catalogue.Themes()), (std::vector<int> { -1, 0, 0, 2, 3, 4, 2 }));
    EXPECT_EQ(catalogue.Themes()[6].Tests.size(), 2u);
    EXPECT_TRUE(KeepsItsRules(catalogue));
    EXPECT_EQ(told.Take(), Lines { "sections> 2 6 3" });
}

// Where every section lands after every move the menu and the drop can make, in a tree of
// every shape up to a size: the place IndexAfterMove gives is where its name is now.
TEST(Catalogue, IndexAfterMoveIsWhereEachSectionLands)
{
    // A fixed seed makes a failing round come out the same on every run.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Sections sections { Section("0", 0) };
        // Gives 2 to 10 sections, so there is always at least one besides the root to move.
        const int count = 2 + static_cast<int>(random() % 9);
        for (int i = 1; i < count; ++i) {
            // The name is the section's index before the move, which identifies it wherever it
            // lands.
            TTheme section = Section(std::to_string(i).c_str(), 0);
            // A parent on the path to the section before keeps the tree's order.
            int32_t parent = i - 1;
            // Starts at the previous section and climbs one level with even odds, stopping at the
            // root at the latest. If the previous path is 0, 1, 3, the new parent is 3, 1 or 0,
            // which are exactly the places where a depth-first list can continue.
            while (parent > 0 && random() % 2 == 0)
                parent = sections[static_cast<std::size_t>(parent)].Root;
            section.Root = parent;
            sections.push_back(section);
        }
        Catalogue catalogue;
        Load(catalogue, sections);
        // Had the load rearranged anything, the indices taken from `sections` below would name
        // other sections in the catalogue.
        ASSERT_EQ(catalogue.Themes(), sections);
        // Between 1 and count - 1, so neither end of the drop is the root; the two may be equal.
        const int32_t source = 1 + static_cast<int32_t>(random() % (count - 1));
        const int32_t target = 1 + static_cast<int32_t>(random() % (count - 1));
        const std::optional<SectionMove> move = DropTarget(sections, source, target);
        // Not every pair is a possible drop, and such rounds check only the load.
        if (!move)
            continue;
        // Whatever DropTarget offers, the catalogue has to accept: the two must agree on run
        // length and parent.
        ASSERT_TRUE(catalogue.MoveSections(move->From, move->To, move->NewParent, move->Count));
        ASSERT_TRUE(KeepsItsRules(catalogue));
        for (int32_t i = 0; i < count; ++i) {
            // Asked for every section, not just the moved ones, since those between the old and
            // the new place shift too.
            const int32_t now = Catalogue::IndexAfterMove(i, move->From, move->To, move->Count);
            EXPECT_EQ(catalogue.Themes()[static_cast<std::size_t>(now)].Name,
                sections[static_cast<std::size_t>(i)].Name)
                << "section " << i << " after the drop of " << source << " on " << target;
        }
    }
}

TEST(Catalogue, QuestionsAddedAndTakenAwayKeepTheCount)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    Announcements told(catalogue);
    // B already holds b0, so the new question's index is 1.
    EXPECT_EQ(catalogue.AppendQuestion(3, Question("b1", "x", 0, true)), 1);
    EXPECT_EQ(catalogue.AppendQuestions(3,
                  { Question("b2", "x", 0, false), Question("b3", "x", 0, true),
                      Question("b4", "x", 0, true) }),
        2);
    EXPECT_EQ(catalogue.Themes()[3].Size(), 5);
    // b1, b3 and b4 are checked, b0 and b2 are not. The first append met a section with questions,
    // so the count was raised one by one and not taken afresh.
    EXPECT_EQ(catalogue.Themes()[3].EnabledCount, 3);
    EXPECT_TRUE(catalogue.DeleteQuestion({ 3, 2 })); // unchecked
    EXPECT_EQ(catalogue.Themes()[3].EnabledCount, 3);
    // b1 goes; b0, b3 and b4 remain, with b3 moving up from 2 to 1.
    EXPECT_TRUE(catalogue.DeleteQuestion({ 3, 1 })); // checked
    EXPECT_EQ(catalogue.Themes()[3].EnabledCount, 2);
    EXPECT_EQ(catalogue.Themes()[3].Tests[1].Que, "b3");
    EXPECT_TRUE(KeepsItsRules(catalogue));
    EXPECT_EQ(told.Take(),
        (Lines { "questions+ 3 1 1", "questions+ 3 2 3", "question- 3 2", "question- 3 1" }));

    // Three questions are left, so 3 is one past the last; section 4 in the next line is one past
    // the last section.
    EXPECT_FALSE(catalogue.DeleteQuestion({ 3, 3 }));
    EXPECT_FALSE(catalogue.DeleteQuestion({ 4, 0 }));
    EXPECT_FALSE(catalogue.AppendQuestion(4, Question("q", "a")));
    // The result is an index 0, not an empty optional: section 2 exists and holds no question.
    EXPECT_EQ(catalogue.AppendQuestions(2, {}), 0); // nothing added, nothing told
    EXPECT_TRUE(told.Take().empty());
}

TEST(Catalogue, ValuesChangeWithTheCountAndOnlyWhenTheyDo)
{
    Catalogue catalogue;
    Load(catalogue, Small());
    Announcements told(catalogue);
    EXPECT_TRUE(catalogue.SetChecked({ 1, 1 }, true));
    EXPECT_EQ(catalogue.Themes()[1].EnabledCount, 2);
    // Setting the mark it already has is refused, so the count cannot be raised twice for one
    // question.
    EXPECT_FALSE(catalogue.SetChecked({ 1, 1 }, true));
    EXPECT_TRUE(catalogue.SetScore({ 1, 0 }, 7));
    EXPECT_FALSE(catalogue.SetScore({ 1, 0 }, 7));
    // Replaces a checked question by an unchecked one, so the count falls from 2 to 1 although
    // SetChecked is not called.
    EXPECT_TRUE(catalogue.SetQuestion({ 1, 0 }, Question("a0!", "x!", 0, false)));
    EXPECT_EQ(catalogue.Themes()[1].Tests[0], Question("a0!", "x!", 0, false));
    EXPECT_EQ(catalogue.Themes()[1].EnabledCount, 1);
    EXPECT_TRUE(catalogue.SwapQuestions(1, 0, 1));
    EXPECT_EQ(catalogue.Themes()[1].Tests[0].Que, "a1");
    EXPECT_EQ(catalogue.Themes()[1].EnabledCount, 1);
    EXPECT_TRUE(KeepsItsRules(catalogue));
    // Six calls stand above but only four lines here: the repeated mark and the repeated score
    // told nothing.
    EXPECT_EQ(told.Take(),
        (Lines { "changed 1 1 1", "changed 1 0 1", "changed 1 0 1", "swapped 1 0 1" }));

    EXPECT_FALSE(catalogue.SwapQuestions(1, 1, 2));
    EXPECT_FALSE(catalogue.SwapQuestions(1, 1, 1));
    EXPECT_FALSE(catalogue.SetChecked({ 2, 0 }, true));
    EXPECT_FALSE(catalogue.SetScore({ -1, 0 }, 1));
    // A has questions 0 and 1 only.
    EXPECT_FALSE(catalogue.SetQuestion({ 1, 2 }, Question("q", "a")));
    EXPECT_TRUE(told.Take().empty());
}

TEST(Catalogue, ASectionsMarksAndScoresChangeTogetherAndItsSubsectionsKeepTheirs)
{
    Catalogue catalogue;
    Load(catalogue,
        { Section("Все", 0),
            Section("A", 0, { Question("a0", "x", 4, true), Question("a1", "y", 5, false) }),
            Section("A1", 1, { Question("a10", "z", 6, false) }) });
    Announcements told(catalogue);
    EXPECT_TRUE(catalogue.SetSectionChecks(1, true));
    // a0 was checked already, so adding the number of questions to the old count would give 3
    // instead of 2.
    EXPECT_EQ(catalogue.Themes()[1].EnabledCount, 2);
    EXPECT_TRUE(catalogue.SetSectionScores(1, 0));
    EXPECT_EQ(catalogue.Themes()[1].Tests[1].Sco, 0);
    EXPECT_TRUE(catalogue.SetSectionChecks(1, false));
    EXPECT_EQ(catalogue.Themes()[1].EnabledCount, 0);
    // A1 directly follows A and belongs to its run, so this shows that the change stops at the
    // section itself.
    EXPECT_EQ(catalogue.Themes()[2].Tests[0], Question("a10", "z", 6, false));
    EXPECT_TRUE(KeepsItsRules(catalogue));
    // One announcement for the whole range, section 1 from row 0 with 2 rows, rather than one for
    // each question.
    EXPECT_EQ(told.Take(), (Lines { "changed 1 0 2", "changed 1 0 2", "changed 1 0 2" }));
    EXPECT_FALSE(catalogue.SetSectionChecks(3, true));
    EXPECT_FALSE(catalogue.SetSectionScores(3, 0));
    EXPECT_TRUE(told.Take().empty());
}

// Any sequence of operations, valid or not, keeps every rule.
TEST(Catalogue, EveryOperationKeepsTheRules)
{
    std::mt19937 random(5);
    Catalogue catalogue;
    Load(catalogue, Small());
    // Gives -1 up to below - 1, so an index is sometimes invalid: for 4 sections it is -1 to 3.
    // With below 0 it gives -1 or 0, and both miss in an empty section.
    const auto pick = [&random](int32_t below) {
        return static_cast<int32_t>(random() % static_cast<unsigned>(std::max(below, 1) + 1)) - 1;
    };
    for (int step = 0; step < 3000; ++step) {
        // A reference to the live sections, so it shows the state left by the previous step
        // without being fetched again.
        const Sections& now = catalogue.Themes();
        const int32_t section = pick(catalogue.SectionCount());
        // Size is asked for only when the section exists, because pick may have given -1.
        const int32_t size
            = catalogue.IsSection(section) ? now[static_cast<std::size_t>(section)].Size() : 0;
        const Position at { section, pick(size) };
        switch (random() % 11) {
        case 0:
            catalogue.InsertSection(section, "s" + std::to_string(step));
            break;
        case 1:
            // Deletes only above 8 sections, so that the tree can grow again. The root is kept out
            // because its run is the whole catalogue, and -1 because the run length needs a real
            // section.
            if (catalogue.SectionCount() > 8 && section > 0)
                catalogue.DeleteSections(section, SectionRunLength(now, section));
            break;
        case 2:
            // The drop helper also gets -1, the root and equal indices here; a move follows only
            // when it offers one.
            if (const auto move = DropTarget(now, section, pick(catalogue.SectionCount())))
                catalogue.MoveSections(move->From, move->To, move->NewParent, move->Count);
            break;
        case 3:
            catalogue.AppendQuestion(section, Question("q", "a", step, random() % 2 == 0));
            break;
        case 4:
            catalogue.DeleteQuestion(at);
            break;
        case 5:
            catalogue.SwapQuestions(section, at.Question, pick(size));
            break;
        case 6:
            catalogue.SetChecked(at, random() % 2 == 0);
            break;
        case 7:
            catalogue.SetQuestion(at, Question("e", "a", 0, random() % 2 == 0));
            break;
        case 8:
            catalogue.SetSectionChecks(section, random() % 2 == 0);
            break;
        case 9:
            // Unlike case 2, the numbers go in unprepared, so MoveSections has to turn down
            // unfitting ones by its own tests.
            catalogue.MoveSections(section, pick(catalogue.SectionCount()), pick(3), pick(3));
            break;
        default:
            // The step number differs from scores set before, so an existing question nearly
            // always takes a new value.
            catalogue.SetScore(at, step);
            break;
        }
        // Checked after refused operations as well, and stopped at the first broken rule, so the
        // step named is the one that broke it.
        ASSERT_TRUE(KeepsItsRules(catalogue)) << "after step " << step;
    }
    // The walk went somewhere: sections nested and moved, questions on both marks.
    int questions = 0;
    for (const TTheme& section : catalogue.Themes())
        questions += section.Size();
    // The walk starts with 4 sections; without these two checks it could pass while having done
    // next to nothing.
    EXPECT_GT(catalogue.SectionCount(), 8);
    EXPECT_GT(questions, 20);
}

// A catalogue left to the end keeps its sections and questions after it is gone (under
// AddressSanitizer a freed text read here fails the test).
TEST(Catalogue, ACatalogueLeftToTheEndKeepsItsStorage)
{
    // Long enough to be kept on the heap, so the test covers the text's own memory and not just
    // the array of questions.
    const std::string text(200, 'q');
    const std::string* question = nullptr;
    {
        Catalogue catalogue;
        // A new catalogue already has its root, so a question can go to section 0 without loading
        // anything.
        catalogue.AppendQuestion(0, { text, text, 1, true });
        // Points at the string object inside the section's array, so both that array and the
        // characters must outlive the catalogue.
        question = &catalogue.Themes()[0].Tests[0].Que;
        // Has to come before the closing brace: the destructor reads the flag to decide whether
        // the sections are left or freed.
        catalogue.LeaveStorageToTheEnd();
    }
    EXPECT_EQ(*question, text);
}

TEST(Catalogue, EmptyCatalogue)
{
    struct Case
    {
        const char* name;
        Sections themes;
        bool empty;
    };
    // Emptiness is about sections as well as questions: a second section makes the catalogue
    // non-empty even when neither holds a question.
    const Case cases[] = {
        { "no section", {}, true },
        { "root without questions", { Section("r", 0) }, true },
        { "root with a question", { Section("r", 0, { Question("q", "a", 0, true) }) }, false },
        { "two empty sections", { Section("r", 0), Section("s", 0) }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The free function sees the case as written, without a root in the first one; the method
        // below sees it after loading, when a root has been added. Both must give the same answer.
        EXPECT_EQ(IsEmptyCatalogue(c.themes), c.empty);
        Catalogue catalogue;
        // The cases are const and the load takes its buffer over, so it gets a copy.
        catalogue.AdoptLoadBuffer(Sections(c.themes));
        EXPECT_EQ(catalogue.IsEmptyCatalogue(), c.empty);
    }
}

} // namespace
} // namespace memoral::test
