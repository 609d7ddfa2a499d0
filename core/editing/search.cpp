/*
 * Finds the questions whose question or answer text contains a search text, ignoring case, over
 * Windows-1251 bytes. Typed text is converted to bytes, trimmed and turned into a folded needle,
 * which then runs over every question in a range of sections. Needle and texts go through the same
 * fold table, so one byte comparison settles a match. The result distinguishes no search text (no
 * value) from a search without matches (an empty list).
 */
#include "core/editing/search.h"

#include "core/editing/blanks.h"
#include "core/system/cp1251.h"

#include <QChar>

namespace memoral {

namespace {

// Built once from the codec and Unicode's simple lower-case mapping; a letter whose small
// form has no byte in the code page would stay as it is (none has).
std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table {};
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(byte));
        const int lower = UnicodeToCp1251(QChar::toLower(ch));
        // A negative result means that the small form has no byte, and the byte then maps to
        // itself.
        table[static_cast<size_t>(byte)] = static_cast<unsigned char>(lower >= 0 ? lower : byte);
    }
    return table;
}

const std::array<unsigned char, 256>& FoldTable()
{
    // A local static is built at the first call, and C++ guarantees a single initialisation even
    // when threads arrive together.
    static const std::array<unsigned char, 256> table = MakeFoldTable();
    return table;
}

} // namespace

unsigned char FoldCp1251(unsigned char byte)
{
    return FoldTable()[byte];
}

std::string FoldCp1251(std::string_view text)
{
    const auto& fold = FoldTable();
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast to unsigned char keeps bytes from 128 up, such as the Cyrillic letters, from
        // becoming negative indexes.
        out[i] = static_cast<char>(fold[static_cast<unsigned char>(text[i])]);
    }
    return out;
}

CaselessNeedle::CaselessNeedle(std::string_view needle)
    : folded_(FoldCp1251(needle))
{
    // Horspool's shift table, over folded bytes.
    const auto m = static_cast<uint32_t>(folded_.size());
    skip_.fill(m == 0 ? 1 : m);
    // The last byte is left out: its shift would be 0 and the search would stand still. Later
    // occurrences overwrite earlier ones with smaller shifts, so for "abca" a gives 3, b 2, c 1
    // and every other byte 4.
    for (uint32_t i = 0; i + 1 < m; ++i) {
        skip_[static_cast<unsigned char>(folded_[i])] = m - 1 - i;
    }
}

// The text is folded byte by byte as it is compared, so no folded copy is made for each question.
bool CaselessNeedle::FoundIn(std::string_view text) const
{
    const size_t m = folded_.size();
    if (m == 0) {
        return true;
    }
    if (text.size() < m) {
        return false;
    }
    const auto& fold = FoldTable();
    const auto* needle = reinterpret_cast<const unsigned char*>(folded_.data());
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const size_t last = m - 1;
    const unsigned char tail = needle[last];
    for (size_t pos = 0; pos + m <= text.size();) {
        const unsigned char c = fold[hay[pos + last]];
        if (c == tail) {
            size_t j = last;
            // Compares backwards from the byte before the tail; j reaches 0 only when the whole
            // needle matches.
            while (j > 0 && fold[hay[pos + j - 1]] == needle[j - 1]) {
                --j;
            }
            if (j == 0) {
                return true;
            }
        }
        // The shift depends on the text byte under the needle's end, matched or not, and is at
        // least 1. Searching "ab" in "cab", the a at that place shifts by 1, and the next position
        // matches.
        pos += skip_[c];
    }
    return false;
}

// The range is half open. Narrowing takes the current section and the directly following ones with
// a greater Root: for Roots 0, 1, 2, 1 and current 1 it gives { 1, 3 }. Section 0 or an index
// outside the list means all sections.
SectionRange SearchRange(const Sections& sections, int32_t current, bool inSelectedSection)
{
    const auto total = static_cast<int32_t>(sections.size());
    if (!inSelectedSection || current <= 0 || current >= total) {
        return { 0, total };
    }
    const int32_t root = sections[static_cast<size_t>(current)].Root;
    int32_t end = current + 1;
    while (end < total && sections[static_cast<size_t>(end)].Root > root) {
        ++end;
    }
    return { current, end };
}

std::vector<Position> FindQuestions(
    const Sections& sections, const CaselessNeedle& needle, SectionRange range)
{
    std::vector<Position> hits;
    const auto total = static_cast<int32_t>(sections.size());
    for (int32_t s = std::max(range.First, 0); s < range.End && s < total; ++s) {
        const auto& tests = sections[static_cast<size_t>(s)].Tests;
        for (size_t q = 0; q < tests.size(); ++q) {
            // One condition covers both texts, so a question matching in both gives a single hit.
            // Hits come out in section order, then question order.
            if (needle.FoundIn(tests[q].Que) || needle.FoundIn(tests[q].Ans)) {
                hits.push_back({ s, static_cast<int32_t>(q) });
            }
        }
    }
    return hits;
}

std::optional<std::vector<Position>> SearchQuestions(
    const Sections& sections, std::string_view searchText, int32_t current, bool inSelectedSection)
{
    const std::string text = TrimBlanks(searchText);
    // Blanks alone count as no search text. Without this exit the empty needle would match every
    // question.
    if (text.empty()) {
        return std::nullopt;
    }
    return FindQuestions(
        sections, CaselessNeedle(text), SearchRange(sections, current, inSelectedSection));
}

std::optional<std::vector<Position>> SearchTypedText(
    const Sections& sections, const QString& typed, int32_t current, bool inSelectedSection)
{
    const std::optional<std::string> bytes = ToCp1251Exactly(typed);
    // The conversion has to be exact: a substituted character could match texts that do not
    // contain what was typed.
    if (!bytes) {
        // Such a character is no blank, so something is left to search for.
        return std::vector<Position> {};
    }
    return SearchQuestions(sections, *bytes, current, inSelectedSection);
}

} // namespace memoral
