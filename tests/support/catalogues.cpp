/*
 * Builds sections and questions for tests, storing their texts in CP1251 as the bank's records
 * hold them, and turns them back into Unicode for comparison and for GoogleTest's messages. The
 * section printer uses the question printer for its entries.
 */
#include "tests/support/catalogues.h"

#include "core/system/cp1251.h"

#include <ostream>

namespace memoral::test {

TTest Question(const char* que, const char* ans, int32_t score, bool checked)
{
    return TTest { Utf8ToCp1251(que), Utf8ToCp1251(ans), score, checked };
}

TTheme Section(const char* name, int32_t root, std::initializer_list<TTest> questions)
{
    TTheme section;
    section.Name = Utf8ToCp1251(name);
    section.Root = root;
    section.Tests = questions;
    // The count is derived from the questions, so the two agree: two checked and one unchecked
    // give 2, no questions give 0.
    for (const TTest& question : questions)
        section.EnabledCount += question.Ena ? 1 : 0;
    return section;
}

QStringList Names(const Sections& sections)
{
    QStringList names;
    for (const TTheme& section : sections)
        names.push_back(FromCp1251(section.Name));
    return names;
}

} // namespace memoral::test

namespace memoral {

void PrintTo(const TTest& question, std::ostream* out)
{
    *out << "{" << Cp1251ToUtf8(question.Que) << " | " << Cp1251ToUtf8(question.Ans) << " | "
         << question.Sco << " | " << (question.Ena ? "on" : "off") << "}";
}

void PrintTo(const TTheme& section, std::ostream* out)
{
    *out << "{" << Cp1251ToUtf8(section.Name) << ", root " << section.Root << ", enabled "
         << section.EnabledCount << ", " << section.Size() << " questions";
    // Long sections are cut: of seven questions five are printed and " ...}" follows, while
    // exactly five end with a plain "}".
    for (std::size_t i = 0; i < section.Tests.size() && i < 5; ++i) {
        *out << " ";
        PrintTo(section.Tests[i], out);
    }
    *out << (section.Tests.size() > 5 ? " ...}" : "}");
}

} // namespace memoral
