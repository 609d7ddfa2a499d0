// Tests of Anki's HTML fields as plain text, and of its cloze deletions.

#include "core/imports/ankihtml.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

// One HTML field and what must come of it, in UTF-8. media defaults to false, so only the cases
// that refer to media spell it out.
struct HtmlCase
{
    const char* name;
    const char* html;
    const char* text;
    bool media = false;
};

// GoogleTest finds this function by the argument's type and prints the name of a failed case
// instead of the raw bytes of the struct.
void PrintTo(const HtmlCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnkiHtml : public ::testing::TestWithParam<HtmlCase>
{
};

TEST_P(AnkiHtml, BecomesPlainText)
{
    const PlainField field = HtmlToPlainText(QString::fromUtf8(GetParam().html));
    EXPECT_EQ(field.text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(field.media, GetParam().media);
}

const HtmlCase HtmlCases[] = {
    { "Plain", "кошка", "кошка" },
    { "BreaksAndBlocks", "one<br>two<br/>three<div>four</div><div>five</div>six",
        "one\ntwo\nthree\nfour\nfive\nsix" },
    { "TwoBreaksAreAnEmptyLine", "a<br><br>b", "a\n\nb" },
    { "BlocksAtTheEdgesAddNoLines", "<div><p>a</p></div>", "a" },
    { "TagsDroppedEntitiesDecoded",
        "<b>Fish</b> &amp; <i>chips</i>&nbsp;&lt;3 &#1082;&#x43E;&#x442; &laquo;x&raquo; &bogus;",
        "Fish & chips <3 кот «x» &bogus;" },
    { "BlanksCollapsed", "a  \n\t b&nbsp;&nbsp;c", "a b c" },
    { "SoundsDropped", "слово[sound:word.mp3] и[sound:x.ogg]", "слово и", true },
    { "PicturesAreMedia", "<img src=\"a.jpg\">кот", "кот", true },
    { "ScriptsStylesCommentsDropped",
        "a<script>alert(1)</script>b<style>p{}</style>c<!-- <b>x</b> -->d", "abcd" },
    { "QuotedGreaterThanInAnAttribute", "<span title=\"a>b\">x</span>", "x" },
    { "LessThanThatOpensNoTag", "1 < 2", "1 < 2" },
    { "TableCells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc" },
};

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, AnkiHtml, ::testing::ValuesIn(HtmlCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnkiPlain, DropsOnlySounds)
{
    // The tags must survive here, where HtmlToPlainText would drop them.
    const PlainField field = AnkiPlainText(u"<b>a</b>[sound:x.mp3]");
    EXPECT_EQ(field.text, QStringLiteral("<b>a</b>"));
    EXPECT_TRUE(field.media);
}

// A cloze text, the number to hide, and both sides of the card expected for it.
struct ClozeCase
{
    const char* name;
    const char* text;
    int number;
    const char* question;
    const char* answer;
};

void PrintTo(const ClozeCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnkiCloze : public ::testing::TestWithParam<ClozeCase>
{
};

TEST_P(AnkiCloze, HidesOneNumber)
{
    const ClozeCard card = ClozeFor(QString::fromUtf8(GetParam().text), GetParam().number);
    EXPECT_EQ(card.question, QString::fromUtf8(GetParam().question));
    EXPECT_EQ(card.answer, QString::fromUtf8(GetParam().answer));
}

// The two nested cases use the same text with a different number: hiding the inner deletion keeps
// the words around it, hiding the outer one takes the inner along into the answer.
const ClozeCase ClozeCases[] = {
    { "One", "Столица Франции — {{c1::Париж}}.", 1, "Столица Франции — [...].", "Париж" },
    { "OtherNumbersShown", "{{c1::Paris}} is in {{c2::France}}", 2, "Paris is in [...]", "France" },
    { "Hint", "{{c1::Paris::city}} is in {{c2::France}}", 1, "[city] is in France", "Paris" },
    { "SameNumberTwice", "{{c1::a}} and {{c1::b}}", 1, "[...] and [...]", "a, b" },
    { "Nested", "{{c1::big {{c2::red}} house}}", 2, "big [...] house", "red" },
    { "NestedOuter", "{{c1::big {{c2::red}} house}}", 1, "[...]", "big red house" },
    { "UnclosedIsText", "{{c1::open and {{c2::x}}", 2, "{{c1::open and [...]", "x" },
};

INSTANTIATE_TEST_SUITE_P(Cases, AnkiCloze, ::testing::ValuesIn(ClozeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnkiCloze, NumbersOnceEachAscending)
{
    // 3 occurs twice and is listed once, and 10 comes after 3 because numbers are compared, not
    // strings.
    EXPECT_EQ(
        ClozeNumbers(u"{{c3::a}} {{c1::b}} {{c3::c}} {{c10::d}}"), (std::vector<int> { 1, 3, 10 }));
    // None of these is a deletion: the first has no digits, the second a single brace, the third a
    // single colon.
    EXPECT_TRUE(ClozeNumbers(u"{{c::a}} {c1::b} {{c1:b}}").empty());
}

TEST(AnkiCloze, DeepAndUnclosedOpenersStayCheap)
{
    // 20000 openers and no closer: the stack stops growing at its depth limit, nothing is paired,
    // and the text must come back unchanged with an empty answer.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("{{c1::");
    const ClozeCard card = ClozeFor(text, 1);
    EXPECT_EQ(card.question, text);
    EXPECT_TRUE(card.answer.isEmpty());
}

} // namespace
} // namespace memoral
