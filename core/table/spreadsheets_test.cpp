// Tests of tables written by spreadsheet programs: LibreOffice's and gnumeric's files of one
// sheet (testdata/sheet.fods; tests/partners/spreadsheet_fixtures.sh makes them again), and
// our ".csv" export opened and saved again by each.

#include "core/system/cp1251.h"
#include "core/table/questiontable.h"
#include "tests/support/files.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace memoral {
namespace {

QString TestData(const char* name)
{
    return QStringLiteral(MEMORAL_TABLE_TESTDATA "/") + QString::fromLatin1(name);
}

// Each question as "que=ans=score", each skip as "line:reason".
QStringList Shown(const TableImport& import)
{
    QStringList shown;
    for (const TTest& q : import.questions)
        shown.push_back(
            FromCp1251(q.Que) + u'=' + FromCp1251(q.Ans) + u'=' + QString::number(q.Sco));
    for (const SkippedLine& s : import.skipped)
        shown.push_back(QString::number(s.line) + u':' + SkipReasonText(s.reason));
    return shown;
}

struct SheetCase
{
    const char* file;
    TableEncoding encoding;
    char separator;
};

void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.file;
}

class SpreadsheetFiles : public ::testing::TestWithParam<SheetCase>
{
};

// The sheet: a header, a plain row, cells of two lines (a bare LF inside the quotes, CR LF
// or LF between rows), a question with blanks at either end beside an answer of blanks
// only (line 6: the row before spans three lines), and quotes, separators and a formula's
// look inside text cells.
TEST_P(SpreadsheetFiles, GiveTheSheetsQuestions)
{
    const SheetCase& c = GetParam();
    const QString path = TestData(c.file);
    const TableImport import = ReadQuestionTable(test::ReadBytes(path), QFileInfo(path).suffix());
    EXPECT_EQ(import.encoding, c.encoding);
    EXPECT_EQ(import.separator, QChar(c.separator));
    EXPECT_EQ(Shown(import),
        (QStringList { "Столица Франции?=Париж=2",
            "Две строки\r\nв одной ячейке=первая\r\nвторая=0",
            "Он сказал \"да\", потом; ушёл="
            "=1+2 как текст=-3",
            "6:нет ответа" }));
}

const SheetCase SheetCases[] = {
    { "libreoffice.csv", TableEncoding::Utf8, ',' },
    { "libreoffice.txt", TableEncoding::Utf8, '\t' },
    { "gnumeric.csv", TableEncoding::Utf8, ',' },
    { "gnumeric.txt", TableEncoding::Utf8, '\t' },
    { "gnumeric-1251.csv", TableEncoding::Windows1251, ';' },
};

INSTANTIATE_TEST_SUITE_P(
    Programs, SpreadsheetFiles, ::testing::ValuesIn(SheetCases), [](const auto& info) {
        std::string name;
        for (const char ch : std::string(info.param.file))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// What our export holds (see memoral_partner_tool table).
const QStringList Exported { "=1+2=-минус=-2", "+7 999=@дом=-1", "'=уже с апострофом='просто=0",
    "Две строки=первая\r\nвторая=1", "Он сказал \"да\", потом; ушёл=обычный=2" };

TEST(SpreadsheetRoundTrip, OurExportReadsBackExactly)
{
    EXPECT_EQ(Shown(ReadQuestionTable(test::ReadBytes(TestData("export.csv")), "csv")), Exported);
}

TEST(SpreadsheetRoundTrip, LibreOfficeKeepsTheGuardsSoTheTextsComeBack)
{
    // LibreOffice takes the apostrophe as part of the text and saves it again.
    EXPECT_EQ(
        Shown(ReadQuestionTable(test::ReadBytes(TestData("libreoffice-roundtrip.csv")), "csv")),
        Exported);
}

TEST(SpreadsheetRoundTrip, GnumericTakesTheGuardsAway)
{
    // gnumeric takes a leading apostrophe for its mark of a text cell and drops it, so the
    // formulas stay texts, but a text that began with an apostrophe loses it; it also reads
    // a CR LF inside quotes as two line breaks.
    EXPECT_EQ(Shown(ReadQuestionTable(test::ReadBytes(TestData("gnumeric-roundtrip.csv")), "csv")),
        (QStringList { "=1+2=-минус=-2", "+7 999=@дом=-1", "=уже с апострофом=просто=0",
            "Две строки=первая\r\n\r\nвторая=1", "Он сказал \"да\", потом; ушёл=обычный=2" }));
}

} // namespace
} // namespace memoral
