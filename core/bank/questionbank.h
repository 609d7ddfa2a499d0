#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace memoral {

// One question. Texts are Windows-1251 bytes.
struct TTest
{
    std::string Que;
    std::string Ans;
    int32_t Sco = 0;
    bool Ena = false;

    friend bool operator==(const TTest&, const TTest&) = default;
};

// One section. Its question count is the length of Tests, so the two can never disagree.
struct TTheme
{
    std::string Name;
    std::vector<TTest> Tests;
    int32_t EnabledCount = 0;
    int32_t Root = 0; // index of the parent section; 0 for the root and its children

    int32_t Size() const { return static_cast<int32_t>(Tests.size()); }

    friend bool operator==(const TTheme&, const TTheme&) = default;
};

// The catalogue's sections, kept in the depth-first order of the section tree so that a
// section's index is also the absolute index of its tree node (the catalogue itself is
// Catalogue, core/bank/catalogue.h); also the buffer a question file is read into.
using Sections = std::vector<TTheme>;

// A catalogue counts as empty with at most one section, holding no question.
bool IsEmptyCatalogue(const Sections& sections);

// Puts the sections into the depth-first order of the tree their parents describe, the tree
// the section tree shows: a section's parent is its Root when that names an earlier
// section, otherwise the root. The program's own files are in that order already and stay
// as they are; in any other file the sections move with their questions and every Root is
// renumbered, so that a section's index is again its node's index.
void ArrangeInTreeOrder(Sections& sections);

// Name of the root section of a new catalogue, in Windows-1251.
extern const std::string RootSectionName;

} // namespace memoral
