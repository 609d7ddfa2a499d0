// Tests of the fast path for the program's own question files: what it reads is what the
// libxml2 reader reads, and whatever it declines reads (or fails) exactly as before.

#include "core/bank/fastreader.h"

#include "core/bank/questionfile.h"
#include "core/bank/questionfile_p.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

namespace memoral {
namespace {

using questionfile::ReadOwnBytes;

// Feeds the same bytes to the question file readers by separate routes and compares what comes
// back. Catalogues turned into bytes by Serialise must be accepted; hand-made documents and
// truncated files must be declined with the buffer untouched. The Outcome of Parse alone is the
// yardstick for LoadBankFile, so a change in a catalogue or in an error message shows up. This
// helper builds one section for those catalogues and counts its enabled questions from
// theme.Tests, since the tests argument is already moved from by then.
TTheme Section(std::string name, int32_t root, std::vector<TTest> tests = {})
{
    TTheme theme { std::move(name), std::move(tests), 0, root };
    for (const TTest& test : theme.Tests) {
        theme.EnabledCount += test.Ena ? 1 : 0;
    }
    return theme;
}

// What a read gave: the catalogue, or the error's message.
struct Outcome
{
    // Empty after a failed read: Before and Now replace the whole outcome in their catch blocks,
    // so sections filled in ahead of the error take no part in a comparison.
    Sections sections;
    std::string error;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// googletest finds this through the argument's type when an expectation fails. A count instead of
// the sections keeps a mismatch on thousands of questions readable.
void PrintTo(const Outcome& outcome, std::ostream* os)
{
    if (!outcome.error.empty()) {
        *os << "error: " << outcome.error;
        return;
    }
    *os << outcome.sections.size() << " sections";
}

class FastReader : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder_.IsValid()); }

    // The helpers share this path, so a test must not count on a file from an earlier call. Parse
    // gets it too, so that a message naming the file would name the same one.
    QString Path() const { return folder_.Path(QStringLiteral("questions.qls")); }

    // The libxml2 reader alone, as every file was read before the fast path.
    Outcome Before(const std::string& bytes) const
    {
        Outcome outcome;
        try {
            // The length goes along because the bytes may hold a NUL, as in RawNul.
            questionfile::Parse(
                QByteArray(bytes.data(), qsizetype(bytes.size())), Path(), outcome.sections);
        } catch (const Error& e) {
            outcome = { {}, e.what() };
        }
        return outcome;
    }

    // LoadBankFile on a file of these bytes.
    Outcome Now(const std::string& bytes) const
    {
        test::WriteBytes(Path(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        Outcome outcome;
        try {
            LoadBankFile(Path(), outcome.sections);
        } catch (const Error& e) {
            outcome = { {}, e.what() };
        }
        return outcome;
    }

    // The fast path on the file, from its start.
    bool FastOnFile(const std::string& bytes, Sections& out) const
    {
        test::WriteBytes(Path(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        // A newly opened file stands at position 0, and ReadOwnFile reads from the current
        // position. A failed open gives false as well, the same answer as a declined file.
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) && questionfile::ReadOwnFile(file, out);
    }

    static std::string Written(const Sections& sections)
    {
        return questionfile::Serialise(sections);
    }

    test::TempFolder folder_;
};

std::string EveryByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// Catalogues as the writer writes them; the fast path reads each, as libxml2 does.
struct OwnCase
{
    // Becomes the last part of the test's name, so it must be unique in its list and made of
    // letters, digits or underscores.
    const char* name;
    Sections sections;
};

std::vector<OwnCase> OwnCases()
{
    const std::string all = EveryByte();
    std::string reversed(all.rbegin(), all.rend());
    std::string escapes;
    // Each special byte comes doubled behind a plain x, so the text begins x&&x<<x>>. Escapes thus
    // stand both beside each other and beside plain text.
    for (const char c : std::string("&<>\"'\r\n\t\x98\x01\x1F")) {
        escapes += std::string("x") + c + c;
    }
    // No Root here is negative, because the test wants exactly these sections back and a negative
    // one reads as 0. In ExtremeNumbers the Roots of b and c name no earlier section and must
    // still come back as the same numbers.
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

// The sections the test started from are the first yardstick, so a mistake shared by both readers
// would still be seen. The file route is checked apart from the memory route because it takes its
// input in blocks.
TEST_P(OwnFiles, ReadAsTheLibxml2ReaderReadsThem)
{
    const std::string bytes = Written(GetParam().sections);
    Sections fast;
    ASSERT_TRUE(ReadOwnBytes(bytes, fast));
    EXPECT_EQ(fast, GetParam().sections);
    const Outcome before = Before(bytes);
    EXPECT_EQ(before.error, "");
    EXPECT_EQ(fast, before.sections);
    Sections fromFile;
    ASSERT_TRUE(FastOnFile(bytes, fromFile));
    EXPECT_EQ(fromFile, fast);
    EXPECT_EQ(Now(bytes), before);
}

// googletest evaluates the list in InitGoogleTest, after main has started, so OwnCases can use
// RootSectionName, which is initialised at run time in another source file.
INSTANTIATE_TEST_SUITE_P(Catalogues, OwnFiles, testing::ValuesIn(OwnCases()),
    [](const testing::TestParamInfo<OwnCase>& info) { return std::string(info.param.name); });

// Kept out of OwnCases because the result differs from what was written: section b goes out with
// Root -5 and comes back with 0 from both readers.
TEST_F(FastReader, NegativeRootReadsAsZeroAsBefore)
{
    const std::string bytes = Written({ Section("a", 0), Section("b", -5) });
    Sections fast;
    ASSERT_TRUE(ReadOwnBytes(bytes, fast));
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(fast[1].Root, 0);
    EXPECT_EQ(fast, Before(bytes).sections);
}

// Files of other shapes, and broken files: the fast path declines each, leaves the buffer
// alone, and the read gives what it gave before, catalogue or error.
struct ForeignCase
{
    const char* name;
    std::string bytes;
};

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
const std::string Question = "<q Que=\"q\" Ans=\"a\" Sco=\"1\" Ena=\"True\"/>";

// The final line feed is part of the form: NoFinalLineFeed removes that one byte, and UnclosedRoot
// searches for the end tag together with it.
std::string Doc(const std::string& sections)
{
    return Declaration + "<Interrogation>" + sections + "</Interrogation>\n";
}

// Size comes from the caller and is not counted, so a case can make it disagree with the content:
// OneSection(Question, 2) claims two questions and holds one.
std::string OneSection(const std::string& questions, int size = 1)
{
    return Doc("<t Name=\"s\" Size=\"" + std::to_string(size) + "\" Enabled=\"1\" Root=\"0\">"
        + questions + "</t>");
}

std::vector<ForeignCase> ForeignCases()
{
    const std::string good = OneSection(Question);
    // Changes the first match in a fresh copy of good. The text in from must occur there:
    // otherwise find gives npos and replace throws std::out_of_range.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The z in RawControlByte and Raw98 ends the hex escape, which would swallow a following digit
    // or a letter from a to f. RawNul passes the length 9 because construction from a plain
    // literal would stop at the NUL. IntegerTooLarge and IntegerTooSmall lie one step outside
    // int32_t, next to the limits that ExtremeNumbers expects to be read. OtherRootName and
    // OtherSectionName change the start tag alone, so the end tag no longer matches.
    return {
        { "Empty", "" },
        { "ByteOrderMark", "\xEF\xBB\xBF" + good },
        { "Utf8Declared", replaced("windows-1251", "UTF-8") },
        { "OtherVersion", replaced("1.0", "1.1") },
        { "SingleQuotes", replaced("Name=\"s\"", "Name='s'") },
        { "NoDeclaration", good.substr(Declaration.size()) },
        { "CrLfAfterDeclaration", replaced("?>\n", "?>\r\n") },
        { "Comment", replaced("<Interrogation>", "<Interrogation><!-- c -->") },
        { "CommentAmongQuestions", OneSection("<!-- c -->" + Question) },
        { "Doctype", replaced("<Interrogation>", "<!DOCTYPE Interrogation><Interrogation>") },
        { "EntityDeclaration",
            replaced("<Interrogation>", "<!DOCTYPE I [<!ENTITY e \"x\">]><Interrogation>") },
        { "Cdata", OneSection("<![CDATA[x]]>" + Question) },
        { "Instruction", replaced("<Interrogation>", "<Interrogation><?pi x?>") },
        { "WhitespaceBetweenElements", OneSection("\n  " + Question + "\n") },
        { "SpaceBeforeTagEnd", replaced("\"True\"/>", "\"True\" />") },
        { "OtherRootName", replaced("<Interrogation>", "<Catalogue>") },
        { "OtherSectionName", replaced("<t ", "<s ") },
        { "OtherQuestionName", replaced("<q ", "<r ") },
        { "AttributesInOtherOrder", replaced("Que=\"q\" Ans=\"a\"", "Ans=\"a\" Que=\"q\"") },
        { "MissingAttribute", replaced(" Enabled=\"1\"", "") },
        { "ExtraAttribute", replaced(" Root=\"0\"", " Root=\"0\" Id=\"1\"") },
        { "SizeTooLarge", OneSection(Question, 2) },
        { "SizeTooSmall", OneSection(Question + Question, 1) },
        { "SizeNegative", OneSection(Question, -1) },
        { "SizeHuge", OneSection(Question, 2147483647) },
        { "SizeZeroWithEndTag", OneSection("", 0) },
        { "EmptyTagWithQuestionsClaimed",
            Doc("<t Name=\"s\" Size=\"1\" Enabled=\"0\" Root=\"0\"/>") },
        { "LeadingZero", replaced("Sco=\"1\"", "Sco=\"01\"") },
        { "PlusSign", replaced("Sco=\"1\"", "Sco=\"+1\"") },
        { "MinusZero", replaced("Sco=\"1\"", "Sco=\"-0\"") },
        { "IntegerTooLarge", replaced("Sco=\"1\"", "Sco=\"2147483648\"") },
        { "IntegerTooSmall", replaced("Sco=\"1\"", "Sco=\"-2147483649\"") },
        { "NotAnInteger", replaced("Sco=\"1\"", "Sco=\"x\"") },
        { "EmptyInteger", replaced("Sco=\"1\"", "Sco=\"\"") },
        { "EnabledNotAnInteger", replaced("Enabled=\"1\"", "Enabled=\"lots\"") },
        { "BooleanInSmallLetters", replaced("Ena=\"True\"", "Ena=\"true\"") },
        { "BooleanAsNumber", replaced("Ena=\"True\"", "Ena=\"1\"") },
        { "BooleanOtherWord", replaced("Ena=\"True\"", "Ena=\"Yes\"") },
        { "HexCharacterReference", replaced("Que=\"q\"", "Que=\"&#x41;\"") },
        { "AmpersandAsReference", replaced("Que=\"q\"", "Que=\"&#38;\"") },
        { "ReferenceWithLeadingZero", replaced("Que=\"q\"", "Que=\"&#010;\"") },
        { "ReferenceToAPlainCharacter", replaced("Que=\"q\"", "Que=\"&#65;\"") },
        { "ReferenceToNul", replaced("Que=\"q\"", "Que=\"&#0;\"") },
        { "ReferenceWithoutSemicolon", replaced("Que=\"q\"", "Que=\"&#10\"") },
        { "UndeclaredEntity", replaced("Que=\"q\"", "Que=\"&nbsp;\"") },
        { "BareAmpersand", replaced("Que=\"q\"", "Que=\"a & b\"") },
        { "RawLessThan", replaced("Que=\"q\"", "Que=\"a < b\"") },
        { "RawGreaterThan", replaced("Que=\"q\"", "Que=\"a > b\"") },
        { "RawTab", replaced("Que=\"q\"", "Que=\"a\tb\"") },
        { "RawLineFeed", replaced("Que=\"q\"", "Que=\"a\nb\"") },
        { "RawCarriageReturn", replaced("Que=\"q\"", "Que=\"a\rb\"") },
        { "RawControlByte", replaced("Que=\"q\"", "Que=\"a\x01z\"") },
        { "RawNul", replaced("Que=\"q\"", std::string("Que=\"a\0z\"", 9)) },
        { "Raw98", replaced("Que=\"q\"", "Que=\"a\x98z\"") },
        { "RootWithoutSections", Doc("") },
        { "EmptyRoot", Declaration + "<Interrogation/>\n" },
        { "NoFinalLineFeed", good.substr(0, good.size() - 1) },
        { "CrLfAtTheEnd", good.substr(0, good.size() - 1) + "\r\n" },
        { "TrailingSpace", good + " " },
        { "TrailingElement", good + "<x/>" },
        { "SecondRoot", good + "<Interrogation></Interrogation>\n" },
        { "UnclosedSection", replaced("</t>", "") },
        { "UnclosedRoot", replaced("</Interrogation>\n", "") },
        { "MismatchedEndTag", replaced("</t>", "</q>") },
    };
}

class ForeignFiles : public FastReader, public testing::WithParamInterface<ForeignCase>
{
};

TEST_P(ForeignFiles, AreDeclinedAndReadAsBefore)
{
    const std::string& bytes = GetParam().bytes;
    // The buffer starts with a section in it, so a reader that cleared it before declining would
    // be caught; an empty buffer would hide that.
    const Sections held { Section("held", 0, { { "q", "a", 0, true } }) };
    Sections buffer = held;
    EXPECT_FALSE(ReadOwnBytes(bytes, buffer));
    EXPECT_EQ(buffer, held);
    EXPECT_FALSE(FastOnFile(bytes, buffer));
    EXPECT_EQ(buffer, held);
    // Leaves open whether the document loads or fails; LoadBankFile just has to end as Parse alone
    // does.
    EXPECT_EQ(Now(bytes), Before(bytes));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ForeignFiles, testing::ValuesIn(ForeignCases()),
    [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// A file cut short anywhere is declined, and reads or fails as it did before.
TEST_F(FastReader, EveryTruncationIsDeclined)
{
    const std::string whole
        = Written({ Section(Utf8ToCp1251("Все"), 0,
                        { { "a&b\r\n", "\x01<\x98>", -12, true }, { "", "x", 0, false } }),
            Section("c", 0) });
    Sections none;
    // A default string_view has a null data pointer, unlike the empty string in the loop's first
    // round.
    EXPECT_FALSE(ReadOwnBytes(std::string_view(), none));
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string cut = whole.substr(0, size);
        Sections buffer;
        EXPECT_FALSE(ReadOwnBytes(cut, buffer));
        EXPECT_FALSE(FastOnFile(cut, buffer));
        const Outcome now = Now(cut);
        // If whole had 500 bytes, the cuts to 0 through 498 bytes would have to fail. The cut to
        // 499 still has a complete root element, so its result is left to the comparison below.
        if (size + 1 < whole.size()) {
            EXPECT_NE(now.error, ""); // only the last line feed can go
        }
        EXPECT_EQ(now, Before(cut));
    }
}

// Files larger than a block, with escapes and texts of every length across the blocks'
// borders, and texts larger than a block.
TEST_F(FastReader, LargeFilesReadInBlocksAsWhole)
{
    Sections sections { Section(RootSectionName, 0) };
    std::string escapes = "&<>\"'\r\n\t\x98\x01";
    for (int s = 1; s < 6; ++s) {
        // The reference holds until the next emplace_back on sections, which may move the array,
        // so it is used within its own round alone.
        TTheme& theme = sections.emplace_back(Section("s" + std::to_string(s), s - 1));
        for (int k = 0; k < 4000; ++k) {
            // Plain lengths run from 0 to 96. For k = 103 the text is six letters z, and the tail
            // of escapes from index 3, seven bytes, goes in after the third z: 13 bytes before
            // they are written out.
            std::string text(static_cast<size_t>(k % 97), static_cast<char>('a' + k % 26));
            text.insert(text.size() / 2, escapes.substr(static_cast<size_t>(k) % escapes.size()));
            theme.Tests.push_back({ text, std::to_string(k), k - 2000, k % 3 != 0 });
            // Section saw an empty list, so the count has to be kept by hand here.
            theme.EnabledCount += k % 3 != 0 ? 1 : 0;
        }
    }
    sections.back().Tests.push_back({ std::string(700 * 1024, 'x') + "&", EveryByte(), 1, true });
    sections.back().EnabledCount += 1;
    const std::string bytes = Written(sections);
    // Guards the test itself: a much smaller file could cross too few block borders to prove
    // anything.
    ASSERT_GT(bytes.size(), 2u * 1024 * 1024);
    Sections fromFile;
    ASSERT_TRUE(FastOnFile(bytes, fromFile));
    EXPECT_EQ(fromFile, sections);
    EXPECT_EQ(Now(bytes), Before(bytes));

    // Cut just before its end, the same file is declined after most of it was read.
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    // Three bytes less leaves the root's end tag unfinished. The sections before it are complete,
    // yet none of them may reach the buffer.
    Sections buffer;
    EXPECT_FALSE(FastOnFile(cut, buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(Now(cut), Before(cut));
}

} // namespace
} // namespace memoral
