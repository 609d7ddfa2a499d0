// Tests of the tab- and comma-separated reader and writer.

#include "core/table/delimited.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace memoral {
namespace {

// A record as one line of text: its line number, its fields joined by "|" (a quoted one
// marked with "*"), and the reader's marks.
QStringList Read(const QString& text, QChar separator, qsizetype maxLength = 1000)
{
    QStringList shown;
    // The reader keeps a view, which is valid here because text lives until the function returns.
    DelimitedReader reader(text, separator, maxLength);
    DelimitedRecord record;
    while (reader.Next(record)) {
        QStringList fields;
        // An over-long record has no fields left, so it shows as "1: !long".
        for (const DelimitedField& field : record.fields)
            fields.push_back((field.quoted ? QStringLiteral("*") : QString()) + field.text);
        QString line = QString::number(record.line) + QStringLiteral(":") + fields.join(u'|');
        if (record.unclosedQuote)
            line += QStringLiteral(" !unclosed");
        if (record.tooLong)
            line += QStringLiteral(" !long");
        shown.push_back(line);
    }
    return shown;
}

// The limit comes last with a default, so just the cases about long records need to give one.
struct ReadCase
{
    const char* name;
    const char* text; // UTF-8
    char separator;
    QStringList records;
    qsizetype maxLength = 1000;
};

// The test framework finds this overload through the argument's namespace and prints the case's
// name in place of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class DelimitedRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(DelimitedRead, GivesTheRecords)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(Read(QString::fromUtf8(c.text), QChar(c.separator), c.maxLength), c.records);
}

const ReadCase ReadCases[] = {
    { "Empty", "", ',', {} },
    { "OneLineWithoutEnd", "a,b", ',', { "1:a|b" } },
    { "LastLineEndOpensNoRecord", "a,b\n", ',', { "1:a|b" } },
    { "CrLfLfAndCrEndLines", "a\r\nb\nc\rd", ',', { "1:a", "2:b", "3:c", "4:d" } },
    { "EmptyLinesAreRecordsOfOneEmptyField", "a\n\n\nb\n", ',', { "1:a", "2:", "3:", "4:b" } },
    { "EmptyFields", ",,x,", ',', { "1:||x|" } },
    { "QuotedSeparator", "\"a,b\",c", ',', { "1:*a,b|c" } },
    { "DoubledQuotes", "\"он сказал \"\"да\"\"\",yes", ',', { "1:*он сказал \"да\"|yes" } },
    { "QuotedEmptyField", "\"\",x", ',', { "1:*|x" } },
    { "LineBreaksInQuotesKeptAsTheyAre", "\"a\r\nb\nc\",d\r\ne,f", ',',
        { "1:*a\r\nb\nc|d", "4:e|f" } },
    { "TabSeparatedWithCommasInFields", "a,b\tc,d\r\n", '\t', { "1:a,b|c,d" } },
    { "TabInsideQuotesOfATabFile", "\"a\tb\"\tc", '\t', { "1:*a\tb|c" } },
    { "QuoteInsideAPlainFieldIsACharacter", "5\" дюймов,x", ',', { "1:5\" дюймов|x" } },
    { "BlanksAroundAQuotedFieldDropped", "  \"a\"  , \"b\" ", ',', { "1:*a|*b" } },
    { "BlanksOfAPlainFieldKept", " a , b ", ',', { "1: a | b " } },
    { "TextAfterAClosingQuoteKept", "\"да\" он сказал,x", ',', { "1:*да он сказал|x" } },
    { "UnclosedQuoteRunsToTheEnd", "a,b\n\"c,d\ne,f\n", ',',
        { "1:a|b", "2:*c,d\ne,f\n !unclosed" } },
    { "SemicolonSeparated", "a;\"b;c\"", ';', { "1:a|*b;c" } },
    { "OverLongPlainLine", "abcdefghij\nab", ',', { "1: !long", "2:ab" }, 5 },
    { "OverLongQuotedLineWithBreaks", "\"abc\ndefgh\",x\nab", ',', { "1: !long", "3:ab" }, 5 },
    { "ManySeparatorsAreOverLongToo", ",,,,,,,,,,\nab", ',', { "1: !long", "2:ab" }, 5 },
    { "LineAtTheLimitIsNotOverLong", "abcde\n", ',', { "1:abcde" }, 5 },
};

// The names become part of the test names, so they have to be unique within the table.
INSTANTIATE_TEST_SUITE_P(Cases, DelimitedRead, ::testing::ValuesIn(ReadCases),
    [](const auto& info) { return std::string(info.param.name); });

struct SeparatorCase
{
    const char* name;
    const char* text;
    char separator;
};

void PrintTo(const SeparatorCase& c, std::ostream* out)
{
    *out << c.name;
}

class Separator : public ::testing::TestWithParam<SeparatorCase>
{
};

TEST_P(Separator, IsGuessedFromTheFirstLine)
{
    EXPECT_EQ(GuessSeparator(QString::fromUtf8(GetParam().text)), QChar(GetParam().separator));
}

// One tab outweighs two commas in the first case. In "MoreSemicolons" the quoted comma is skipped,
// which leaves two semicolons against none. With neither sign present the counts are equal, and a
// tie gives the comma. In the last case the tab stands on the second physical line but still in
// the first record.
const SeparatorCase SeparatorCases[] = {
    { "TabWins", "a,b,c\td\n", '\t' },
    { "Comma", "a,b\n", ',' },
    { "NothingIsComma", "a\n", ',' },
    { "MoreSemicolons", "a;b;\"c,d\"\n", ';' },
    { "QuotedSeparatorsDoNotCount", "\"a\tb;c;d\",e\n", ',' },
    { "OnlyTheFirstLineCounts", "a,b\nc\td\n", ',' },
    { "AQuotedLineBreakIsNotTheLineEnd", "\"a\nb\"\tc\n", '\t' },
};

INSTANTIATE_TEST_SUITE_P(Cases, Separator, ::testing::ValuesIn(SeparatorCases),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase
{
    const char* name;
    QStringList fields;
    const char* line;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class DelimitedWrite : public ::testing::TestWithParam<WriteCase>
{
};

// Checks the exact line first and then reads it back, so a quoting rule that the reader does not
// undo is noticed too.
TEST_P(DelimitedWrite, QuotesWhatMustBeQuotedAndReadsBack)
{
    const WriteCase& c = GetParam();
    const QString line = DelimitedLine(c.fields, u'\t');
    EXPECT_EQ(line, QString::fromUtf8(c.line));
    DelimitedReader reader(line, u'\t', 1000);
    DelimitedRecord record;
    ASSERT_TRUE(reader.Next(record));
    QStringList back;
    for (const DelimitedField& field : record.fields)
        back.push_back(field.text);
    // Compares the texts alone; whether a field was quoted is not part of what must survive.
    EXPECT_EQ(back, c.fields);
    // The line must be one record, even where its fields contain line breaks.
    EXPECT_FALSE(reader.Next(record));
}

// The comma stays bare because the separator here is a tab. The literals with the control
// character are split after \x01, since a hex escape takes in all hex digits that follow and would
// swallow the "b". An empty field needs no quotes: the line then begins with the tab, and the
// reader gives an empty text back.
const WriteCase WriteCases[] = {
    { "Plain", { "Франция", "Париж", "2" }, "Франция\tПариж\t2" },
    { "CommaNeedsNoQuotesInTsv", { "a,b", "c" }, "a,b\tc" },
    { "Tab", { "a\tb", "c" }, "\"a\tb\"\tc" },
    { "Quote", { "он сказал \"да\"", "x" }, "\"он сказал \"\"да\"\"\"\tx" },
    { "LineBreaks", { "a\r\nb", "c\nd" }, "\"a\r\nb\"\t\"c\nd\"" },
    { "BlankAtEitherEnd", { " a", "b " }, "\" a\"\t\"b \"" },
    { "ControlCharacter", { QStringLiteral("a\x01") + "b", "c" },
        "\"a\x01"
        "b\"\tc" },
    { "Empty", { "", "x" }, "\tx" },
};

INSTANTIATE_TEST_SUITE_P(Cases, DelimitedWrite, ::testing::ValuesIn(WriteCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral
