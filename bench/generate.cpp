/*
 * Builds random but repeatable catalogues: one generator with a fixed seed is passed down through
 * sections, questions and phrases, which are joined from a fixed word list. Each draw advances
 * that shared generator, so adding, removing or reordering draws changes the data generated after
 * it. Texts are Windows-1251, one byte per character, so string sizes are also character counts.
 */
#include "bench/generate.h"

#include "core/system/cp1251.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace memoral::bench {

namespace {

// Windows-1251 words for generated texts.
const std::vector<std::string>& Words()
{
    static const std::vector<std::string> words = [] {
        const char* utf8[] = { "что", "такое", "столица", "Франции", "как", "переводится", "слово",
            "год", "основания", "Москвы", "химический", "элемент", "формула", "воды", "автор",
            "романа", "«Война", "и", "мир»", "сколько", "будет", "квадратный", "корень", "из",
            "числа", "№", "глагол", "прошедшем", "времени", "ёлка", "объём", "площадь",
            "треугольника", "the", "answer", "is", "42", "H2O", "1812", "Толстой", "Париж", "—",
            "теорема", "Пифагора", "a²+b²=c²", "«кавычки»", "&", "<тег>" };
        std::vector<std::string> out;
        for (const char* w : utf8)
            out.push_back(Utf8ToCp1251(w));
        return out;
    }();
    return words;
}

std::string Phrase(std::mt19937& rng, int minLength, int maxLength, bool mayBreakLines)
{
    const auto& words = Words();
    const int target = std::uniform_int_distribution<int>(minLength, maxLength)(rng);
    std::string s;
    while (static_cast<int>(s.size()) < target) {
        if (!s.empty())
            s += (mayBreakLines && rng() % 12 == 0) ? "\r\n" : " ";
        s += words[rng() % words.size()];
    }
    // The last word usually overshoots the target; cutting by bytes cannot split a character in
    // this one-byte encoding.
    s.resize(static_cast<size_t>(target));
    return s;
}

TTest MakeQuestion(std::mt19937& rng)
{
    TTest test;
    test.Que = Phrase(rng, 30, 120, true);
    test.Ans = Phrase(rng, 5, 60, rng() % 10 == 0);
    // 0..20 shifted to -10..10; the cast comes first because the unsigned result would wrap below
    // zero.
    test.Sco = static_cast<int32_t>(rng() % 21) - 10;
    test.Ena = rng() % 4 != 0;
    return test;
}

} // namespace

Sections MakeCatalogue(int questions, int sectionCount)
{
    std::mt19937 rng(12345);
    sectionCount = std::max(1, sectionCount);
    std::vector<int> sizes(static_cast<size_t>(sectionCount), 0);
    // Each question picks its section at random, so the sizes add up to the total and some may be
    // 0.
    for (int q = 0; q < questions; ++q)
        ++sizes[rng() % sizes.size()];
    Sections sections(static_cast<size_t>(sectionCount));
    // Sections come in depth-first order: each one's parent lies on the path from the root
    // to the section before it.
    std::vector<int32_t> path { 0 };
    for (int i = 0; i < sectionCount; ++i) {
        TTheme& theme = sections[static_cast<size_t>(i)];
        if (i == 0) {
            theme.Name = Utf8ToCp1251("Все");
        } else {
            theme.Name = Phrase(rng, 5, 30, false);
            // Climbs 0 to 3 levels but never past the root, as depth stays below path.size(). With
            // path {0, 1, 2} and depth 1, section 3 gets Root 1 and path becomes {0, 1, 3}.
            const auto depth = static_cast<size_t>(rng() % std::min<size_t>(path.size(), 4));
            path.resize(path.size() - depth);
            theme.Root = path.back();
            path.push_back(i);
        }
        theme.Tests.reserve(static_cast<size_t>(sizes[static_cast<size_t>(i)]));
        for (int q = 0; q < sizes[static_cast<size_t>(i)]; ++q) {
            theme.Tests.push_back(MakeQuestion(rng));
            theme.EnabledCount += theme.Tests.back().Ena ? 1 : 0;
        }
    }
    return sections;
}

Sections MakeCatalogue(int questions)
{
    // 60 questions give 3 sections, 3000 give 100, and from 9000 on it stays at 300.
    return MakeCatalogue(questions, std::max(3, std::min(300, questions / 30)));
}

TTheme MakeSection(int questions)
{
    return MakeCatalogue(questions, 1).front();
}

} // namespace memoral::bench
