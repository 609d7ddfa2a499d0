// Tests of questions read from and written to plain tables.

#include "core/table/questiontable.h"

#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/catalogues.h"
#include "tests/support/files.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <climits>

namespace memoral {
namespace {

using test::Question;

// What an import gave, in one readable form: each question as "que=ans=score", each listed
// skip as "line:reason".
struct Imported
{
    QStringList questions = {};
    QStringList skipped = {};
    // A case that leaves this out expects 0, since the comparison covers all four fields. It can
    // exceed the size of skipped, which the import stops filling at ten entries.
    int skippedCount = 0;
    int replacedLines = 0;
    friend bool operator==(const Imported&, const Imported&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Imported; a failed comparison then shows the lists as text.
void PrintTo(const Imported& i, std::ostream* out)
{
    *out << "questions: " << i.questions.join(u' ').toStdString()
         << " skipped: " << i.skipped.join(u' ').toStdString() << " (" << i.skippedCount
         << ") replaced: " << i.replacedLines;
}

const char* ReasonName(SkipReason reason)
{
    switch (reason) {
    case SkipReason::NoQuestion:
        return "no-question";
    case SkipReason::NoAnswer:
        return "no-answer";
    case SkipReason::BadScore:
        return "bad-score";
    case SkipReason::ExtraFields:
        return "extra-fields";
    case SkipReason::TooLong:
        return "too-long";
    case SkipReason::UnclosedQuote:
        return "unclosed-quote";
    }
    return "?";
}

// Turns an import into text that a table of cases can state in one line. The stored Windows-1251
// bytes are decoded on the way, so expectations are written as ordinary Unicode strings. The "="
// between the parts is not escaped: the question "=" with the answer "'" and the score 3 shows as
// "=='=3".
Imported Shown(const TableImport& import)
{
    Imported shown;
    for (const TTest& q : import.questions) {
        // Every imported question must come in enabled. The check is not fatal, so the rest of the
        // import is still converted and compared.
        EXPECT_TRUE(q.Ena);
        shown.questions.push_back(
            FromCp1251(q.Que) + u'=' + FromCp1251(q.Ans) + u'=' + QString::number(q.Sco));
    }
    for (const SkippedLine& s : import.skipped)
        shown.skipped.push_back(QString::number(s.line) + u':' + ReasonName(s.reason));
    shown.skippedCount = import.skippedCount;
    shown.replacedLines = import.replacedLines;
    return shown;
}

// Writes the mark and then each UTF-16 code unit in the chosen byte order. A character outside the
// basic plane goes out as its two surrogates in their usual order, only the bytes within each unit
// changing places. Cases without a mark cut off the first two bytes of the result.
QByteArray Utf16(const QString& text, bool littleEndian)
{
    // The length is given so that exactly the two bytes of the mark are taken.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (const QChar ch : text) {
        const char high = static_cast<char>(ch.unicode() >> 8);
        const char low = static_cast<char>(ch.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

QByteArray Cp1251(const char* utf8)
{
    return QByteArray::fromStdString(Utf8ToCp1251(utf8));
}

// One row with a score and one without. The Cyrillic letters give the encodings something to
// differ in, while the commas, the digit and the line ends are the ASCII characters that put NUL
// bytes into its UTF-16 form.
const char* const Capitals = "Франция,Париж,2\r\nИталия,Рим\r\n";

struct EncodingCase
{
    const char* name;
    QByteArray bytes;
    TableEncoding encoding;
    QStringList questions;
    int replacedLines = 0;
};

// Without this a failing case would be printed as the raw bytes of the structure.
void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class TableEncodings : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(TableEncodings, AreToldApartAndRead)
{
    const EncodingCase& c = GetParam();
    // The suffix "csv" does not settle the separator: only "tsv" does, and here GuessSeparator
    // finds the comma in the decoded first line. A wrong decode would therefore usually spoil the
    // fields as well as the encoding.
    const TableImport import = ReadQuestionTable(c.bytes, QStringLiteral("csv"));
    EXPECT_EQ(import.encoding, c.encoding);
    // The empty list and the 0 demand that no line is skipped in any encoding.
    EXPECT_EQ(Shown(import), (Imported { c.questions, {}, 0, c.replacedLines }));
}

// Has to stand above EncodingCases: objects at namespace scope are initialised from top to bottom
// within a file, and that array copies this list. The second row has no score field and so reads
// as 0.
const QStringList CapitalsRead { "Франция=Париж=2", "Италия=Рим=0" };

const EncodingCase EncodingCases[] = {
    { "Utf8", QByteArray(Capitals), TableEncoding::Utf8, CapitalsRead },
    { "Utf8WithMark", QByteArray("\xEF\xBB\xBF") + Capitals, TableEncoding::Utf8WithMark,
        CapitalsRead },
    { "Utf16LittleEndian", Utf16(QString::fromUtf8(Capitals), true),
        TableEncoding::Utf16LittleEndian, CapitalsRead },
    { "Utf16BigEndian", Utf16(QString::fromUtf8(Capitals), false), TableEncoding::Utf16BigEndian,
        CapitalsRead },
    { "Windows1251", Cp1251(Capitals), TableEncoding::Windows1251, CapitalsRead },
    // Bytes that are no UTF-8 after a UTF-8 mark: the mark wins, the bad bytes become "?".
    { "BadBytesAfterAUtf8Mark", QByteArray("\xEF\xBB\xBF") + "a\xFF,b\n",
        TableEncoding::Utf8WithMark, { "a?=b=0" }, 1 },
    // Greek and an emoji have no Windows-1251 byte: one "?" each, and the line is counted.
    { "CharactersWithoutAByte", QByteArray("αβ,😀x\nДа,Нет\n"), TableEncoding::Utf8,
        { "?"
          "?=?x=0",
            "Да=Нет=0" },
        1 },
    { "Utf16SurrogatePairIsOneCharacter", Utf16(QString::fromUtf8("😀,x\n"), true),
        TableEncoding::Utf16LittleEndian, { "?=x=0" }, 1 },
    // Without a mark, the NUL bytes in every second place tell UTF-16 and its byte order.
    { "Utf16LittleEndianWithoutMark", Utf16(QString::fromUtf8(Capitals), true).sliced(2),
        TableEncoding::Utf16LittleEndian, CapitalsRead },
    { "Utf16BigEndianWithoutMark", Utf16(QString::fromUtf8(Capitals), false).sliced(2),
        TableEncoding::Utf16BigEndian, CapitalsRead },
    // One faulty byte among valid UTF-8 keeps the file UTF-8: only that byte becomes "?".
    { "OneBadByteInUtf8", QByteArray("Франция,Париж\xFF,2\r\nИталия,Рим\r\n"), TableEncoding::Utf8,
        { "Франция=Париж?=2", "Италия=Рим=0" }, 1 },
    { "Windows1251WithAByteThatLooksLikeUtf8", Cp1251("ВЁЛ,ёж\r\nИталия,Рим\r\n"),
        TableEncoding::Windows1251, { "ВЁЛ=ёж=0", "Италия=Рим=0" } },
};

// The names become parts of test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TableEncodings, ::testing::ValuesIn(EncodingCases),
    [](const auto& info) { return std::string(info.param.name); });

struct ImportCase
{
    const char* name;
    const char* text; // UTF-8
    const char* suffix;
    // Compared whole, so a case that names only questions also demands no skips and no replaced
    // characters.
    Imported expected;
};

void PrintTo(const ImportCase& c, std::ostream* out)
{
    *out << c.name;
}

class TableImportCases : public ::testing::TestWithParam<ImportCase>
{
};

TEST_P(TableImportCases, AddWhatTheLinesHoldAndSayWhatWasSkipped)
{
    const ImportCase& c = GetParam();
    EXPECT_EQ(
        Shown(ReadQuestionTable(QByteArray(c.text), QString::fromUtf8(c.suffix))), c.expected);
}

const ImportCase ImportCases[] = {
    { "Tsv", "a\tb\t3\nc\td\n", "tsv", { { "a=b=3", "c=d=0" } } },
    { "TsvBySuffixEvenWithCommas", "a,1\tb,2\n", "tsv", { { "a,1=b,2=0" } } },
    { "TabInTheFirstLineOfATxt", "a\tb\n", "txt", { { "a=b=0" } } },
    { "Csv", "a,b,-4\n", "csv", { { "a=b=-4" } } },
    { "SemicolonCsv", "Франция;\"Париж, столица\";1\n", "csv", { { "Франция=Париж, столица=1" } } },
    { "SpreadsheetCsv",
        "\"Столица Франции?\",\"Париж\",2\r\n\"Он сказал \"\"да\"\"\",\"строка\r\nвторая\"\r\n",
        "csv", { { "Столица Франции?=Париж=2", "Он сказал \"да\"=строка\r\nвторая=0" } } },
    { "EveryFieldTrimmedQuotedOrNot", "  a  , b ,\" 3\"\n\" c \",\"\td\r\n\"\n\"   \",x\ny,\" \"\n",
        "csv", { { "a=b=3", "c=d=0" }, { "4:no-question", "5:no-answer" }, 2 } },
    { "LineBreaksBecomeCrLf", "\"a\nb\rc\r\nd\",\"e\n\nf\"\n", "csv",
        { { "a\r\nb\r\nc\r\nd=e\r\n\r\nf=0" } } },
    { "GuardsOfTheCsvExportTakenAway", "Вопрос,Ответ,Счет\n'+7,'@home,1\n''-x,'y,2\n'=,',3\n",
        "csv", { { "+7=@home=1", "'-x='y=2", "=='=3" } } },
    { "ApostrophesKeptWithoutTheHeader", "'+7,'@home\n", "csv", { { "'+7='@home=0" } } },
    { "ApostrophesKeptInATabSeparatedFile", "Вопрос\tОтвет\tСчет\n'+7\t'@home\n", "tsv",
        { { "'+7='@home=0" } } },
    { "EmptyAndBlankLinesPassOver", "\n  \n,,\na,b\n\n", "csv", { { "a=b=0" } } },
    { "HeaderSkipped", "Вопрос\tОтвет\tСчет\na\tb\t1\n", "tsv", { { "a=b=1" } } },
    { "TwoColumnHeaderSkipped", "Вопрос,Ответ\na,b\n", "csv", { { "a=b=0" } } },
    { "HeaderOnlyFirst", "a,b\nВопрос,Ответ\n", "csv", { { "a=b=0", "Вопрос=Ответ=0" } } },
    { "HeaderAfterBlankLinesIsStillFirst", "\n\nВопрос,Ответ\na,b\n", "csv", { { "a=b=0" } } },
    { "SkippedWithReasons", "a\n,b\nc,\nd,e,x\nf,g,1,h\ni,j,,,\nk,l,99999999999\nm,n, +7 \n", "csv",
        { { "i=j=0", "m=n=7" },
            { "1:no-answer", "2:no-question", "3:no-answer", "4:bad-score", "5:extra-fields",
                "7:bad-score" },
            6 } },
    { "LineNumbersCountLinesInsideQuotes", "\"a\nb\nc\",d\nx\n", "csv",
        { { "a\r\nb\r\nc=d=0" }, { "4:no-answer" }, 1 } },
    { "UnclosedQuote", "a,b\n\"c,d\ne,f\n", "csv", { { "a=b=0" }, { "2:unclosed-quote" }, 1 } },
    { "ScoreLimits", "a,b,2147483647\nc,d,-2147483648\ne,f,2147483648\n", "csv",
        { { "a=b=2147483647", "c=d=-2147483648" }, { "3:bad-score" }, 1 } },
};

INSTANTIATE_TEST_SUITE_P(Cases, TableImportCases, ::testing::ValuesIn(ImportCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionTable, AnOverLongLineIsSkippedAndTheNextOneRead)
{
    // The limit counts the whole record, separator included, and is itself allowed. With 1048576
    // as the limit, the first line takes 1048578 characters and is dropped; the last takes 2 +
    // 1048574, exactly the limit, and is read.
    const QByteArray text = "a," + QByteArray(MaxTableLineLength, 'x') + "\nb,c\nd,"
        + QByteArray(MaxTableLineLength - 2, 'y') + "\n";
    const TableImport import = ReadQuestionTable(text, QStringLiteral("csv"));
    ASSERT_EQ(Shown(import).skipped, QStringList { "1:too-long" });
    // Fatal, because the lines below index into the vector.
    ASSERT_EQ(import.questions.size(), 2u);
    EXPECT_EQ(import.questions[0].Que, "b");
    EXPECT_EQ(import.questions[1].Ans, std::string(MaxTableLineLength - 2, 'y'));
}

TEST(QuestionTable, AHundredThousandLinesAreAllRead)
{
    // Well past the 4096 records between two progress reports, so the reader reports 25 times
    // here; no progress watches this thread, so those calls change nothing.
    constexpr int Lines = 100000;
    QByteArray text;
    for (int i = 1; i <= Lines; ++i) {
        // One line near the end has no answer.
        text += i == Lines - 1 ? QByteArray("пропуск\n")
                               : "Вопрос номер " + QByteArray::number(i) + "\tответ "
                + QByteArray::number(i) + "\t" + QByteArray::number(i % 7) + "\n";
    }
    const TableImport import = ReadQuestionTable(text, QStringLiteral("tsv"));
    ASSERT_EQ(import.questions.size(), static_cast<size_t>(Lines - 1));
    EXPECT_EQ(Shown(import).skipped, QStringList { QString::number(Lines - 1) + ":no-answer" });
    const TTest& last = import.questions.back();
    EXPECT_EQ(FromCp1251(last.Que), QStringLiteral("Вопрос номер %1").arg(Lines));
    // 100000 % 7 is 5, so a score lost on the way and read as 0 would show.
    EXPECT_EQ(last.Sco, Lines % 7);
}

TEST(QuestionTable, TheMessageCountsAndListsTheFirstTenSkips)
{
    QByteArray text = "a,b\n";
    for (int i = 0; i < 12; ++i)
        text += "нет ответа\n";
    // The euro sign has a byte in Windows-1251 and is not counted. Both Greek letters are lost,
    // but they share a line, so replacedLines goes up by one. With "a,b" that makes three
    // questions added.
    text += "€,x\nα,β\n";
    const TableImport import = ReadQuestionTable(text, QStringLiteral("csv"));
    QString expected = QStringLiteral("Добавлено вопросов: 3.\rПропущено строк: 12.");
    for (int line = 2; line <= 11; ++line)
        expected += QStringLiteral("\rСтрока %1: нет ответа.").arg(line);
    expected += QStringLiteral("\r… и ещё 2.\rСтрок со знаками, которых нет в кодировке "
                               "Windows-1251 (они заменены на «?»): 1.");
    EXPECT_EQ(ImportMessage(import), expected);
    EXPECT_EQ(ImportMessage(ReadQuestionTable("a,b\n")), QStringLiteral("Добавлено вопросов: 1."));
}

TEST(QuestionTable, ExportsUtf8TabSeparatedWithAHeader)
{
    // The tab inside the question is also the separator, so the field must come out quoted, while
    // "Париж" stays plain.
    const TTest a = Question("Столица\tФранции", "Париж", -2);
    // The CR LF inside the answer is kept as stored within quotes, though the records themselves
    // end in LF.
    const TTest b = Question("Он сказал \"да\"", "строка\r\nвторая", 5, false);
    EXPECT_EQ(QString::fromUtf8(WriteQuestionTable({ &a, &b })),
        QStringLiteral("Вопрос\tОтвет\tСчет\n\"Столица\tФранции\"\tПариж\t-2\n"
                       "\"Он сказал \"\"да\"\"\"\t\"строка\r\nвторая\"\t5\n"));
}

TEST(QuestionTable, ExportsCsvWithCommasAMarkAndFormulasGuarded)
{
    // Question and answer both start like formulas and get an apostrophe. The score -2 does not:
    // it is written as a number without passing through the guard.
    const TTest a = Question("=1+2", "-минус", -2);
    // The guard is put on before the field is quoted, so the apostrophe lands inside the quotes
    // that the comma calls for. The answer already looks guarded and gets a second apostrophe;
    // otherwise the import would strip the user's own.
    const TTest b = Question("@home, sweet", "'=уже", 5);
    // An apostrophe before an ordinary letter is left alone, as the import leaves it alone too.
    const TTest c = Question("+7", "'просто", 0);
    EXPECT_EQ(WriteQuestionTable({ &a, &b, &c }, QStringLiteral("CSV")),
        QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("Вопрос,Ответ,Счет\n'=1+2,'-минус,-2\n"
                             "\"'@home, sweet\",''=уже,5\n'+7,'просто,0\n")
                  .toUtf8());
    // Any suffix but "csv" gives tab-separated text without mark or guard, so the formula start
    // comes out as it stands.
    EXPECT_FALSE(WriteQuestionTable({ &a }, QStringLiteral("txt")).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(WriteQuestionTable({ &a }, QStringLiteral("txt")))
                    .endsWith(QStringLiteral("\n=1+2\t-минус\t-2\n")));
}

TEST(QuestionTable, WhatIsExportedComesBackTheSame)
{
    // Every byte, with line breaks only as the editor stores them, and no blank at either end.
    std::string everyByte;
    // Starts at 33 because codes up to 32 count as blanks, and a text that began with one would be
    // trimmed on import.
    for (int b = 33; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // The blanks and control characters sit in the middle, out of reach of the trimming. CR and LF
    // are left out because a lone one would come back as CR LF. The single NUL is far too rare in
    // 259 characters to make the file look like UTF-16 or binary.
    for (int b = 0; b < 33; ++b) {
        if (b != '\r' && b != '\n')
            everyByte += static_cast<char>(b);
    }
    // Adds the one form of line break that survives the import unchanged, and ends the text on a
    // letter so that nothing is trimmed.
    everyByte += "\r\nend";
    // Each entry strains one rule. The enciphered texts must come back byte for byte. "Вопрос"
    // with "Ответ" repeats the captions but follows the real header, so it has to be kept as a
    // question. In the CSV file "'=x" and "''y" gain an apostrophe and lose it again, while "'"
    // and "'a" are never touched. INT_MIN and INT_MAX are the ends of the score's range.
    std::vector<TTest> questions {
        Question("Франция", "Париж", 2),
        { EncipherText(Utf8ToCp1251("секретный вопрос"), "parole1"),
            EncipherText(Utf8ToCp1251(" ответ"), "parole22"), -3, false },
        { "blanks  inside", "tab\tinside\r\nand lines", INT_MIN, true },
        { everyByte, "\"quoted\", and; more", INT_MAX, true },
        Question("Вопрос", "Ответ"),
        Question("=1+2", "-3"),
        Question("@name", "+7 999"),
        Question("'=x", "''y"),
        Question("'", "'a"),
    };
    // Points into questions, so that vector must not grow from here on.
    std::vector<const TTest*> pointers;
    for (const TTest& q : questions)
        pointers.push_back(&q);
    // The three ways through the pair of functions: a tab set by the suffix, a tab found in the
    // header line, and commas with mark and guards.
    for (const char* suffix : { "tsv", "txt", "csv" }) {
        const TableImport back = ReadQuestionTable(WriteQuestionTable(pointers, suffix), suffix);
        EXPECT_EQ(Shown(back).skipped, QStringList {}) << suffix;
        EXPECT_EQ(back.replacedLines, 0) << suffix;
        // Must hold before the loop indexes both vectors; a failure ends the whole test, so later
        // suffixes are not tried.
        ASSERT_EQ(back.questions.size(), questions.size()) << suffix;
        // Ena is not compared: the table has no column for it and the import enables every
        // question, also the one that is disabled above.
        for (size_t i = 0; i < questions.size(); ++i) {
            EXPECT_EQ(back.questions[i].Que, questions[i].Que) << suffix << " " << i;
            EXPECT_EQ(back.questions[i].Ans, questions[i].Ans) << suffix << " " << i;
            EXPECT_EQ(back.questions[i].Sco, questions[i].Sco) << suffix << " " << i;
        }
    }
}

// Gives the message of the Error that the import throws, or an empty string when the bytes were
// accepted.
QString Refusal(const QByteArray& bytes)
{
    try {
        ReadQuestionTable(bytes, QStringLiteral("csv"));
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

TEST(QuestionTable, BytesThatAreNoTextAreRefused)
{
    // NUL bytes on both sides of the pairs: a binary file.
    QByteArray binary;
    // The block is five bytes long, an odd number, so its two NULs change sides from block to
    // block and end up 64 on each. That balance rules out both UTF-16 orders; the FF bytes rule
    // out valid UTF-8, and 128 NULs in 320 bytes are far above one in twenty. The explicit length
    // keeps the literal from ending at its first NUL.
    for (int i = 0; i < 64; ++i)
        binary += QByteArray("a\0\0b\xFF", 5);
    EXPECT_EQ(Refusal(binary),
        QStringLiteral("Файл не прочитан как таблица: в нём есть нулевые байты, как в двоичных "
                       "файлах, а не в тексте."));
    // Neither UTF-8 nor letters of Windows-1251.
    QByteArray symbols;
    // None of the five high bytes starts a UTF-8 sequence, so there are only faults, and none is a
    // letter in Windows-1251, where letters must make up at least half of the high bytes.
    for (int i = 0; i < 64; ++i)
        symbols += "\x86\x87\x89,\x95\x99\n";
    EXPECT_EQ(Refusal(symbols),
        QStringLiteral("Файл не прочитан как таблица: это не текст в кодировке UTF-8 и не текст "
                       "в кодировке Windows-1251."));
    // A byte-order mark over bytes that decode to hardly anything but replacements.
    QByteArray marked("\xEF\xBB\xBF");
    // The mark selects UTF-8, but the faults keep the decoder from returning early. Three of every
    // six characters become replacements, well over the tenth that MostlyNoText allows.
    for (int i = 0; i < 64; ++i)
        marked += "\xFF\xFE\x80,x\n";
    EXPECT_TRUE(Refusal(marked).contains(QStringLiteral("слишком много управляющих")))
        << Refusal(marked).toStdString();
    // Valid UTF-8 is taken, whatever it holds.
    EXPECT_EQ(Refusal("\x01\x02\x03\x04,\x05\x06\x07\x08\n"), QString());
}

TEST(QuestionTable, AHundredThousandLinesOfUtf16WithoutAMarkAreReadAsWritten)
{
    constexpr int Lines = 100000;
    QString text;
    for (int i = 1; i <= Lines; ++i)
        text += QStringLiteral("слово %1\tперевод %1\r\n").arg(i);
    // Without the mark the byte order must come from the NULs. Even the shortest line has 7 ASCII
    // characters among 19, so 7 of its 38 bytes are NUL, all at odd places, where one in twenty is
    // enough.
    const QByteArray bytes = Utf16(text, true).sliced(2);
    const TableImport import = ReadQuestionTable(bytes, QStringLiteral("txt"));
    EXPECT_EQ(import.encoding, TableEncoding::Utf16LittleEndian);
    EXPECT_EQ(import.skippedCount, 0);
    EXPECT_EQ(import.replacedLines, 0);
    ASSERT_EQ(import.questions.size(), static_cast<size_t>(Lines));
    EXPECT_EQ(FromCp1251(import.questions.back().Ans), QStringLiteral("перевод %1").arg(Lines));
}

TEST(QuestionTable, AnExportAsksBeforeItReplacesAFile)
{
    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("words.csv"));
    EXPECT_EQ(ReplaceFileQuestion(path), QString());
    test::WriteBytes(path, "old");
    EXPECT_EQ(ReplaceFileQuestion(path),
        QStringLiteral("Файл «%1» уже существует.\rЗаменить его?").arg(path));
    // The link's target is missing, so QFileInfo::exists, which follows links, says no; only the
    // isSymLink check makes the question appear.
    const QString link = folder.Path(QStringLiteral("dangling.tsv"));
    ASSERT_TRUE(QFile::link(folder.Path(QStringLiteral("nowhere")), link));
    EXPECT_FALSE(ReplaceFileQuestion(link).isEmpty());
}

TEST(QuestionTable, AFileThatCannotBeReadSaysWhy)
{
    test::TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Returns an empty string when nothing is thrown, which fails each expectation on an error
    // text below.
    const auto message = [](const QString& path) {
        try {
            ReadTableFile(path);
        } catch (const Error& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    const QString missing = folder.Path(QStringLiteral("missing.csv"));
    EXPECT_EQ(message(missing),
        QStringLiteral("Не удалось открыть файл «%1»: папка или файл не существует.").arg(missing))
        << message(missing).toStdString();
    // A folder gets the wording for a failed read, not the one for a failed open that a missing
    // file gets.
    EXPECT_TRUE(message(folder.Path()).startsWith(QStringLiteral("Не удалось прочитать файл")));
    // A sparse file beyond the limit costs no disk.
    const QString huge = folder.Path(QStringLiteral("huge.csv"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte above the limit is enough: the size is checked right after the open, before a block
    // is read.
    ASSERT_TRUE(file.resize(MaxTableFileSize + 1));
    file.close();
    EXPECT_TRUE(message(huge).contains(QStringLiteral("слишком велик")));
    const QString fine = folder.Path(QStringLiteral("fine.csv"));
    test::WriteBytes(fine, "a,b\n");
    // The good file shows that the refusals above come from the files themselves, and that the
    // bytes are handed back unchanged.
    EXPECT_EQ(ReadTableFile(fine), QByteArray("a,b\n"));
}

} // namespace
} // namespace memoral
