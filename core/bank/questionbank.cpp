#include "core/bank/questionbank.h"

namespace memoral {

// "Все" in Windows-1251.
const std::string RootSectionName = "\xC2\xF1\xE5";

QuestionBank::QuestionBank()
{
    Reset();
}

void QuestionBank::Reset()
{
    Themes.clear();
    Themes.push_back(TTheme { RootSectionName, {}, 0, 0 });
}

void QuestionBank::AdoptLoadBuffer()
{
    // A copy, not a move: the LoadBuffer keeps its own sections and questions.
    Themes = LoadBuffer;
}

void QuestionBank::DeleteSections(int32_t first, int32_t count)
{
    const int32_t total = SectionCount();
    if (first < 0 || count <= 0 || first >= total) {
        return;
    }
    if (count > total - first) {
        count = total - first;
    }
    Themes.erase(Themes.begin() + first, Themes.begin() + first + count);
    // Parents behind the gap move down with it; parents before it stay where they are.
    for (auto it = Themes.begin() + first; it != Themes.end(); ++it) {
        if (it->Root != 0 && it->Root > first) {
            it->Root -= count;
        }
    }
}

void QuestionBank::Empty()
{
    for (int32_t i = SectionCount() - 1; i >= 0; --i) {
        DeleteSections(i, 1);
    }
    Themes.clear();
}

bool QuestionBank::IsEmptyCatalogue() const
{
    return SectionCount() <= 1 && (Themes.empty() || Themes[0].Size() <= 0);
}

} // namespace memoral
