/*
 * Keeps the whole section tree in one vector in depth-first order, so a section with its
 * subsections is one contiguous run and a branch is inserted, removed or moved as a range of
 * indices. An edit first tests its arguments against that vector, then changes it, corrects the
 * Root links or checked counts the change disturbs, and only then emits its signal, so a directly
 * connected slot reads a consistent state. Question edits share one lookup that gives null for a
 * position that does not exist.
 */
#include "core/bank/catalogue.h"

#include "core/editing/sectionmoves.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace memoral {

namespace {

// Walks the whole array, so it serves where an array arrives as a whole; single edits adjust
// EnabledCount by one instead.
int32_t Checked(const std::vector<TTest>& questions)
{
    return static_cast<int32_t>(
        std::count_if(questions.begin(), questions.end(), [](const TTest& q) { return q.Ena; }));
}

// The catalogue's count is its own: whatever a buffer says, it is counted again.
void Recount(TTheme& section)
{
    section.EnabledCount = Checked(section.Tests);
}

} // namespace

Catalogue::Catalogue(QObject* parent)
    : QObject(parent)
{
    // The root's own Root is 0, the same value its direct children carry, so it can be told from
    // them only by its index.
    sections_.push_back(TTheme { RootSectionName, {}, 0, 0 });
}

Catalogue::~Catalogue()
{
    if (!leaveStorage_)
        return;
    // Moved, not copied: only the array's handle goes to the list, which is never freed.
    static std::mutex guard;
    static auto* const left = new std::vector<Sections>;
    const std::lock_guard lock(guard);
    // When the list grows it moves the array handles, so sections left earlier keep their
    // addresses.
    left->push_back(std::move(sections_));
}

bool Catalogue::IsSection(int32_t section) const
{
    return section >= 0 && section < SectionCount();
}

// The section is tested first: the short circuit keeps a bad section index from reaching the
// vector.
bool Catalogue::IsQuestion(Position at) const
{
    return IsSection(at.Section) && at.Question >= 0
        && at.Question < sections_[static_cast<std::size_t>(at.Section)].Size();
}

// The pointer goes straight into the section's array, so it holds only until that array or the
// sections are changed.
TTest* Catalogue::QuestionAt(Position at)
{
    if (!IsQuestion(at))
        return nullptr;
    return &sections_[static_cast<std::size_t>(at.Section)]
                .Tests[static_cast<std::size_t>(at.Question)];
}

void Catalogue::Reset()
{
    Sections root;
    root.push_back(TTheme { RootSectionName, {}, 0, 0 });
    // After the swap the old sections live in `root` until the function returns, so they are still
    // allocated while directly connected slots handle Replaced.
    sections_.swap(root);
    emit Replaced();
}

void Catalogue::AdoptLoadBuffer(Sections&& loaded)
{
    // Moved, not copied, and the buffer left without storage: a second copy of a large
    // catalogue would only take memory nobody reads again.
    Sections taken = std::move(loaded);
    Sections().swap(loaded);
    if (taken.empty())
        taken.push_back(TTheme { RootSectionName, {}, 0, 0 });
    // A file written elsewhere may name parents out of the tree's order; the tree and the
    // catalogue must agree on every index, or edits would land on other sections.
    ArrangeInTreeOrder(taken);
    for (TTheme& section : taken)
        Recount(section);
    sections_.swap(taken);
    emit Replaced();
}

bool Catalogue::MergeLoadBuffer(Sections&& loaded)
{
    if (loaded.empty())
        return false;
    const int32_t first = SectionCount();
    sections_.reserve(sections_.size() + loaded.size());
    for (TTheme& section : loaded) {
        // A loaded Root counts within the file, not within this catalogue, so it cannot be kept;
        // the file's nesting is flattened.
        section.Root = 0;
        Recount(section);
        sections_.push_back(std::move(section));
    }
    Sections().swap(loaded);
    emit SectionsInserted(first, SectionCount() - first);
    return true;
}

std::optional<int32_t> Catalogue::InsertSection(int32_t parent, std::string name)
{
    if (!IsSection(parent))
        return std::nullopt;
    // The new node is the parent's last child, so in depth-first order it follows the
    // parent's run.
    const int32_t place = parent + SectionRunLength(sections_, parent);
    // Appended first and then moved into place, so the free MoveSections does the renumbering.
    // With four sections and a parent at 1 whose run is 2, place is 3 and the new section moves
    // from 4 to 3.
    sections_.push_back(TTheme { std::move(name), {}, 0, parent });
    const int32_t last = SectionCount() - 1;
    if (place != last)
        memoral::MoveSections(sections_, last, place, parent, 1);
    emit SectionsInserted(place, 1);
    return place;
}

bool Catalogue::RenameSection(int32_t section, std::string name)
{
    // Index 0 is a valid section, so the root needs its own test here.
    if (section <= 0 || !IsSection(section))
        return false;
    sections_[static_cast<std::size_t>(section)].Name = std::move(name);
    emit SectionRenamed(section);
    return true;
}

bool Catalogue::DeleteSections(int32_t first, int32_t count)
{
    const int32_t total = SectionCount();
    if (first <= 0 || count <= 0 || first >= total)
        return false;
    // With 7 sections, first 5 and count 10 this gives 2, and the signal carries the 2.
    count = std::min(count, total - first);
    sections_.erase(sections_.begin() + first, sections_.begin() + first + count);
    // Parents behind the gap move down with it; parents before it stay where they are.
    for (auto it = sections_.begin() + first; it != sections_.end(); ++it) {
        // Deleting 3 sections at 2 turns a Root of 5 into 2. With a whole run removed, no section
        // behind the gap has its parent inside it, so every Root above first lies behind the gap.
        if (it->Root != 0 && it->Root > first)
            it->Root -= count;
    }
    emit SectionsRemoved(first, count);
    return true;
}

bool Catalogue::MoveSections(int32_t from, int32_t to, int32_t newParent, int32_t count)
{
    const int32_t total = SectionCount();
    // The range tests come before SectionRunLength, which is then called only with an existing
    // section. The last test refuses a target inside the run itself, which would make a section
    // its own descendant's sibling.
    if (from <= 0 || to <= 0 || from == to || from >= total || to > total
        || count != SectionRunLength(sections_, from) || (to > from && to < from + count))
        return false;
    // The run stands before `to` as its sibling, so it takes that section's parent; at the
    // end of the catalogue there is no section to go before.
    if (to == total || newParent != TreeParent(sections_, to))
        return false;
    memoral::MoveSections(sections_, from, to, newParent, count);
    emit SectionsMoved(from, to, count);
    return true;
}

// Pure arithmetic on indices from before the move. With from 2, to 6 and count 3, section 2 lands
// at 3 because the removed run pulls its target down by 3, section 5 closes the gap at 2, and 6
// stays. With from 5, to 2 and count 2, section 5 lands at 2 and section 2 is pushed to 4.
int32_t Catalogue::IndexAfterMove(int32_t section, int32_t from, int32_t to, int32_t count)
{
    if (to < from) {
        if (section >= from && section < from + count)
            return section - from + to;
        if (section >= to && section < from)
            return section + count;
    } else if (to > from) {
        if (section >= from && section < from + count)
            return section - from + to - count;
        if (section >= from + count && section < to)
            return section - count;
    }
    return section;
}

std::optional<int32_t> Catalogue::AppendQuestions(int32_t section, std::vector<TTest> questions)
{
    if (!IsSection(section))
        return std::nullopt;
    TTheme& theme = sections_[static_cast<std::size_t>(section)];
    const int32_t first = theme.Size();
    // Success without a signal: the result is the index where a question would have gone.
    if (questions.empty())
        return first;
    if (theme.Tests.empty()) {
        // An empty section takes the array itself, so a large import is never held twice.
        theme.Tests = std::move(questions);
        theme.EnabledCount = Checked(theme.Tests);
    } else {
        theme.Tests.reserve(theme.Tests.size() + questions.size());
        for (TTest& question : questions) {
            if (question.Ena)
                ++theme.EnabledCount;
            theme.Tests.push_back(std::move(question));
        }
    }
    emit QuestionsInserted(section, first, theme.Size() - first);
    return first;
}

std::optional<int32_t> Catalogue::AppendQuestion(int32_t section, TTest question)
{
    std::vector<TTest> one;
    // Filled by push_back because an initializer list would copy the question's texts.
    one.push_back(std::move(question));
    return AppendQuestions(section, std::move(one));
}

bool Catalogue::DeleteQuestion(Position at)
{
    const TTest* question = QuestionAt(at);
    if (!question)
        return false;
    TTheme& theme = sections_[static_cast<std::size_t>(at.Section)];
    // The mark has to be read before the erase, after which `question` no longer points at the
    // deleted question.
    if (question->Ena)
        --theme.EnabledCount;
    theme.Tests.erase(theme.Tests.begin() + at.Question);
    emit QuestionRemoved(at.Section, at.Question);
    return true;
}

bool Catalogue::SwapQuestions(int32_t section, int32_t first, int32_t second)
{
    TTest* one = QuestionAt({ section, first });
    TTest* other = QuestionAt({ section, second });
    if (!one || !other || first == second)
        return false;
    // Both questions belong to the same section, so EnabledCount stays right without an
    // adjustment.
    std::swap(*one, *other);
    emit QuestionsSwapped(section, first, second);
    return true;
}

bool Catalogue::SetQuestion(Position at, TTest values)
{
    TTest* question = QuestionAt(at);
    if (!question)
        return false;
    // The old mark is compared before the assignment overwrites it; equal marks leave the count
    // alone.
    if (question->Ena != values.Ena)
        sections_[static_cast<std::size_t>(at.Section)].EnabledCount += values.Ena ? 1 : -1;
    *question = std::move(values);
    emit QuestionsChanged(at.Section, at.Question, 1);
    return true;
}

bool Catalogue::SetChecked(Position at, bool checked)
{
    TTest* question = QuestionAt(at);
    if (!question || question->Ena == checked)
        return false;
    sections_[static_cast<std::size_t>(at.Section)].EnabledCount += checked ? 1 : -1;
    question->Ena = checked;
    emit QuestionsChanged(at.Section, at.Question, 1);
    return true;
}

bool Catalogue::SetScore(Position at, int32_t score)
{
    TTest* question = QuestionAt(at);
    if (!question || question->Sco == score)
        return false;
    question->Sco = score;
    emit QuestionsChanged(at.Section, at.Question, 1);
    return true;
}

bool Catalogue::SetSectionChecks(int32_t section, bool checked)
{
    if (!IsSection(section))
        return false;
    TTheme& theme = sections_[static_cast<std::size_t>(section)];
    for (TTest& question : theme.Tests)
        question.Ena = checked;
    // All marks are now equal, so the count follows from the size without another walk.
    theme.EnabledCount = checked ? theme.Size() : 0;
    // An empty section still gives true, but there are no rows to announce.
    if (theme.Size() > 0)
        emit QuestionsChanged(section, 0, theme.Size());
    return true;
}

bool Catalogue::SetSectionScores(int32_t section, int32_t score)
{
    if (!IsSection(section))
        return false;
    TTheme& theme = sections_[static_cast<std::size_t>(section)];
    for (TTest& question : theme.Tests)
        question.Sco = score;
    if (theme.Size() > 0)
        emit QuestionsChanged(section, 0, theme.Size());
    return true;
}

} // namespace memoral
