#pragma once

#include "core/bank/position.h"
#include "core/bank/questionbank.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace memoral {

// Case folding of Windows-1251 bytes as a Russian Windows locale lower-cases them: Latin
// A..Z, Cyrillic А..Я and Ё, and the other Cyrillic capitals of the code page (Ђ Ѓ Љ Њ Ќ Ћ
// Џ Ў Ј Ґ Є Ї І Ѕ). Every other byte stays as it is.
unsigned char FoldCp1251(unsigned char byte);
std::string FoldCp1251(std::string_view text);

// A search text folded once, matched against stored texts without converting them: each
// byte of the text is folded through the table as it is compared.
class CaselessNeedle
{
public:
    explicit CaselessNeedle(std::string_view needle);

    // Whether the folded needle occurs in the folded text. An empty needle occurs anywhere.
    bool FoundIn(std::string_view text) const;

    const std::string& Folded() const { return folded_; }

private:
    std::string folded_;
    std::array<uint32_t, 256> skip_ {}; // by folded byte: how far the window may jump
};

// Sections searched, in index order: First..End-1.
struct SectionRange
{
    int32_t First = 0;
    int32_t End = 0;

    friend bool operator==(const SectionRange&, const SectionRange&) = default;
};

// All sections; with inSelectedSection the current section and its subsections: up to the
// first later section whose Root is at most the current one's. The root as current section,
// or no current section (-1), searches everything.
SectionRange SearchRange(const Sections& sections, int32_t current, bool inSelectedSection);

// The hits of the range in section order and, within a section, in question order: a
// question is a hit once when the needle occurs in Que or else in Ans, both taken as stored
// (untrimmed, enciphered texts in their enciphered form).
std::vector<Position> FindQuestions(
    const Sections& sections, const CaselessNeedle& needle, SectionRange range);

// The search command: the text is trimmed of blanks; nothing (no search at all) when nothing
// is left, otherwise the hits, possibly none.
std::optional<std::vector<Position>> SearchQuestions(
    const Sections& sections, std::string_view searchText, int32_t current, bool inSelectedSection);
// The search command for the text as typed. A character without a Windows-1251 byte can be
// in no text of the catalogue, so a text holding one finds nothing (it never stands for the
// '?' a conversion would make of it).
std::optional<std::vector<Position>> SearchTypedText(
    const Sections& sections, const QString& typed, int32_t current, bool inSelectedSection);

} // namespace memoral
