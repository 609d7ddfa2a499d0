#pragma once

#include "core/bank/position.h"
#include "core/bank/questionbank.h"

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace memoral {

// The catalogue: the sections in the depth-first order of the section tree (so a section's
// index is also the absolute index of its tree node), each with its questions in list
// order. It is changed only through the operations below, and each keeps the rules itself:
// section 0 is the root and stays (its name too); every Root names the parent the tree
// shows; a section's EnabledCount is the number of its checked questions. An operation
// whose arguments name nothing (a section or question that does not exist, a block that is
// not a whole run) changes nothing and announces nothing.
//
// Each change is announced right after it is made, naming the section and the rows, so that
// whoever shows a part of the catalogue follows it before anything else can read it.
class Catalogue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Catalogue)

public:
    // One root section "Все", no questions.
    explicit Catalogue(QObject* parent = nullptr);
    ~Catalogue() override;

    const Sections& Themes() const { return sections_; }
    int32_t SectionCount() const { return static_cast<int32_t>(sections_.size()); }
    bool IsSection(int32_t section) const;
    bool IsQuestion(Position at) const;
    // At most one section, holding no question.
    bool IsEmptyCatalogue() const { return memoral::IsEmptyCatalogue(sections_); }

    // The whole catalogue. Reset: the root section alone. AdoptLoadBuffer: the sections just
    // read take the catalogue's place, in the order of their tree (a buffer without sections
    // gives the root section); they are moved, not copied, and the buffer is left empty.
    void Reset();
    void AdoptLoadBuffer(Sections&& loaded);
    // "Добавить": every loaded section, its root included, becomes a direct child of the
    // catalogue's root, appended in file order. False when there is none.
    bool MergeLoadBuffer(Sections&& loaded);

    // A new empty section, the parent's last child: it takes the index right behind the
    // parent's run, and every Root at or behind that index goes up by one. Returns its index.
    std::optional<int32_t> InsertSection(int32_t parent, std::string name);
    // Not for the root, whose name the catalogue keeps.
    bool RenameSection(int32_t section, std::string name);
    // Removes a whole run (a section with its subsections, cut to what exists) with all its
    // questions; the parents behind it are renumbered. Never the root.
    bool DeleteSections(int32_t first, int32_t count);
    // Puts the run of count sections at `from` immediately before the section now at `to`,
    // as its sibling: newParent must be that section's parent, count the whole run. Neither
    // the root nor a place before it.
    bool MoveSections(int32_t from, int32_t to, int32_t newParent, int32_t count);

    // Appends questions at the end of a section; returns the index of the first.
    std::optional<int32_t> AppendQuestions(int32_t section, std::vector<TTest> questions);
    std::optional<int32_t> AppendQuestion(int32_t section, TTest question);
    bool DeleteQuestion(Position at);
    // Two questions of a section change places.
    bool SwapQuestions(int32_t section, int32_t first, int32_t second);
    // A question takes other values (texts, score, check mark).
    bool SetQuestion(Position at, TTest values);
    // Whether the mark or the score changed.
    bool SetChecked(Position at, bool checked);
    bool SetScore(Position at, int32_t score);
    // Every question of the section, its subsections not.
    bool SetSectionChecks(int32_t section, bool checked);
    bool SetSectionScores(int32_t section, int32_t score);

    // For the end of the run, once the catalogue is saved: its destruction leaves the
    // sections and questions where they are, for the system to take back with the process.
    // Freeing a million questions' texts one by one takes most of a second. What is left
    // stays reachable (so leak checkers do not count it).
    void LeaveStorageToTheEnd() { leaveStorage_ = true; }

    // Where a section stands after MoveSections(from, to, newParent, count).
    static int32_t IndexAfterMove(int32_t section, int32_t from, int32_t to, int32_t count);

signals:
    // Everything may have changed: the catalogue was reset or loaded.
    void Replaced();
    // count sections now stand at first; those that stood there are behind them.
    void SectionsInserted(int32_t first, int32_t count);
    // The count sections that stood at first are gone; those behind moved up.
    void SectionsRemoved(int32_t first, int32_t count);
    // A run moved as MoveSections(from, to, _, count) says (IndexAfterMove).
    void SectionsMoved(int32_t from, int32_t to, int32_t count);
    void SectionRenamed(int32_t section);
    // count questions now stand at first in the section (always at its end).
    void QuestionsInserted(int32_t section, int32_t first, int32_t count);
    // The question that stood at index is gone; those behind it moved up.
    void QuestionRemoved(int32_t section, int32_t index);
    void QuestionsSwapped(int32_t section, int32_t first, int32_t second);
    // Questions first..first+count-1 of the section hold other values.
    void QuestionsChanged(int32_t section, int32_t first, int32_t count);

private:
    TTest* QuestionAt(Position at);

    Sections sections_;
    bool leaveStorage_ = false;
};

} // namespace memoral
