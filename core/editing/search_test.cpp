// Tests of the caseless search over Windows-1251 texts.

#include "core/editing/search.h"

#include "core/system/cp1251.h"
#include "tests/support/catalogues.h"

#include <QString>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace memoral {
namespace {

using test::Question;
using test::Section;

// Texts are written in the source as UTF-8 and go to the search as Windows-1251, the byte form the
// needle and the stored texts share.
std::string W(const char* utf8)
{
    return ToCp1251(QString::fromUtf8(utf8));
}

// Gives the code page byte of a single character. The size check is an EXPECT because a fatal
// ASSERT needs a void function; on an empty conversion bytes[0] is still valid and yields the
// terminating zero.
unsigned char Byte(const char* utf8)
{
    const std::string bytes = W(utf8);
    EXPECT_EQ(bytes.size(), 1u) << utf8;
    return static_cast<unsigned char>(bytes[0]);
}

// Each member holds one character as a UTF-8 literal. Literals live for the whole program, so
// plain pointers are enough.
struct FoldPair
{
    const char* capital;
    const char* small;
};

// The capitals of the code page and their small letters.
const std::vector<FoldPair>& CasePairs()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Latin and Cyrillic letters that look alike, such as A and А, are separate
    // entries with different bytes.
    static const std::vector<FoldPair> pairs = [] {
        std::vector<FoldPair> p {
            { "Ё", "ё" },
            { "Ђ", "ђ" },
            { "Ѓ", "ѓ" },
            { "Љ", "љ" },
            { "Њ", "њ" },
            { "Ќ", "ќ" },
            { "Ћ", "ћ" },
            { "Џ", "џ" },
            { "Ў", "ў" },
            { "Ј", "ј" },
            { "Ґ", "ґ" },
            { "Є", "є" },
            { "Ї", "ї" },
            { "І", "і" },
            { "Ѕ", "ѕ" },
            { "А", "а" },
            { "Б", "б" },
            { "В", "в" },
            { "Г", "г" },
            { "Д", "д" },
            { "Е", "е" },
            { "Ж", "ж" },
            { "З", "з" },
            { "И", "и" },
            { "Й", "й" },
            { "К", "к" },
            { "Л", "л" },
            { "М", "м" },
            { "Н", "н" },
            { "О", "о" },
            { "П", "п" },
            { "Р", "р" },
            { "С", "с" },
            { "Т", "т" },
            { "У", "у" },
            { "Ф", "ф" },
            { "Х", "х" },
            { "Ц", "ц" },
            { "Ч", "ч" },
            { "Ш", "ш" },
            { "Щ", "щ" },
            { "Ъ", "ъ" },
            { "Ы", "ы" },
            { "Ь", "ь" },
            { "Э", "э" },
            { "Ю", "ю" },
            { "Я", "я" },
            { "A", "a" },
            { "B", "b" },
            { "C", "c" },
            { "D", "d" },
            { "E", "e" },
            { "F", "f" },
            { "G", "g" },
            { "H", "h" },
            { "I", "i" },
            { "J", "j" },
            { "K", "k" },
            { "L", "l" },
            { "M", "m" },
            { "N", "n" },
            { "O", "o" },
            { "P", "p" },
            { "Q", "q" },
            { "R", "r" },
            { "S", "s" },
            { "T", "t" },
            { "U", "u" },
            { "V", "v" },
            { "W", "w" },
            { "X", "x" },
            { "Y", "y" },
            { "Z", "z" },
        };
        return p;
    }();
    return pairs;
}

TEST(FoldCp1251, CapitalsBecomeSmallLetters)
{
    for (const FoldPair& pair : CasePairs()) {
        EXPECT_EQ(FoldCp1251(Byte(pair.capital)), Byte(pair.small)) << pair.capital;
        // Folding must leave a small letter alone, so folding a text twice gives the same result
        // as folding it once.
        EXPECT_EQ(FoldCp1251(Byte(pair.small)), Byte(pair.small)) << pair.small;
    }
    // The loop takes both sides from ToCp1251; this line pins one pair to literal bytes, without
    // the conversion.
    EXPECT_EQ(FoldCp1251(0xA8), 0xB8); // Ё, ё by their bytes
}

TEST(FoldCp1251, EveryOtherByteStays)
{
    std::set<unsigned char> capitals;
    for (const FoldPair& pair : CasePairs())
        capitals.insert(Byte(pair.capital));
    // 26 Latin letters, 32 Cyrillic letters from А to Я and 15 further capitals make 73. Two
    // capitals converting to the same byte would shrink the set, and the loop below would then
    // test the wrong bytes.
    ASSERT_EQ(capitals.size(), 73u);
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end. With 73 capitals set aside, 183 bytes are left to check.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (!capitals.count(byte)) {
            EXPECT_EQ(FoldCp1251(byte), byte) << "byte " << b;
        }
    }
    // Signs that look like letters are not folded.
    for (const char* sign : { "№", "µ", "§", "«", "€", "™" })
        EXPECT_EQ(FoldCp1251(Byte(sign)), Byte(sign)) << sign;
}

struct MatchCase
{
    const char* needle;
    const char* text;
    bool found;
};

// Adds nothing to the base class; it only names the parameter type for the table below.
class CaselessMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(CaselessMatch, Table)
{
    const MatchCase& c = GetParam();
    // The comparison runs on the converted bytes, while the failure message shows the UTF-8
    // originals.
    EXPECT_EQ(CaselessNeedle(W(c.needle)).FoundIn(W(c.text)), c.found)
        << c.needle << " in " << c.text;
}

// Besides letter case, the rows cover restarts after a partial match: "abab" in "abaabab" fails at
// offset 0 on its fourth letter and succeeds at offset 3, where a jump that is too long would miss
// it. КОНЦЫ differs from the text only in its last letter, and ё must not match е.
INSTANTIATE_TEST_SUITE_P(Cases, CaselessMatch,
    testing::Values(MatchCase { "PARIS", "capital is paris", true },
        MatchCase { "paris", "PARIS!", true }, MatchCase { "ПАРИЖ", "Столица — Париж", true },
        MatchCase { "париж", "ПАРИЖ", true }, MatchCase { "ТеСт", "это тест.", true },
        MatchCase { "ЁЛКА", "ёлка", true }, MatchCase { "ёлка", "Ёлка", true },
        MatchCase { "ёлка", "елка", false }, MatchCase { "ЇЖАК", "їжак", true },
        MatchCase { "ґанок", "Ґанок", true }, MatchCase { "ЎЖО", "ўжо", true },
        MatchCase { "Єва", "єВА", true }, MatchCase { "ЉУБАВ", "љубав", true },
        MatchCase { "јаја", "ЈАЈА", true }, MatchCase { "Ѕвезда", "ѕВЕЗДА", true },
        MatchCase { "ЯЩИК", "ящик", true }, MatchCase { "a", "а", false }, // Latin, Cyrillic
        MatchCase { "abc", "ab", false }, MatchCase { "aab", "aaab", true },
        MatchCase { "abab", "abaabab", true }, MatchCase { "abab", "abaaba", false },
        MatchCase { "42", "the answer is 42", true }, MatchCase { "№ 5", "№ 5", true },
        MatchCase { "x", "", false }, MatchCase { "", "", true },
        MatchCase { "слово", "Слово в начале", true }, MatchCase { "КОНЦЫ", "в конце", false },
        MatchCase { "конце", "В КОНЦЕ", true }));

// Compares the needle with a plain reference: fold both texts completely, then use
// std::string::find.
TEST(CaselessNeedle, AgreesWithFoldingBothTexts)
{
    // Short alphabets make many partial matches and restarts.
    const std::string alphabet = W("aAбБёЁ. ");
    // The fixed seed and the plain remainder give the same sequence on every platform, so a
    // failure can be repeated. The standard distributions may differ between libraries.
    std::mt19937 rng(7);
    const auto pick = [&](size_t length) {
        std::string s;
        for (size_t i = 0; i < length; ++i)
            s += alphabet[rng() % alphabet.size()];
        return s;
    };
    int found = 0;
    for (int i = 0; i < 20000; ++i) {
        // Needles have 1 to 4 bytes and texts 0 to 19, so empty texts and texts shorter than the
        // needle occur, but never an empty needle.
        const std::string needle = pick(1 + rng() % 4);
        const std::string text = pick(rng() % 20);
        const bool expected = FoldCp1251(text).find(FoldCp1251(needle)) != std::string::npos;
        ASSERT_EQ(CaselessNeedle(needle).FoundIn(text), expected);
        found += expected ? 1 : 0;
    }
    // Both outcomes must be frequent; otherwise a matcher that nearly always gives the same answer
    // could pass unnoticed.
    EXPECT_GT(found, 1000);
    EXPECT_LT(found, 19000);
}

// "Все"(0) › A(1) › {A1(2), A2(3)}, B(4) › {B1(5)}.
Sections Catalogue()
{
    // The second argument of Section is the index of the parent, so B1 names 4, the place of B.
    // All sections except A2 hold a hit for "кот".
    return {
        Section("Все", 0, { Question("Кот в корне", "нет") }),
        Section("A", 0, { Question("Пёс", "кот"), Question("Птица", "нет") }),
        Section("A1", 1, { Question("КОТ и КОТ", "тоже кот"), Question("мышь", "Котёнок") }),
        Section("A2", 1, { Question("собака", "нет") }),
        Section("B", 0, { Question("кот учёный", "") }),
        Section("B1", 4, { Question("", "КОТ") }),
    };
}

TEST(SearchRange, SelectedSectionWithItsSubsections)
{
    const Sections sections = Catalogue();
    // Section 1 has Root 0; sections 2 and 3 have Root 1 and stay in, and section 4 with Root 0
    // ends the range at 4. Section 2 has Root 1, so its sibling 3 with the same Root already ends
    // it.
    const std::vector<std::pair<int32_t, SectionRange>> expected {
        { -1, { 0, 6 } },
        { 0, { 0, 6 } },
        { 1, { 1, 4 } },
        { 2, { 2, 3 } },
        { 3, { 3, 4 } },
        { 4, { 4, 6 } },
        { 5, { 5, 6 } },
    };
    for (const auto& [current, range] : expected) {
        EXPECT_EQ(SearchRange(sections, current, true), range) << current;
        EXPECT_EQ(SearchRange(sections, current, false), (SectionRange { 0, 6 })) << current;
    }
}

TEST(SearchQuestions, HitsInSectionThenQuestionOrderOncePerQuestion)
{
    const Sections sections = Catalogue();
    // The blanks around the word must be trimmed away, and the current section 2 must have no
    // effect while the last argument is false.
    const auto hits = SearchQuestions(sections, W("  КоТ\t"), 2, false);
    ASSERT_TRUE(hits.has_value());
    // A1's first question matches in both texts and twice in its question: one row.
    const std::vector<Position> expected { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 4, 0 },
        { 5, 0 } };
    EXPECT_EQ(*hits, expected);
}

TEST(SearchQuestions, CurrentSectionWithSubsectionsOnly)
{
    const Sections sections = Catalogue();
    EXPECT_EQ(SearchQuestions(sections, W("кот"), 1, true),
        (std::vector<Position> { { 1, 0 }, { 2, 0 }, { 2, 1 } }));
    EXPECT_EQ(SearchQuestions(sections, W("кот"), 2, true),
        (std::vector<Position> { { 2, 0 }, { 2, 1 } }));
    // Comparing the optional with an empty vector also requires that it holds a value, so a search
    // without hits is told apart from no search.
    EXPECT_EQ(SearchQuestions(sections, W("кот"), 3, true), std::vector<Position> {});
    EXPECT_EQ(SearchQuestions(sections, W("кот"), 4, true),
        (std::vector<Position> { { 4, 0 }, { 5, 0 } }));
    EXPECT_EQ(SearchQuestions(sections, W("кот"), 0, true)->size(), 6u);
}

TEST(SearchQuestions, BlankTextSearchesNothing)
{
    const Sections sections = Catalogue();
    EXPECT_FALSE(SearchQuestions(sections, "", 0, false).has_value());
    EXPECT_FALSE(SearchQuestions(sections, " \t\r\n", 0, false).has_value());
    // A word that occurs nowhere still counts as a search: the result holds an empty list.
    const auto none = SearchQuestions(sections, W("жираф"), 0, false);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(SearchTypedText, ATextWithACharacterOutsideTheCodePageFindsNothing)
{
    Sections sections = Catalogue();
    // This question is the trap: if 中 became '?', the first text would match it, and " что中 "
    // would be trimmed and match "Что?".
    sections[1].Tests.push_back(Question("Что?", "?"));
    for (const char* utf8 : { "中", "\xF0\x9F\x98\x80", " что中 " }) {
        const auto hits = SearchTypedText(sections, QString::fromUtf8(utf8), 0, false);
        // The search did take place, so the result must be an empty list and not the missing value
        // that blanks give.
        ASSERT_TRUE(hits.has_value()) << utf8;
        EXPECT_TRUE(hits->empty()) << utf8;
    }
    // A lone surrogate has no byte either.
    EXPECT_EQ(
        SearchTypedText(sections, QString(QChar(0xD800)), 0, false), std::vector<Position> {});
    // Typed as such, the question mark is found; blanks alone still search nothing.
    EXPECT_EQ(SearchTypedText(sections, QStringLiteral("что?"), 0, false)->size(), 1u);
    // The added question has the sign in both its texts and still counts once; no other text of
    // the catalogue contains it.
    EXPECT_EQ(SearchTypedText(sections, QStringLiteral("?"), 0, false)->size(), 1u);
    EXPECT_FALSE(SearchTypedText(sections, QStringLiteral(" \t"), 0, false).has_value());
}

} // namespace
} // namespace memoral
