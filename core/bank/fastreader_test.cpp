// Tests of the fast path for the program's own question files: what it reads is what the
// libxml2 reader reads, and whatever it declines reads (or fails) exactly as before.

#include "core/bank/fastreader.h"

#include "core/bank/questionfile.h"
#include "core/bank/questionfile_p.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/files.h"
#include "tests/support/spellings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

namespace memoral {
namespace {

using questionfile::FastRead;

// Builds a catalogue section with EnabledCount worked out from its questions, since the expected
// values must hold the count a read arrives at, whatever the file's Enabled attribute says.
TTheme Section(std::string name, int32_t root, std::vector<TTest> tests = {})
{
    // The count starts at 0 and is raised below. Both arguments are moved from here, so nothing
    // after this line may use them.
    TTheme theme { std::move(name), std::move(tests), 0, root };
    // Walks theme.Tests because tests was emptied into it by the move; looping over the parameter
    // would leave the count at 0.
    for (const TTest& test : theme.Tests) {
        theme.EnabledCount += test.Ena ? 1 : 0;
    }
    return theme;
}

// What a read gave: the catalogue, or the error's message.
struct Outcome
{
    // Empty when the read failed, because both readers' wrappers replace the whole outcome in
    // their catch blocks.
    Sections sections;
    // Empty means the read succeeded; an Error with an empty message would be indistinguishable
    // from success here.
    std::string error;

    // Compares both members, so two failed reads are equal only when their messages match to the
    // letter, which is what "as before" means for a broken file.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// GoogleTest finds this by argument-dependent lookup and calls it when a comparison fails. It
// gives just the number of sections, as a large catalogue would swamp the log.
void PrintTo(const Outcome& outcome, std::ostream* os)
{
    // The error decides first: a failed read has no sections, and "0 sections" would hide why the
    // comparison failed.
    if (!outcome.error.empty()) {
        *os << "error: " << outcome.error;
        return;
    }
    *os << outcome.sections.size() << " sections";
}

// Shared base of the plain and the parameterised suites. It sets three ways of reading the same
// bytes side by side: libxml2 alone (Before), the public entry point (Now) and the fast path on a
// file (FastOnFile). Tests then compare their results instead of spelling out messages.
class FastReader : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to write
    // into a folder that was not created.
    void SetUp() override { ASSERT_TRUE(folder_.IsValid()); }

    // One fixed path serves every read in a test. Before hands it to Parse although it writes no
    // file, so a message that names the path comes out the same from Before and Now.
    QString Path() const { return folder_.Path(QStringLiteral("questions.qls")); }

    // The libxml2 reader alone, as every file was read before the fast path.
    Outcome Before(const std::string& bytes) const
    {
        Outcome outcome;
        try {
            // The explicit size matters: cases such as RawNul contain zero bytes, and a length
            // taken from a C string would cut them short.
            questionfile::Parse(
                QByteArray(bytes.data(), qsizetype(bytes.size())), Path(), outcome.sections);
        } catch (const Error& e) {
            // Assigning the whole outcome drops any sections stored before the throw, so a partly
            // filled buffer cannot make two equal errors compare unequal. Exceptions that are not
            // an Error pass through and fail the test.
            outcome = { {}, e.what() };
        }
        return outcome;
    }

    // LoadBankFile on a file of these bytes.
    Outcome Now(const std::string& bytes) const
    {
        // Overwrites whatever the last read left at this path. Before never touches the disk, so
        // the two calls in a comparison may run in either order.
        test::WriteBytes(Path(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        Outcome outcome;
        try {
            // This is the route the program takes: the fast path first, then the libxml2 reader
            // over the whole file if it declined.
            LoadBankFile(Path(), outcome.sections);
        } catch (const Error& e) {
            outcome = { {}, e.what() };
        }
        return outcome;
    }

    // The fast path on the file, from its start.
    bool FastOnFile(const std::string& bytes, Sections& out) const
    {
        // Writes the file anew on each call, so a test may call this and Now in any order with
        // different bytes.
        test::WriteBytes(Path(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        QFile file(Path());
        // Opened without the Text flag, as line end translation would change the bytes the two
        // readers are compared on. The && keeps FastRead from being called on a file that did not
        // open.
        return file.open(QIODevice::ReadOnly) && questionfile::FastRead(file, out);
    }

    // The fast path reads bytes, from memory and from a file, as expected and as the
    // libxml2 reader reads them; LoadBankFile gives the same.
    void ExpectReadOnTheFastPath(const std::string& bytes, const Sections& expected) const
    {
        Sections fast;
        // A fatal assertion in a helper leaves only the helper, not the calling test. That is
        // enough here, since the tests that call it do nothing afterwards.
        ASSERT_TRUE(FastRead(bytes, fast));
        EXPECT_EQ(fast, expected);
        const Outcome before = Before(bytes);
        // Checked apart from the catalogue so that a file libxml2 refuses shows its message, not
        // just a difference in sections.
        EXPECT_EQ(before.error, "");
        EXPECT_EQ(fast, before.sections);
        Sections fromFile;
        ASSERT_TRUE(FastOnFile(bytes, fromFile));
        EXPECT_EQ(fromFile, fast);
        // Comparing whole outcomes also proves that LoadBankFile reported no error, as
        // before.error was expected to be empty above.
        EXPECT_EQ(Now(bytes), before);
    }

    // Static, as it needs no folder. It is a protected member, so the case tables outside the
    // fixture call Serialise directly.
    static std::string Written(const Sections& sections)
    {
        return questionfile::Serialise(sections);
    }

    // GoogleTest builds a new fixture object for each test and each parameter, so each gets its
    // own folder object and no file passes from one test to the next.
    test::TempFolder folder_;
};

// Returns the 256 byte values in ascending order, zero first. XML 1.0 has no way to write most
// control characters, even as references, so texts made of this check that the writer's
// replacements for them turn back into the same bytes.
std::string EveryByte()
{
    std::string bytes;
    // The counter is an int because a char type could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// Catalogues as the writer writes them; the fast path reads each, as libxml2 does.
struct OwnCase
{
    // Becomes part of the GoogleTest test name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    Sections sections;
};

// Each catalogue must survive writing and reading unchanged, because the tests use it both as
// input and as the expected result. That is why no Root here is negative (it would come back as 0)
// and why no catalogue is without sections (that shape is declined).
std::vector<OwnCase> OwnCases()
{
    const std::string all = EveryByte();
    // The same bytes in descending order give each byte other neighbours, and put the zero byte at
    // the end of a text instead of the start.
    std::string reversed(all.rbegin(), all.rend());
    std::string escapes;
    // Puts each special character once after a plain letter and once after itself: "&" gives
    // "x&&", "<" gives "x<<", and so on for 11 characters and 33 bytes. This covers going from
    // plain text into an escape, from escape to escape, and back.
    for (const char c : std::string("&<>\"'\r\n\t\x98\x01\x1F")) {
        escapes += std::string("x") + c + c;
    }
    return {
        { "OneEmptyRootSection", { Section(RootSectionName, 0) } },
        { "EveryByteInEveryText",
            { Section(all, 0, { { all, reversed, 1, true }, { reversed, all, -1, false } }),
                Section(reversed, 0, { { all, all, 0, true } }) } },
        { "EscapesNextToEachOther", { Section(escapes, 0, { { escapes, escapes, 7, true } }) } },
        { "EmptyTexts", { Section("", 0, { { "", "", 0, false }, { "", "a", 0, true } }) } },
        { "LineBreaks",
            { Section("r", 0,
                { { "one\r\ntwo\nthree\rfour", "\r\n", 0, true },
                    { "\r\r\n\n", "", 0, true } }) } },
        { "Cyrillic",
            { Section(Utf8ToCp1251("Все"), 0,
                  { { Utf8ToCp1251("Столица «Франции» — ёлка №1?"), Utf8ToCp1251("Париж"), 3,
                      true } }),
                Section(Utf8ToCp1251("География"), 0), Section(Utf8ToCp1251("Европа"), 1) } },
        { "ExtremeNumbers",
            { Section("a", 0, { { "min", "", INT32_MIN, false }, { "max", "", INT32_MAX, true } }),
                Section("b", 2147483647), Section("c", 10) } },
        { "EmptySectionsBetweenFullOnes",
            { Section("a", 0, { { "q", "a", 0, true } }), Section("b", 0), Section("c", 1),
                Section("d", 2, { { "q", "a", 0, false } }) } },
    };
}

class OwnFiles : public FastReader, public testing::WithParamInterface<OwnCase>
{
};

TEST_P(OwnFiles, ReadAsTheLibxml2ReaderReadsThem)
{
    // The catalogue is compared with itself after a round trip, so a mistake shared by both
    // readers would show here too.
    ExpectReadOnTheFastPath(Written(GetParam().sections), GetParam().sections);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, OwnFiles, testing::ValuesIn(OwnCases()),
    [](const testing::TestParamInfo<OwnCase>& info) { return std::string(info.param.name); });

// Stands apart from the table of catalogues because this one does not come back as written: a Root
// of -5 reads as 0, so the round trip check would fail on it.
TEST_F(FastReader, NegativeRootReadsAsZeroAsBefore)
{
    const std::string bytes = Written({ Section("a", 0), Section("b", -5) });
    Sections fast;
    ASSERT_TRUE(FastRead(bytes, fast));
    // Must be fatal, as the next line indexes the second section.
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(fast[1].Root, 0);
    EXPECT_EQ(fast, Before(bytes).sections);
}

// The same catalogue in other writers' spellings: each reads on the fast path, gives the
// libxml2 reader's catalogue, and that is the catalogue expected.
struct SpellingCase
{
    const char* name;
    // Held as std::string, not a C string, so that a length is kept with the bytes.
    std::string bytes;
    // Written out by hand in the table, so a spelling that both readers understood in the same
    // wrong way would still be caught.
    Sections expected;
};

// Ends with its line feed, so cutting Declaration.size() bytes from a document leaves text that
// starts exactly at the root's start tag. The tables rely on this to put something else in front
// of the root.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
// Many cases search for pieces of this exact text, down to the blanks and quotes, so a change here
// means changing those search strings as well.
const std::string Question = "<q Que=\"q\" Ans=\"a\" Sco=\"1\" Ena=\"True\"/>";

// Adds one line feed after the root, which NoFinalLineFeed and CrLfAtTheEnd take off again as the
// last byte.
std::string Doc(const std::string& sections)
{
    return Declaration + "<Interrogation>" + sections + "</Interrogation>\n";
}

// The size is a parameter of its own so that a case can claim a number of questions it does not
// have. Enabled stays "1" regardless: BooleanSpellings has three checked questions under it and
// expects a count of 3, so the count comes from the questions.
std::string OneSection(const std::string& questions, int size = 1)
{
    return Doc("<t Name=\"s\" Size=\"" + std::to_string(size) + "\" Enabled=\"1\" Root=\"0\">"
        + questions + "</t>");
}

// The catalogue of OneSection(Question), with another question.
Sections OneQuestion(
    std::string que = "q", std::string ans = "a", int32_t score = 1, bool checked = true)
{
    // Name "s" and Root 0 repeat what OneSection writes; the two must change together.
    return { Section("s", 0, { { std::move(que), std::move(ans), score, checked } }) };
}

// OneSection(Question) with from replaced by to.
std::string Replaced(const std::string& from, const std::string& to)
{
    std::string s = OneSection(Question);
    // Replaces the first occurrence only. If the text is not found, find returns npos and replace
    // throws std::out_of_range, so a case whose search string no longer matches fails loudly and
    // does not test the unchanged document.
    s.replace(s.find(from), from.size(), to);
    return s;
}

// Among the references, U+E001 and U+E01F read as bytes 01 and 1F, the form control bytes take in
// this format. A character with no Windows-1251 byte reads as one "?", even one beyond 16 bits
// such as &#128512;. "&amp;#38;" gives the text "&#38;", as the result of an entity is not read
// again. Hexadecimal references may have up to ten digits (eleven are declined, see the foreign
// cases), while decimal ones may have 300 leading zeros.
std::vector<SpellingCase> SpellingCases()
{
    const std::string cyrillicQue = Utf8ToCp1251("Вопрос ё №");
    // Has a full and an empty section, so that the changed line ends and indentation fall around
    // both kinds.
    const Sections two { Section("s", 0, { { "q", "a", 1, true } }), Section("e", 0) };
    const std::string twoOwn = questionfile::Serialise(two);
    const std::string good = OneSection(Question);
    // The document from the root's start tag on, for cases that bring their own declaration or put
    // blanks after it.
    const std::string body = good.substr(Declaration.size());
    // Cyrillic letters and byte 98 go in with the capitalised encoding name, so the case shows
    // that the bytes are still taken as Windows-1251 and not merely that the declaration is
    // accepted.
    std::string capitals = Replaced("Que=\"q\"", "Que=\"" + cyrillicQue + "\x98\"");
    // 12 is the length of "windows-1251"; the new name is as long, so nothing else moves.
    capitals.replace(capitals.find("windows-1251"), 12, "WINDOWS-1251");
    // Raw line ends in a value follow XML's two steps: CR LF or a lone CR becomes one line feed,
    // then each tab or line feed becomes a space. So "\r\n" gives one space, but "\r\r\n" and
    // "\n\r" give two, as in "e  f  g". Written as references the same characters stay as they
    // are. Integers may carry a sign and leading zeros: "+01" is 1, "-0" is 0 and "-0002147483648"
    // is INT32_MIN. A boolean may also be such an integer, where anything but zero is true.
    return {
        // Line ends, indentation and white space between and inside tags.
        { "CrLfAfterDeclaration", Replaced("?>\n", "?>\r\n"), OneQuestion() },
        { "CrLfLines", test::Relined(twoOwn, "\r\n", ""), two },
        { "IndentedWithSpaces", test::Relined(twoOwn, "\n", "  "), two },
        { "IndentedWithTabsAndCrLf", test::Relined(twoOwn, "\r\n", "\t"), two },
        { "WhitespaceBetweenQuestions", OneSection("\n  " + Question + "\n", 1), OneQuestion() },
        { "BlanksAfterDeclarationAndAtTheEnd", Declaration + "\r\n \t\n" + body + " \t\r\n\r\n",
            OneQuestion() },
        { "NoFinalLineFeed", good.substr(0, good.size() - 1), OneQuestion() },
        { "CrLfAtTheEnd", good.substr(0, good.size() - 1) + "\r\n", OneQuestion() },
        { "BlanksInsideTags",
            Declaration
                + "<Interrogation\r\n><t\tName =\"s\"\r\nSize= \"1\"  Enabled\n=\n\"1\" "
                  "Root=\"0\"\n>"
                  "<q\nQue=\"q\" Ans=\"a\"\tSco=\"1\" Ena=\"True\"\r\n/></t\n></Interrogation\t>",
            OneQuestion() },
        { "SpaceBeforeEmptyTagEnd", Replaced("\"True\"/>", "\"True\" />"), OneQuestion() },
        // Quotes and attribute order.
        { "SingleQuotes",
            Declaration
                + "<Interrogation><t Name='s' Size='1' Enabled='1' Root='0'><q Que='q' Ans='a' "
                  "Sco='1' Ena='True'/></t></Interrogation>",
            OneQuestion() },
        { "QuotesOfTheOtherKindRaw",
            Replaced("Que=\"q\" Ans=\"a\"", "Que='say \"hi\"' Ans=\"it's\""),
            OneQuestion("say \"hi\"", "it's") },
        { "QuestionAttributesInOtherOrder",
            Replaced("Que=\"q\" Ans=\"a\" Sco=\"1\" Ena=\"True\"",
                "Ena=\"True\" Ans=\"a\" Sco=\"1\" Que=\"q\""),
            OneQuestion() },
        { "SectionAttributesInOtherOrder",
            Replaced("Name=\"s\" Size=\"1\" Enabled=\"1\" Root=\"0\"",
                "Root=\"0\" Enabled=\"1\" Name=\"s\" Size=\"1\""),
            OneQuestion() },
        // Empty elements.
        { "QuestionWithEndTag", Replaced("\"True\"/>", "\"True\"></q>"), OneQuestion() },
        { "QuestionWithEndTagAndBlanks", Replaced("\"True\"/>", "\"True\">\r\n  </q\n>"),
            OneQuestion() },
        { "EmptySectionWithEndTag", Doc("<t Name=\"s\" Size=\"0\" Enabled=\"0\" Root=\"0\">\n</t>"),
            { Section("s", 0) } },
        // The declaration.
        { "DeclarationInSingleQuotes", "<?xml version='1.0' encoding='windows-1251'?>\n" + body,
            OneQuestion() },
        { "DeclarationStandaloneYes",
            Replaced("\"windows-1251\"?>", "\"windows-1251\" standalone=\"yes\"?>"),
            OneQuestion() },
        { "DeclarationStandaloneNo",
            Replaced("\"windows-1251\"?>", "\"windows-1251\"\tstandalone='no' ?>"), OneQuestion() },
        { "DeclarationSpacing",
            Replaced("<?xml version=\"1.0\" encoding=\"windows-1251\"?>",
                "<?xml\r\n  version = \"1.0\"\tencoding\n=\n\"windows-1251\"   ?>"),
            OneQuestion() },
        { "EncodingInCapitals", capitals, OneQuestion(cyrillicQue + "\x98") },
        // References and entities.
        { "HexReferences", Replaced("Que=\"q\"", "Que=\"&#x41;&#xa;&#x0D;&#x09;\""),
            OneQuestion("A\n\r\t") },
        { "HexReferencesToOtherCharacters",
            Replaced("Que=\"q\"", "Que=\"&#xe001;&#xE01F;&#x98;&#x410;&#x451;&#x2116;\""),
            OneQuestion(std::string("\x01\x1F\x98", 3) + Utf8ToCp1251("Аё№")) },
        { "HexReferencesOfTenDigits", Replaced("Que=\"q\"", "Que=\"&#x000000004A;&#x000000000a;\""),
            OneQuestion("J\n") },
        { "DecimalReferencesWithLeadingZeros",
            Replaced("Que=\"q\"", "Que=\"&#0010;&#00065;&#09;&#" + std::string(300, '0') + "66;\""),
            OneQuestion("\nA\tB") },
        { "ReferencesToCharactersWithoutAByte",
            Replaced("Que=\"q\"", "Que=\"&#x4E2D;&#128512;&#x80;&#xFFFD;&#x10FFFF;\""),
            OneQuestion("?????") },
        { "AllFiveEntities", Replaced("Que=\"q\"", "Que=\"&amp;&lt;&gt;&quot;&apos;\""),
            OneQuestion("&<>\"'") },
        { "AmpersandAsReference", Replaced("Que=\"q\"", "Que=\"&#38;&#x26;&amp;#38;\""),
            OneQuestion("&&&#38;") },
        { "ReferenceToAPlainCharacter", Replaced("Que=\"q\"", "Que=\"&#65;&#32;&#x3C;\""),
            OneQuestion("A <") },
        // Raw bytes XML takes as they are, or as white space.
        { "RawGreaterThan", Replaced("Que=\"q\"", "Que=\"a > b\""), OneQuestion("a > b") },
        { "Raw98AndDelete", Replaced("Que=\"q\"", "Que=\"a\x98\x7Fz\""),
            OneQuestion("a\x98\x7Fz") },
        { "RawTabLineFeedAndCarriageReturnAreSpaces",
            Replaced("Que=\"q\"", "Que=\"a\tb\nc\rd\r\ne\r\r\nf\n\rg\""),
            OneQuestion("a b c d e  f  g") },
        { "RawCarriageReturnLineFeedAtTheValuesEnd", Replaced("Que=\"q\"", "Que=\"a\r\n\""),
            OneQuestion("a ") },
        // Numbers and booleans as the reader converts them.
        { "IntegersWithSignsAndLeadingZeros",
            Doc("<t Name=\"s\" Size=\"+01\" Enabled=\"-007\" Root=\"-0\"><q Que=\"q\" Ans=\"a\" "
                "Sco=\"-0002147483648\" Ena=\"True\"/></t><t Name=\"c\" Size=\"00\" "
                "Enabled=\"0\" Root=\"+00000000000000000001\"/>"),
            { Section("s", 0, { { "q", "a", INT32_MIN, true } }), Section("c", 1) } },
        { "BooleanSpellings",
            OneSection("<q Que=\"a\" Ans=\"\" Sco=\"0\" Ena=\"true\"/>"
                       "<q Que=\"b\" Ans=\"\" Sco=\"0\" Ena=\"FALSE\"/>"
                       "<q Que=\"c\" Ans=\"\" Sco=\"0\" Ena=\"-5\"/>"
                       "<q Que=\"d\" Ans=\"\" Sco=\"0\" Ena=\"+000\"/>"
                       "<q Que=\"e\" Ans=\"\" Sco=\"0\" Ena=\"00000000000000000000001\"/>",
                5),
            { Section("s", 0,
                { { "a", "", 0, true }, { "b", "", 0, false }, { "c", "", 0, true },
                    { "d", "", 0, false }, { "e", "", 0, true } }) } },
    };
}

class Spellings : public FastReader, public testing::WithParamInterface<SpellingCase>
{
};

TEST_P(Spellings, ReadOnTheFastPathAsTheLibxml2ReaderReadsThem)
{
    ExpectReadOnTheFastPath(GetParam().bytes, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, Spellings, testing::ValuesIn(SpellingCases()),
    [](const testing::TestParamInfo<SpellingCase>& info) { return std::string(info.param.name); });

// Every choice of a spelling drawn at random, on every catalogue of the writer's table.
TEST_P(OwnFiles, ReadInRandomSpellingsAsWritten)
{
    // Fixed seeds keep the runs repeatable. With eight catalogues this makes 320 documents.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Adds the seed to a failure's message, so that the same document can be produced again
        // from the catalogue and that seed.
        SCOPED_TRACE(seed);
        const std::string bytes = test::SpelledAtRandom(GetParam().sections, seed);
        Sections fast;
        ASSERT_TRUE(FastRead(bytes, fast));
        EXPECT_EQ(fast, GetParam().sections);
        // The extra parentheses are needed: the preprocessor would otherwise take the comma inside
        // the braces as a separator between macro arguments.
        EXPECT_EQ(Before(bytes), (Outcome { fast, "" }));
    }
}

// Files of other shapes, and broken files: the fast path declines each, leaves the buffer
// alone, and the read gives what it gave before, catalogue or error.
struct ForeignCase
{
    // No expected result goes with a case: what the libxml2 reader makes of the bytes is the
    // expectation, whether that is a catalogue or an error.
    const char* name;
    std::string bytes;
};

// Cases are mostly one change made to a document the fast path does read, so that the decline can
// be put down to that change. Several sit just past a limit the spelling cases reach: "2147483648"
// is one above INT32_MAX, "-2147483649" one below INT32_MIN, and the hexadecimal references here
// have eleven digits where ten are read.
std::vector<ForeignCase> ForeignCases()
{
    const std::string good = OneSection(Question);
    auto replaced
        = [](const std::string& from, const std::string& to) { return Replaced(from, to); };
    const std::string body = good.substr(Declaration.size());
    // Strings with a zero byte are built with an explicit length, 9 for RawNul and 12 for Utf16,
    // because a plain literal would end at the first zero and the case would test something else.
    return {
        { "Empty", "" },
        { "ByteOrderMark", "\xEF\xBB\xBF" + good },
        { "Utf8Declared", replaced("windows-1251", "UTF-8") },
        { "OtherVersion", replaced("1.0", "1.1") },
        { "NoDeclaration", good.substr(Declaration.size()) },
        { "Comment", replaced("<Interrogation>", "<Interrogation><!-- c -->") },
        { "CommentAmongQuestions", OneSection("<!-- c -->" + Question) },
        { "Doctype", replaced("<Interrogation>", "<!DOCTYPE Interrogation><Interrogation>") },
        { "EntityDeclaration",
            replaced("<Interrogation>", "<!DOCTYPE I [<!ENTITY e \"x\">]><Interrogation>") },
        { "Cdata", OneSection("<![CDATA[x]]>" + Question) },
        { "Instruction", replaced("<Interrogation>", "<Interrogation><?pi x?>") },
        { "OtherRootName", replaced("<Interrogation>", "<Catalogue>") },
        { "OtherSectionName", replaced("<t ", "<s ") },
        { "OtherQuestionName", replaced("<q ", "<r ") },
        { "MissingAttribute", replaced(" Enabled=\"1\"", "") },
        { "ExtraAttribute", replaced(" Root=\"0\"", " Root=\"0\" Id=\"1\"") },
        { "SizeTooLarge", OneSection(Question, 2) },
        { "SizeTooSmall", OneSection(Question + Question, 1) },
        { "SizeNegative", OneSection(Question, -1) },
        { "SizeHuge", OneSection(Question, 2147483647) },
        { "EmptyTagWithQuestionsClaimed",
            Doc("<t Name=\"s\" Size=\"1\" Enabled=\"0\" Root=\"0\"/>") },
        { "IntegerTooLarge", replaced("Sco=\"1\"", "Sco=\"2147483648\"") },
        { "IntegerTooSmall", replaced("Sco=\"1\"", "Sco=\"-2147483649\"") },
        { "NotAnInteger", replaced("Sco=\"1\"", "Sco=\"x\"") },
        { "EmptyInteger", replaced("Sco=\"1\"", "Sco=\"\"") },
        { "EnabledNotAnInteger", replaced("Enabled=\"1\"", "Enabled=\"lots\"") },
        { "BooleanOtherWord", replaced("Ena=\"True\"", "Ena=\"Yes\"") },
        { "ReferenceToNul", replaced("Que=\"q\"", "Que=\"&#0;\"") },
        { "ReferenceWithoutSemicolon", replaced("Que=\"q\"", "Que=\"&#10\"") },
        { "UndeclaredEntity", replaced("Que=\"q\"", "Que=\"&nbsp;\"") },
        { "BareAmpersand", replaced("Que=\"q\"", "Que=\"a & b\"") },
        { "RawLessThan", replaced("Que=\"q\"", "Que=\"a < b\"") },
        { "RawControlByte", replaced("Que=\"q\"", "Que=\"a\x01z\"") },
        { "RawNul", replaced("Que=\"q\"", std::string("Que=\"a\0z\"", 9)) },
        { "RootWithoutSections", Doc("") },
        { "EmptyRoot", Declaration + "<Interrogation/>\n" },
        { "TrailingElement", good + "<x/>" },
        { "SecondRoot", good + "<Interrogation></Interrogation>\n" },
        { "UnclosedSection", replaced("</t>", "") },
        { "UnclosedRoot", replaced("</Interrogation>\n", "") },
        { "MismatchedEndTag", replaced("</t>", "</q>") },
        // The declaration: only version 1.0 and windows-1251, as XML spells them.
        { "BlankBeforeDeclaration", " " + good },
        { "DeclarationInCapitals", replaced("<?xml", "<?XML") },
        { "DeclarationWithoutEncoding", replaced(" encoding=\"windows-1251\"", "") },
        { "DeclarationWithoutBlankBeforeEncoding", replaced("\" encoding", "\"encoding") },
        { "DeclarationQuotesMismatched", replaced("\"1.0\"", "\"1.0'") },
        { "DeclarationStandaloneOtherWord",
            replaced("\"windows-1251\"?>", "\"windows-1251\" standalone=\"maybe\"?>") },
        { "DeclarationStandaloneBeforeEncoding",
            replaced("\"1.0\" encoding=\"windows-1251\"",
                "\"1.0\" standalone=\"yes\" encoding=\"windows-1251\"") },
        { "DeclarationWithoutEnd", replaced("?>", ">") },
        { "OtherEncodingKoi8", replaced("windows-1251", "KOI8-R") },
        { "OtherEncodingIso88595", replaced("windows-1251", "ISO-8859-5") },
        { "Utf16", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12) + good },
        // Other constructs between and after the elements.
        { "CommentBetweenDeclarationAndRoot", Declaration + "<!-- from elsewhere -->\n" + body },
        { "InstructionBetweenDeclarationAndRoot",
            Declaration + "<?xml-stylesheet href=\"a.xsl\"?>\n" + body },
        { "DoctypeAfterBlanks", Declaration + "\r\n<!DOCTYPE Interrogation>\r\n" + body },
        { "CommentAfterRoot", good + "<!-- end -->\n" },
        { "InstructionAfterRoot", good + "<?pi?>" },
        { "CdataInsideQuestion", replaced("\"True\"/>", "\"True\"><![CDATA[x]]></q>") },
        { "TextInsideQuestion", replaced("\"True\"/>", "\"True\">x</q>") },
        { "ElementInsideQuestion", replaced("\"True\"/>", "\"True\"><x/></q>") },
        { "TextBetweenQuestions", OneSection("x" + Question) },
        { "TextInsideRoot", replaced("<Interrogation>", "<Interrogation>x") },
        { "ReferenceBetweenElements", OneSection("&#32;" + Question) },
        { "EntityBetweenElements", OneSection("&amp;" + Question) },
        { "FormFeedBetweenElements", OneSection("\f" + Question) },
        { "NoBreakSpaceBetweenElements", OneSection("\xA0" + Question) },
        { "NulBetweenElements", OneSection(std::string(1, '\0') + Question) },
        { "QuestionOutsideSection", Doc(Question) },
        { "SectionInsideSection",
            OneSection("<t Name=\"i\" Size=\"0\" Enabled=\"0\" Root=\"0\"/>", 1) },
        { "EndTagInOtherCase", replaced("</t>", "</T>") },
        { "BlankInsideEndTag", replaced("</t>", "</ t>") },
        { "BlankInsideEmptyTagEnd", replaced("\"True\"/>", "\"True\"/ >") },
        // Namespaces, and attributes the format does not have.
        { "NamespaceOnRoot", replaced("<Interrogation>", "<Interrogation xmlns=\"urn:x\">") },
        { "PrefixedSection",
            Doc("<a:t xmlns:a=\"urn:x\" Name=\"s\" Size=\"1\" Enabled=\"1\" Root=\"0\">" + Question
                + "</a:t>") },
        { "PrefixedAttribute", replaced("<q Que", "<q xmlns:a=\"urn:x\" a:Que") },
        { "AttributeOnRoot", replaced("<Interrogation>", "<Interrogation Version=\"2\">") },
        { "UnknownAttributeOfQuestion", replaced("Ena=\"True\"", "Ena=\"True\" Id=\"7\"") },
        { "XmlSpaceOnSection", replaced("Root=\"0\"", "Root=\"0\" xml:space=\"preserve\"") },
        { "AttributeNameInOtherCase", replaced("Que=", "que=") },
        { "DuplicateSectionAttribute", replaced("Root=\"0\"", "Root=\"0\" Name=\"t\"") },
        { "DuplicateQuestionAttribute", replaced("Ena=\"True\"", "Ena=\"True\" Ena=\"False\"") },
        { "MissingQuestionAttribute", replaced(" Sco=\"1\"", "") },
        // Attribute syntax.
        { "NoBlankBetweenAttributes", replaced("\"q\" Ans", "\"q\"Ans") },
        { "BlankInsideAttributeName", replaced("Que=", "Q ue=") },
        { "QuotesMismatched", replaced("Que=\"q\"", "Que=\"q'") },
        { "UnquotedValue", replaced("Sco=\"1\"", "Sco=1") },
        { "ValueWithoutEquals", replaced("Sco=\"1\"", "Sco\"1\"") },
        // Values: references XML refuses, and integers the reader takes only after libxml2.
        { "CapitalXReference", replaced("Que=\"q\"", "Que=\"&#X41;\"") },
        { "HexReferenceWithoutDigits", replaced("Que=\"q\"", "Que=\"&#x;\"") },
        { "DecimalReferenceWithHexDigits", replaced("Que=\"q\"", "Que=\"&#1A;\"") },
        { "ReferenceToControlCharacter", replaced("Que=\"q\"", "Que=\"&#1;\"") },
        { "ReferenceToSurrogate", replaced("Que=\"q\"", "Que=\"&#xD800;\"") },
        { "ReferenceToFffe", replaced("Que=\"q\"", "Que=\"&#xFFFE;\"") },
        { "ReferencePastUnicode", replaced("Que=\"q\"", "Que=\"&#x110000;\"") },
        { "HexLetterAtTheEleventhDigit", replaced("Que=\"q\"", "Que=\"&#x0000000000A;\"") },
        { "HexReferenceOfElevenDigits", replaced("Que=\"q\"", "Que=\"&#x00000000041;\"") },
        { "HugeReference", replaced("Que=\"q\"", "Que=\"&#99999999999999999999;\"") },
        { "EntityInCapitals", replaced("Que=\"q\"", "Que=\"&AMP;\"") },
        { "BlankInsideEntity", replaced("Que=\"q\"", "Que=\"& amp;\"") },
        { "BlankAroundInteger", replaced("Sco=\"1\"", "Sco=\" 1\"") },
        { "ReferenceInInteger", replaced("Sco=\"1\"", "Sco=\"&#49;\"") },
        { "ReferenceInBoolean", replaced("Ena=\"True\"", "Ena=\"&#84;rue\"") },
        { "SignWithoutDigits", replaced("Sco=\"1\"", "Sco=\"-\"") },
        { "BooleanSignWithoutDigits", replaced("Ena=\"True\"", "Ena=\"+\"") },
    };
}

class ForeignFiles : public FastReader, public testing::WithParamInterface<ForeignCase>
{
};

TEST_P(ForeignFiles, AreDeclinedAndReadAsBefore)
{
    const std::string& bytes = GetParam().bytes;
    // The buffer starts with content, so a reader that cleared it or added sections before
    // declining would be noticed; an empty buffer could not show the clearing.
    const Sections held { Section("held", 0, { { "q", "a", 0, true } }) };
    Sections buffer = held;
    EXPECT_FALSE(FastRead(bytes, buffer));
    EXPECT_EQ(buffer, held);
    // Runs on the same buffer, which the first decline must have left alone. The file version is
    // checked separately because it takes its bytes in blocks.
    EXPECT_FALSE(FastOnFile(bytes, buffer));
    EXPECT_EQ(buffer, held);
    // Covers the fallback: after the decline the libxml2 reader must still see the file from its
    // first byte, or the outcomes would differ.
    EXPECT_EQ(Now(bytes), Before(bytes));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ForeignFiles, testing::ValuesIn(ForeignCases()),
    [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// A file cut short anywhere before the root's end tag ends is declined, and reads or fails
// as it did before; cut in the blanks after it, it reads.
TEST_F(FastReader, EveryTruncationIsDeclined)
{
    // Small enough to try every length, yet with escapes, control and Cyrillic bytes, an empty
    // text and an empty section, so that cuts also fall inside references, values and tags.
    const Sections sections {
        Section(Utf8ToCp1251("Все"), 0,
            { { "a&b\r\n", "\x01<\x98>", -12, true }, { "", "x", 0, false } }),
        Section("c", 0)
    };
    Sections none;
    // A default string_view has a null data pointer, unlike the empty cut in the loop, which
    // points at a real string.
    EXPECT_FALSE(FastRead(std::string_view(), none));
    // Tries the writer's own layout and one random spelling, with a fixed seed so that the cuts
    // are the same in every run.
    for (const std::string& whole : { Written(sections), test::SpelledAtRandom(sections, 7) }) {
        // The length up to and including the root's end tag, as nothing but blanks may follow it.
        // If a file of 500 bytes ends with one line feed, rootEnd is 499: the cut of 499 bytes
        // reads and the one of 498 is declined.
        const size_t rootEnd = whole.rfind('>') + 1;
        for (size_t size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(size);
            const std::string cut = whole.substr(0, size);
            Sections buffer;
            EXPECT_EQ(FastRead(cut, buffer), size >= rootEnd);
            EXPECT_EQ(FastOnFile(cut, buffer), size >= rootEnd);
            const Outcome now = Now(cut);
            // Checked outright, since comparing with Before alone would also pass if both readers
            // accepted half a file.
            if (size < rootEnd) {
                EXPECT_NE(now.error, "");
            }
            EXPECT_EQ(now, Before(cut));
        }
    }
}

// Files larger than a block, with references and texts of every length across the blocks'
// borders, and texts larger than a block.
TEST_F(FastReader, LargeFilesReadInBlocksAsWhole)
{
    // The expected catalogue is built first and then spelled in three ways, so each file has an
    // answer that does not depend on either reader.
    Sections sections { Section(RootSectionName, 0) };
    std::string escapes = "&<>\"'\r\n\t\x98\x01";
    // Five sections of 4000 questions each. Roots run from 0 to 4, each naming the index of the
    // section before.
    for (int s = 1; s < 6; ++s) {
        // The reference holds until the next emplace_back, which is not before the next round. The
        // section starts without questions, so its EnabledCount is 0 and has to be kept up by hand
        // below.
        TTheme& theme = sections.emplace_back(Section("s" + std::to_string(s), s - 1));
        for (int k = 0; k < 4000; ++k) {
            // Lengths go from 0 to 96 and the letter changes with k, so questions drift against
            // the block borders instead of meeting them at the same point.
            std::string text(static_cast<size_t>(k % 97), static_cast<char>('a' + k % 26));
            // Puts a tail of the ten escapes in the middle of the text. For k = 100 the text is
            // "www" and the tail starts at 0, giving "w", all ten escapes, then "ww". As 97 and 10
            // share no factor, every length meets every tail within 970 questions.
            text.insert(text.size() / 2, escapes.substr(static_cast<size_t>(k) % escapes.size()));
            theme.Tests.push_back({ text, std::to_string(k), k - 2000, k % 3 != 0 });
            // Must use the same condition as the question's checked flag above, or the expected
            // count would not match the one read.
            theme.EnabledCount += k % 3 != 0 ? 1 : 0;
        }
    }
    // 716,800 letters in a single value, with an escape right after them, so one text has to be
    // carried over block borders and still end correctly.
    sections.back().Tests.push_back({ std::string(700 * 1024, 'x') + "&", EveryByte(), 1, true });
    // The long question is checked and was added outside the loop, so it is counted here.
    sections.back().EnabledCount += 1;
    const std::string own = Written(sections);
    // Another writer's spelling of it, and one with a run of blanks longer than a block
    // between two questions and literal line ends in a long text.
    std::string blanks = test::Relined(own, "\r\n", "  ");
    // "<q " cannot turn up inside a value, where "<" is escaped, so this finds a real tag and the
    // 614,400 spaces land between elements, where they carry no meaning.
    blanks.insert(blanks.find("<q "), 600 * 1024, ' ');
    // Replacing nothing makes this an insertion at the start of the long text. The search cannot
    // stop earlier, as the other runs of x are at most 96 letters long.
    blanks.replace(blanks.find(std::string(700 * 1024, 'x')), 0, "\r\n\r\n\t");
    Sections withSpaces = sections;
    // The raw "\r\n\r\n\t" put into the value reads as three spaces: one for each line end and one
    // for the tab.
    withSpaces.back().Tests.back().Que.insert(0, "   ");
    for (const auto& [bytes, expected] :
        { std::pair { own, sections }, std::pair { test::SpelledAtRandom(sections, 3), sections },
            std::pair { blanks, withSpaces } }) {
        // Guards the test's purpose: if the generated files ever shrank, the reads might fit in
        // few blocks and the checks below would pass without testing the borders.
        ASSERT_GT(bytes.size(), 2u * 1024 * 1024);
        Sections fromFile;
        // Uses the file version alone, as reading in blocks is what this test is about.
        ASSERT_TRUE(FastOnFile(bytes, fromFile));
        EXPECT_EQ(fromFile, expected);
        EXPECT_EQ(Now(bytes), Before(bytes));

        // Cut just before its root ends, the same file is declined after most of it was read.
        const std::string cut = bytes.substr(0, bytes.rfind('>'));
        Sections buffer;
        EXPECT_FALSE(FastOnFile(cut, buffer));
        // By this point nearly all sections have been parsed, so an empty buffer shows that they
        // are handed over only once the root has closed.
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(Now(cut), Before(cut));
    }
}

} // namespace
} // namespace memoral
