// Tests of the question file writer and reader.

#include "core/bank/questionfile.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/system/memory.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace memoral {
namespace {

using namespace std::string_literals;

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

TTest Question(std::string que, std::string ans, int32_t sco, bool ena)
{
    return TTest { std::move(que), std::move(ans), sco, ena };
}

// EnabledCount is counted from the flags, the way the reader recounts it, so a section built here
// equals its read-back copy under the default comparison, which covers that field too. A test that
// adds questions afterwards has to raise the count itself, as CatalogueRoundTrips does.
TTheme Section(std::string name, int32_t root, std::vector<TTest> tests = {})
{
    TTheme t;
    t.Name = std::move(name);
    t.Root = root;
    t.Tests = std::move(tests);
    for (const TTest& q : t.Tests) {
        t.EnabledCount += q.Ena ? 1 : 0;
    }
    return t;
}

// Gives a test its own temporary folder and the steps most tests share: write bytes, load them,
// catch the message, or save and load again. The assertion in SetUp keeps the test body from
// running when the folder could not be made. Load and RoundTrip both use the default path, so a
// later call in the same test replaces the file of the one before it.
class QuestionFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder_.IsValid()); }

    QString Path(const QString& name = QStringLiteral("questions.qls")) const
    {
        return folder_.Path(name);
    }

    // The view carries the length, so the bytes may hold zeros, as the UTF-16 and UCS-4 files of
    // the encoding tests do.
    static void WriteFile(const QString& path, const std::string& bytes)
    {
        test::WriteBytes(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }

    static std::string ReadFile(const QString& path) { return test::ReadBytes(path).toStdString(); }

    // Reads bytes as a question file.
    Sections Load(const std::string& bytes)
    {
        // Starts from an empty buffer, so whatever is returned came from the file. An Error passes
        // through to the caller; tests that want its text go through LoadError instead.
        WriteFile(Path(), bytes);
        Sections loaded;
        LoadBankFile(Path(), loaded);
        return loaded;
    }

    // The message of the error a load of bytes raises, or "" when it raises none.
    std::string LoadError(const std::string& bytes)
    {
        // An empty result means the load succeeded, so a test that expects a fault also fails when
        // there is none: a search for the expected words finds nothing in "". Exceptions of other
        // types are not caught and fail the test on their own.
        try {
            Load(bytes);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    // SaveBank returns without writing when there is no section, so an empty argument would load
    // whatever file an earlier step left at this path, or nothing at all. Pass at least one
    // section.
    Sections RoundTrip(const Sections& sections)
    {
        SaveBank(sections, Path());
        Sections loaded;
        LoadBankFile(Path(), loaded);
        return loaded;
    }

    // Lists the whole folder, which lets the writing tests see that a save, failed or not, leaves
    // no extra file beside the target.
    QStringList Entries() const { return folder_.Entries(); }

    test::TempFolder folder_;
};

// Wraps sections ("<t .../>...") into a complete windows-1251 document.
std::string Doc(const std::string& body)
{
    return Declaration + "<Interrogation>" + body + "</Interrogation>";
}

// Compares the bytes of the file, not a read-back copy, so a change that the reader would forgive
// still shows. A section without questions is one self-closing tag, its Cyrillic name goes out as
// raw Windows-1251 bytes, and one line break ends the file.
TEST_F(QuestionFile, OneEmptyRootSectionIsWrittenExactly)
{
    SaveBank({ Section(Utf8ToCp1251("Все"), 0) }, Path());
    EXPECT_EQ(ReadFile(Path()),
        Declaration
            + "<Interrogation><t Name=\"\xC2\xF1\xE5\" Size=\"0\" Enabled=\"0\" Root=\"0\"/>"
              "</Interrogation>\n");
}

// Fixes the attribute order, the spelling "True" and "False", and the lack of line breaks inside
// the root. Enabled is the number of checked questions, 1 of 2 for "R", while Size counts them
// all. The empty answer of "x" is still written as Ans="", because the reader refuses a question
// without that attribute.
TEST_F(QuestionFile, AttributesAreWrittenInOrder)
{
    Sections sections = {
        Section("R", 0, { Question("q1", "a1", -3, false), Question("q2", "a2", 12, true) }),
        Section("C", 0),
        Section("D", 1, { Question("x", "", 0, true) }),
    };
    SaveBank(sections, Path());
    EXPECT_EQ(ReadFile(Path()),
        Declaration
            + "<Interrogation>"
              "<t Name=\"R\" Size=\"2\" Enabled=\"1\" Root=\"0\">"
              "<q Que=\"q1\" Ans=\"a1\" Sco=\"-3\" Ena=\"False\"/>"
              "<q Que=\"q2\" Ans=\"a2\" Sco=\"12\" Ena=\"True\"/></t>"
              "<t Name=\"C\" Size=\"0\" Enabled=\"0\" Root=\"0\"/>"
              "<t Name=\"D\" Size=\"1\" Enabled=\"1\" Root=\"1\">"
              "<q Que=\"x\" Ans=\"\" Sco=\"0\" Ena=\"True\"/></t>"
              "</Interrogation>\n");
}

// The score is kept apart from the flag: a question that is not checked keeps its -3 and does not
// add to EnabledCount.
TEST_F(QuestionFile, NegativeUncheckedScoreReadsBack)
{
    const Sections loaded = RoundTrip({ Section("R", 0, { Question("q", "a", -3, false) }) });
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].Size(), 1);
    EXPECT_EQ(loaded[0].Tests[0].Sco, -3);
    EXPECT_FALSE(loaded[0].Tests[0].Ena);
    EXPECT_EQ(loaded[0].EnabledCount, 0);
}

TEST_F(QuestionFile, CatalogueRoundTrips)
{
    Sections sections;
    sections.push_back(Section(Utf8ToCp1251("Все"), 0, { Question("root q", "root a", 1, true) }));
    // Section i gets i % 7 questions, so sections 7, 14, 21, 28 and 35 are empty ones between full
    // ones. The parent is (i - 1) / 3, which puts sections 1 to 3 under the root and 4 to 6 under
    // section 1. Scores run through negative, zero and positive values: for i = 2 the questions
    // get -6000 and -4000.
    for (int i = 1; i < 40; ++i) {
        std::vector<TTest> tests;
        for (int k = 0; k < i % 7; ++k) {
            tests.push_back(Question(Utf8ToCp1251("Вопрос №" + std::to_string(i * 10 + k)),
                Utf8ToCp1251("ответ «" + std::to_string(k) + "» & <ещё>\r\n\"кавычки\""),
                (k - 3) * 1000 * i, (i + k) % 3 != 0));
        }
        sections.push_back(
            Section(Utf8ToCp1251("Раздел ") + std::to_string(i), (i - 1) / 3, std::move(tests)));
    }
    // These two carry the ends of the int32_t range. One of them is checked, so the count goes up
    // by one; without that the comparison would fail, since the reader counts the flags anew.
    sections.back().Tests.push_back(Question("min", "max", INT32_MIN, true));
    sections.back().Tests.push_back(Question("max", "min", INT32_MAX, false));
    sections.back().EnabledCount += 1;
    EXPECT_EQ(RoundTrip(sections), sections);
}

// The file claims 7 and -4 enabled questions, but two flags are True in the first section and the
// second has no question, so 2 and 0 come back. A wrong count in a file can therefore not reach
// EnabledCount.
TEST_F(QuestionFile, EnabledCountIsRecountedFromEna)
{
    const std::string file = Doc("<t Name=\"a\" Size=\"3\" Enabled=\"7\" Root=\"0\">"
                                 "<q Que=\"1\" Ans=\"1\" Sco=\"0\" Ena=\"True\"/>"
                                 "<q Que=\"2\" Ans=\"2\" Sco=\"0\" Ena=\"False\"/>"
                                 "<q Que=\"3\" Ans=\"3\" Sco=\"0\" Ena=\"True\"/></t>"
                                 "<t Name=\"b\" Size=\"0\" Enabled=\"-4\" Root=\"0\"/>");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const Sections loaded = Load(file);
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].EnabledCount, 2);
        EXPECT_EQ(loaded[1].EnabledCount, 0);
    }
}

TEST_F(QuestionFile, EnabledIsNeverRead)
{
    // Neither a missing nor a malformed "Enabled" matters.
    const Sections loaded = Load(Doc("<t Name=\"a\" Size=\"0\" Root=\"0\"/>"
                                     "<t Name=\"b\" Size=\"0\" Enabled=\"lots\" Root=\"0\"/>"));
    EXPECT_EQ(loaded.size(), 2u);
}

// A flag is "true" or "false" in any letter case, or a whole number where anything but zero means
// true. The number need not fit an integer type: the last one has twenty digits, more than 64 bits
// can hold, and still reads as true. Words such as "yes", an empty value and "1.0" are refused, as
// MalformedFilesRaiseErrors shows.
TEST_F(QuestionFile, BooleanValues)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    const Case cases[] = {
        { "True", true },
        { "False", false },
        { "true", true },
        { "FALSE", false },
        { "tRuE", true },
        { "1", true },
        { "0", false },
        { "-1", true },
        { "+0", false },
        { "000", false },
        { "42", true },
        { "99999999999999999999", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The s suffix makes the first literal a std::string; without it the line would add two
        // char pointers and not compile. Enabled is "0" in the file even for a checked question,
        // so the count expected below can come from the flag alone.
        const Sections loaded = Load(Doc("<t Name=\"a\" Size=\"1\" Enabled=\"0\" Root=\"0\">"
                                         "<q Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\""s
            + c.text + "\"/></t>"));
        ASSERT_EQ(loaded.size(), 1u);
        ASSERT_EQ(loaded[0].Size(), 1);
        EXPECT_EQ(loaded[0].Tests[0].Ena, c.value);
        EXPECT_EQ(loaded[0].EnabledCount, c.value ? 1 : 0);
    }
}

// A plus sign and leading zeros are accepted, and "007" is 7, not an octal number. The last two
// rows are the ends of the int32_t range; one step beyond either end is an error, tested with
// 2147483648 and -2147483649 in MalformedFilesRaiseErrors.
TEST_F(QuestionFile, IntegerValues)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        { "0", 0 },
        { "-3", -3 },
        { "+17", 17 },
        { "007", 7 },
        { "2147483647", INT32_MAX },
        { "-2147483648", INT32_MIN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Sections loaded = Load(Doc("<t Name=\"a\" Size=\"1\" Enabled=\"0\" Root=\"0\">"
                                         "<q Que=\"q\" Ans=\"a\" Sco=\""s
            + c.text + "\" Ena=\"True\"/></t>"));
        ASSERT_EQ(loaded.size(), 1u);
        ASSERT_EQ(loaded[0].Size(), 1);
        EXPECT_EQ(loaded[0].Tests[0].Sco, c.value);
    }
}

// Reading stops after Size questions. The third question is checked, yet the count stays 1, and
// the bare <q/> at the end lacks all its attributes, which would be an error if it were read as a
// question. The same goes for the comment, which is refused when it stands among the questions
// that count.
TEST_F(QuestionFile, ExtraQuestionsBeyondSizeAreIgnored)
{
    const Sections loaded = Load(Doc("<t Name=\"a\" Size=\"2\" Enabled=\"0\" Root=\"0\">"
                                     "<q Que=\"1\" Ans=\"\" Sco=\"0\" Ena=\"True\"/>"
                                     "<q Que=\"2\" Ans=\"\" Sco=\"0\" Ena=\"False\"/>"
                                     "<q Que=\"3\" Ans=\"\" Sco=\"0\" Ena=\"True\"/>"
                                     "<!-- not looked at --><q/></t>"));
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].Size(), 2);
    EXPECT_EQ(loaded[0].Tests[0].Que, "1");
    EXPECT_EQ(loaded[0].Tests[1].Que, "2");
    EXPECT_EQ(loaded[0].EnabledCount, 1);
}

// A negative Root is turned into 0 by the reader, but one past the end is kept: 3 in a file of two
// sections comes back as 3. Code that uses Root as an index must check it first, as
// ArrangeInTreeOrder does by taking a Root that names no earlier section as the root.
TEST_F(QuestionFile, NegativeRootBecomesZero)
{
    const Sections loaded = Load(Doc("<t Name=\"a\" Size=\"0\" Enabled=\"0\" Root=\"-5\"/>"
                                     "<t Name=\"b\" Size=\"0\" Enabled=\"0\" Root=\"3\"/>"));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Root, 0);
    EXPECT_EQ(loaded[1].Root, 3); // not checked against the sections here
}

// The reader goes by the depth of an element, not by its name: children of the root are sections
// and their children are questions. Comments and instructions are accepted here because they stand
// outside the root; among the sections or questions they are errors. A section with blanks between
// its tags still counts as empty.
TEST_F(QuestionFile, ElementNamesAndWhitespaceDoNotMatter)
{
    const Sections loaded = Load("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                 "<!-- made by hand -->\n"
                                 "<Catalogue>\n"
                                 "  <section Name=\"a\" Size=\"1\" Enabled=\"0\" Root=\"0\">\n"
                                 "    <item Que=\"q\" Ans=\"a\" Sco=\"5\" Ena=\"True\"></item>\n"
                                 "  </section>\n"
                                 "  <t Name=\"b\" Size=\"0\" Enabled=\"0\" Root=\"0\">   </t>\r\n"
                                 "\t<t Name=\"c\" Size=\"0\" Enabled=\"0\" Root=\"0\"/>\n"
                                 "</Catalogue>\n"
                                 "<?trailing instruction?>\n");
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].Name, "a");
    ASSERT_EQ(loaded[0].Size(), 1);
    EXPECT_EQ(loaded[0].Tests[0], Question("q", "a", 5, true));
    EXPECT_EQ(loaded[1].Name, "b");
    EXPECT_EQ(loaded[2].Name, "c");
}

// A file that exists but holds no section empties the buffer, unlike a missing file, which leaves
// it alone. The old section is put in first to tell the two outcomes apart. The second body also
// shows that blanks and line breaks between the root's tags are not taken for stray text.
TEST_F(QuestionFile, RootWithoutSectionsReadsAsNone)
{
    for (const std::string body : { "<Interrogation/>", "<Interrogation>\n  \n</Interrogation>" }) {
        SCOPED_TRACE(body);
        Sections loaded = { Section("old", 0) };
        WriteFile(Path(), Declaration + body);
        LoadBankFile(Path(), loaded);
        EXPECT_TRUE(loaded.empty());
    }
}

// A missing file is no error, and a caller cannot tell it from a successful load by the return;
// what it sees is its buffer unchanged. The link counts as missing too, because QFileInfo::exists
// follows it and finds no target.
TEST_F(QuestionFile, MissingFileLeavesTheBufferAlone)
{
    Sections buffer = { Section("keep", 0) };
    LoadBankFile(Path(QStringLiteral("absent.xml")), buffer);
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere.xml")), Path(QStringLiteral("dangling"))));
    LoadBankFile(Path(QStringLiteral("dangling")), buffer); // a link to nothing is no file
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0].Name, "keep");
}

// Far too large for a catalogue: refused by its size, before a byte is read. The files
// are sparse, so they take no room on the disk.
TEST_F(QuestionFile, OversizedFilesAreRefusedBeforeReading)
{
    // The first size is one byte past the limit and the second is 2 GiB, or 2048 MiB. Both have to
    // be within MemoryForTheProgram, since LoadBankFile compares with the memory first and would
    // then give its other message.
    for (const qint64 size : { MaxQuestionFileSize + 1, qint64(2) * 1024 * 1024 * 1024 }) {
        SCOPED_TRACE(size);
        {
            QFile f(Path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(size));
        }
        Sections buffer = { Section("keep", 0) };
        std::string message;
        try {
            LoadBankFile(Path(), buffer);
        } catch (const Error& e) {
            message = e.what();
        }
        // The sizes are cut to whole MiB, so the file that is one byte too large is reported as
        // 256 МБ against a limit of 256 МБ. The buffer has to keep its section as well, although
        // LoadBankFile hands it to the fast path before it compares the size with this limit.
        EXPECT_EQ(message,
            "Файл «" + Path().toStdString() + "» слишком велик для файла опросов: "
                + std::to_string(size / (1024 * 1024)) + " МБ при пределе 256 МБ.");
        ASSERT_EQ(buffer.size(), 1u);
        EXPECT_EQ(buffer[0].Name, "keep");
    }
}

// Whatever catalogue the program holds and writes, it reads back: its own file is read in
// blocks, however large, and libxml2's limit is only for files in another form. Three long
// answers take the file past that limit (the only cheap way to a file this size).
TEST_F(QuestionFile, ACatalogueLargerThanTheLimitOfOtherFilesReadsBack)
{
    // Three answers of 90 MiB make 270 MiB, which is past the 256 MiB limit even before tags are
    // counted. The assertion on the file size below guards this sum: if the limit were raised, the
    // test would stop there rather than pass without testing anything.
    const std::string answer(90 * 1024 * 1024, 'a');
    const Sections sections = {
        Section(Utf8ToCp1251("Все"), 0, { Question("q1", answer, 3, true) }),
        Section(Utf8ToCp1251("Раздел"), 0,
            { Question("q2", answer, -1, false), Question("q3\r\n", answer, 0, true) }),
    };
    SaveBank(sections, Path());
    ASSERT_GT(QFileInfo(Path()).size(), MaxQuestionFileSize);
    Sections loaded;
    LoadBankFile(Path(), loaded);
    EXPECT_TRUE(loaded == sections);
}

// No catalogue larger than all the memory the program can have was ever written: such a
// file is refused before a byte of it is read, even one that starts as the program's own.
TEST_F(QuestionFile, AFileLargerThanTheMemoryIsRefusedBeforeReading)
{
    const qint64 memory = MemoryForTheProgram();
    // One MiB more than the memory makes the two figures in the message differ by exactly one
    // after the cut to whole MiB, and the comparison in LoadBankFile is strict, so a file of just
    // the memory's size would pass it.
    const qint64 size = memory + 1024 * 1024;
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string start = Declaration + "<Interrogation><t Name=\"a\" Size=\"0\" ";
        ASSERT_EQ(f.write(start.data(), qint64(start.size())), qint64(start.size()));
        // Writing the start and then growing the file leaves a hole after it, so hardly any disk
        // space is used. Where the file system cannot hold a file of this length, the test is
        // skipped rather than failed.
        if (!f.resize(size)) {
            GTEST_SKIP() << "no sparse file of " << size << " bytes here";
        }
    }
    Sections buffer = { Section("keep", 0) };
    std::string message;
    try {
        LoadBankFile(Path(), buffer);
    } catch (const Error& e) {
        message = e.what();
    }
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0].Name, "keep");
    EXPECT_EQ(message,
        "Файл «" + Path().toStdString()
            + "» слишком велик для файла опросов: " + std::to_string(size / (1024 * 1024))
            + " МБ, а памяти у программы всего " + std::to_string(memory / (1024 * 1024)) + " МБ.");
}

// Two sections go in and one comes out: a load replaces the contents and does not append. The
// comparison covers the whole section, so a question or a count left over from "old1" would show.
TEST_F(QuestionFile, ReadReplacesWhatTheBufferHeld)
{
    Sections buffer = { Section("old1", 0, { Question("q", "a", 0, true) }), Section("old2", 0) };
    WriteFile(Path(), Doc("<t Name=\"new\" Size=\"0\" Enabled=\"0\" Root=\"0\"/>"));
    LoadBankFile(Path(), buffer);
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0], Section("new", 0));
}

TEST_F(QuestionFile, ReadOverALargerCatalogueGivesJustTheFile)
{
    // The buffer's memory is reused by the next read; nothing of the old contents may
    // show through, whatever it held and however the read before it ended.
    Sections old;
    // The old catalogue is larger than the file in each direction: four sections against two,
    // thirty questions against two, and longer texts. The Root of 3 and the score of 7 differ from
    // the values in the small file, so a field that was not overwritten would be seen.
    for (int i = 0; i < 4; ++i) {
        std::vector<TTest> tests;
        for (int k = 0; k < 30; ++k) {
            tests.push_back(Question(std::string(100, 'q'), std::string(200, 'a'), 7, k % 2 == 0));
        }
        old.push_back(Section(std::string(50, 'n'), 3, std::move(tests)));
    }
    const Sections file = {
        Section("x", 0, { Question("1", "", -1, false), Question("", "2", 0, true) }),
        Section("", 2),
    };
    SaveBank(file, Path(QStringLiteral("small.xml")));
    // The first question is good and the second has "?" for a score, so the reader fails after it
    // has taken in part of the file. That leaves the buffer in the half-read state the next load
    // has to cope with.
    WriteFile(Path(QStringLiteral("bad.xml")),
        Doc("<t Name=\"b\" Size=\"2\" Root=\"0\"><q " + std::string("Que=\"z\" Ans=\"z\"")
            + " Sco=\"0\" Ena=\"True\"/><q Que=\"y\" Ans=\"y\" Sco=\"?\" Ena=\"1\"/></t>"));

    Sections buffer = old;
    LoadBankFile(Path(QStringLiteral("small.xml")), buffer);
    EXPECT_EQ(buffer, file);

    buffer = old;
    // After an error the contents are unspecified and must not be used, but the buffer itself may
    // be passed to another load, which then gives the file's sections and no others.
    EXPECT_THROW(LoadBankFile(Path(QStringLiteral("bad.xml")), buffer), Error);
    LoadBankFile(Path(QStringLiteral("small.xml")), buffer);
    EXPECT_EQ(buffer, file);
}

// ---- Failures ----------------------------------------------------------------------------

struct BadFile
{
    const char* name;
    std::string bytes;
    const char* mentions; // a part of the message that must be there
};

std::string OneQuestion(const std::string& attributes)
{
    return Doc("<t Name=\"a\" Size=\"1\" Enabled=\"0\" Root=\"0\"><q " + attributes + "/></t>");
}

// A lone section as a self-closing tag; the attributes are pasted in, so a caller leaves out or
// spoils just the one it tests. A Size above 0 would fail on the child count.
std::string OneSection(const std::string& attributes)
{
    return Doc("<t " + attributes + "/>");
}

// The four attributes a question must have, all valid. Tests append others to it or repeat it, and
// the text has no space at either end, so added attributes must bring their own.
const std::string GoodQ = "Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\"True\"";

// One row for each kind of fault, from broken XML through missing or misspelt attributes to nodes
// in the wrong place. The expected part is "XML" where the parser itself refuses the file, and the
// attribute, the value or the kind of node where the XML is sound but the catalogue is not.
TEST_F(QuestionFile, MalformedFilesRaiseErrors)
{
    const BadFile cases[] = {
        { "empty file", "", "XML" },
        { "not XML", "hello", "XML" },
        { "truncated", Declaration + "<Interrogation><t Name=\"a\" Size=\"0\"", "XML" },
        { "mismatched tags", Declaration + "<Interrogation></Interrogatio>", "строка 2" },
        { "two roots", Declaration + "<a/><b/>", "XML" },
        { "raw control character", OneSection("Name=\"a\x01\" Size=\"0\" Root=\"0\""), "XML" },
        { "forbidden character reference", OneSection("Name=\"&#1;\" Size=\"0\" Root=\"0\""),
            "XML" },
        { "undefined entity", OneSection("Name=\"&nbsp;\" Size=\"0\" Root=\"0\""), "XML" },
        { "unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><Interrogation/>",
            "XML" },
        { "bad UTF-8",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interrogation><t Name=\"\xC0\""
            " Size=\"0\" Root=\"0\"/></Interrogation>",
            "XML" },
        { "missing Name", OneSection("Size=\"0\" Root=\"0\""), "Name" },
        { "missing Size", OneSection("Name=\"a\" Root=\"0\""), "Size" },
        { "missing Root", OneSection("Name=\"a\" Size=\"0\""), "Root" },
        { "prefixed Name only", OneSection("xmlns:p=\"urn:x\" p:Name=\"a\" Size=\"0\" Root=\"0\""),
            "Name" },
        { "missing Que", OneQuestion("Ans=\"a\" Sco=\"0\" Ena=\"True\""), "Que" },
        { "missing Ans", OneQuestion("Que=\"q\" Sco=\"0\" Ena=\"True\""), "Ans" },
        { "missing Sco", OneQuestion("Que=\"q\" Ans=\"a\" Ena=\"True\""), "Sco" },
        { "missing Ena", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"0\""), "Ena" },
        { "empty Size", OneSection("Name=\"a\" Size=\"\" Root=\"0\""), "Size" },
        { "word Size", OneSection("Name=\"a\" Size=\"two\" Root=\"0\""), "two" },
        { "fraction Root", OneSection("Name=\"a\" Size=\"0\" Root=\"1.5\""), "1.5" },
        { "leading space", OneSection("Name=\"a\" Size=\" 0\" Root=\"0\""), "Size" },
        { "trailing space", OneSection("Name=\"a\" Size=\"0\" Root=\"0 \""), "Root" },
        { "hexadecimal", OneSection("Name=\"a\" Size=\"0x1\" Root=\"0\""), "Size" },
        { "sign alone", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"-\" Ena=\"True\""), "Sco" },
        { "above int32", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"2147483648\" Ena=\"True\""),
            "2147483648" },
        { "below int32", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"-2147483649\" Ena=\"True\""),
            "Sco" },
        { "word Ena", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\"yes\""), "yes" },
        { "empty Ena", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\"\""), "Ena" },
        { "fraction Ena", OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\"1.0\""), "Ena" },
        { "negative Size", OneSection("Name=\"a\" Size=\"-1\" Root=\"0\""), "Size" },
        { "Size beyond children",
            Doc("<t Name=\"a\" Size=\"3\" Enabled=\"0\" Root=\"0\"><q " + GoodQ + "/><q " + GoodQ
                + "/></t>"),
            "3" },
        { "comment among sections",
            Doc("<t Name=\"a\" Size=\"0\" Root=\"0\"/><!-- c --><t Name=\"b\" Size=\"0\" "
                "Root=\"0\"/>"),
            "комментарий" },
        { "comment among questions",
            Doc("<t Name=\"a\" Size=\"2\" Root=\"0\"><!-- c --><q " + GoodQ + "/></t>"),
            "комментарий" },
        { "instruction among sections", Doc("<?pi data?>"), "инструкция" },
        { "text among sections", Doc("words"), "текст" },
        { "text among questions", Doc("<t Name=\"a\" Size=\"1\" Root=\"0\"> x </t>"), "текст" },
        { "CDATA among sections", Doc("<![CDATA[ ]]>"), "CDATA" },
        { "bad question after a good one",
            Doc("<t Name=\"a\" Size=\"2\" Root=\"0\"><q " + GoodQ
                + "/><q Que=\"q\" Ans=\"a\" Sco=\"x\" Ena=\"True\"/></t>"),
            "вопрос 2" },
        { "bad second section",
            Doc("<t Name=\"a\" Size=\"0\" Root=\"0\"/><t Name=\"b\" Size=\"0\" Root=\"?\"/>"),
            "раздел 2" },
    };
    // Only a part of the wording is checked here, so the messages may be rephrased as long as they
    // name the culprit. The name of the file must be in all of them. Numbers in messages start at
    // 1: the bad question after a good one is вопрос 2, not 1.
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(c.bytes);
        ASSERT_FALSE(message.empty()) << "no error";
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_NE(message.find("questions.qls"), std::string::npos) << message;
    }
}

// A section and a question carry the format's attributes and XML's own, nothing else: an
// attribute the reader does not know is refused, naming it. Namespace declarations are no
// attributes of the element, and "Enabled" may be left out; what the reader never reads as
// a section or a question (a child past Size, what lies inside a question) is not looked at.
TEST_F(QuestionFile, UnknownAttributesAreRefused)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* fault; // what follows the file's name in the message
    };
    // The opening shared by the messages of this test. The whole text is compared, so the place in
    // brackets, the wording and the list of permitted attributes are fixed here.
    const std::string file = "Ошибка в файле опросов «" + Path().toStdString() + "» ";
    // In the prefixed row the question has p:Que and no plain Que, so two faults could be told;
    // the unknown attribute wins over the missing one. A prefix thus makes a different attribute,
    // even when the rest of the name is one the format has. In the last row the bad Size of the
    // first section comes before the unknown attribute of the second.
    const Case cases[] = {
        { "of a section", OneSection("Name=\"a\" Size=\"0\" Enabled=\"0\" Root=\"0\" Extra=\"x\""),
            "(раздел 1, строка 2): неизвестный атрибут «Extra» (у раздела бывают только Name, "
            "Size, Enabled и Root)." },
        { "a question's on a section", OneSection("Name=\"a\" Size=\"0\" Root=\"0\" Que=\"q\""),
            "(раздел 1, строка 2): неизвестный атрибут «Que» (у раздела бывают только Name, Size, "
            "Enabled и Root)." },
        { "of a question", OneQuestion(GoodQ + " id=\"7\""),
            "(раздел 1, вопрос 1, строка 2): неизвестный атрибут «id» (у вопроса бывают только "
            "Que, Ans, Sco и Ena)." },
        { "prefixed", OneQuestion("xmlns:p=\"urn:x\" p:Que=\"q\" Ans=\"a\" Sco=\"0\" Ena=\"True\""),
            "(раздел 1, вопрос 1, строка 2): неизвестный атрибут «p:Que» (у вопроса бывают только "
            "Que, Ans, Sco и Ena)." },
        { "not one of XML's own", OneSection("xml:colour=\"red\" Name=\"a\" Size=\"0\" Root=\"0\""),
            "(раздел 1, строка 2): неизвестный атрибут «xml:colour» (у раздела бывают только "
            "Name, Size, Enabled и Root)." },
        { "of the root",
            Declaration + "<Interrogation version=\"2\"><t Name=\"a\" Size=\"0\" Root=\"0\"/>"
                + "</Interrogation>",
            "(строка 2): неизвестный атрибут «version» у корневого элемента (у него атрибутов не "
            "бывает)." },
        // The first fault in the file is the one told.
        { "after a fault of an earlier section",
            Doc("<t Name=\"a\" Size=\"x\" Root=\"0\"/><t Name=\"b\" Size=\"0\" Root=\"0\" "
                "Extra=\"x\"/>"),
            "(раздел 1, строка 2): значение «x» атрибута «Size» не является целым числом." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.bytes), file + c.fault);
    }

    // Shows what is let through: namespace declarations, xml:space, xml:id, xml:base and xml:lang,
    // and a missing Enabled. The section has six attributes, below the limit of eight tested in
    // CrowdedElementsAreRefusedAtOnce. The attributes "any" and "odd" belong to nodes the reader
    // does not look at.
    const Sections loaded = Load(Declaration
        + "<Interrogation xmlns=\"urn:memoral\" xmlns:x=\"urn:x\" xml:lang=\"ru\">"
          "<t xml:space=\"default\" xml:id=\"s1\" xml:base=\"b\" Name=\"a\" Size=\"1\" "
          "Root=\"0\"><q xml:lang=\"en\" "
        + GoodQ + "><x:note any=\"thing\"/></q><q Que=\"past Size\" odd=\"1\"/></t>"
        + "</Interrogation>");
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].Size(), 1);
    EXPECT_EQ(loaded[0].Tests[0], Question("q", "a", 0, true));
}

// libxml2 compares each attribute of an element with all those before it, so an element
// with millions of them took minutes: one with more than any element of the format can
// carry is refused before the parse, wherever it is, in every encoding the file may have.
// (The time is measured in the benchmarks.)
TEST_F(QuestionFile, CrowdedElementsAreRefusedAtOnce)
{
    // Gives a0, a1 and so on with empty values, each after a space, so that the result can follow
    // a tag name or another attribute. The names differ because a repeated attribute would be an
    // XML error and hide the refusal under test.
    auto attributes = [](int count) {
        std::string a;
        for (int i = 0; i < count; ++i) {
            a += " a" + std::to_string(i) + "=\"\"";
        }
        return a;
    };
    // Widens each ASCII character to two bytes by adding a zero before or after it. That is right
    // for ASCII alone: a byte of a longer UTF-8 sequence would become a character of its own. No
    // byte-order mark is added; a case that wants one puts it in front.
    auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string out;
        for (const char c : ascii) {
            out += bigEndian ? std::string { '\0', c } : std::string { c, '\0' };
        }
        return out;
    };
    // Four bytes for each ASCII character, the value in the last of them, so the big end comes
    // first.
    auto ucs4 = [](const std::string& ascii) {
        std::string out;
        for (const char c : ascii) {
            out += std::string { '\0', '\0', '\0', c };
        }
        return out;
    };
    // EBCDIC (IBM037) is one the look before the parse cannot read: the reader then counts
    // the attributes libxml2 hands over.
    auto ebcdic = [](const std::string& ascii) {
        // The table is indexed by the character's code less 0x20, so it starts at the space. A
        // control character would read before its beginning, which is why the loop below treats
        // the line break apart; other control characters must not be passed in.
        static const char printable[] = "\x40\x5A\x7F\x7B\x5B\x6C\x50\x7D\x4D\x5D\x5C\x4E\x6B"
                                        "\x60\x4B\x61\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9"
                                        "\x7A\x5E\x4C\x7E\x6E\x6F\x7C\xC1\xC2\xC3\xC4\xC5\xC6"
                                        "\xC7\xC8\xC9\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xE2"
                                        "\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xBA\xE0\xBB\xB0\x6D\x79"
                                        "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x91\x92\x93\x94"
                                        "\x95\x96\x97\x98\x99\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9"
                                        "\xC0\x4F\xD0\xA1";
        std::string out;
        for (const char c : ascii) {
            out += c == '\n' ? '\x25' : printable[c - 0x20];
        }
        return out;
    };
    const std::string crowded
        = "<Interrogation>\n<t Name=\"a\" Size=\"0\" Root=\"0\"" + attributes(6) + "/>";
    const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct Case
    {
        const char* name;
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        { "three million on a section",
            Doc("\n<t Name=\"a\" Size=\"0\" Root=\"0\"" + attributes(3000000) + "/>"), 3 },
        { "one too many on a question", OneQuestion(GoodQ + attributes(5)), 2 },
        { "namespace declarations on the root",
            Declaration + "\n\n<Interrogation xmlns=\"urn:a\" xmlns:a=\"urn:a\" xmlns:b=\"urn:b\""
                + " xmlns:c=\"urn:c\" xmlns:d=\"urn:d\" xmlns:e=\"urn:e\" xmlns:f=\"urn:f\""
                + " xmlns:g=\"urn:g\" xmlns:h=\"urn:h\"/>",
            4 },
        { "where nothing is read",
            Doc("<t Name=\"a\" Size=\"1\" Root=\"0\"><q " + GoodQ + ">\n<deep" + attributes(100000)
                + "/></q></t>"),
            3 },
        { "in a broken file", Declaration + "<Interrogation>\n<t" + attributes(9) + "><", 3 },
        { "UTF-16 with a mark", "\xFF\xFE" + utf16(utf8Declaration + crowded, false), 3 },
        { "UTF-16, big end first", utf16(utf8Declaration + crowded, true), 3 },
        { "EBCDIC", ebcdic("<?xml version=\"1.0\" encoding=\"IBM037\"?>\n" + crowded), 3 },
        { "UCS-4", ucs4("<?xml version=\"1.0\" encoding=\"UCS-4\"?>\n" + crowded), 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same message is expected whatever the encoding and whether the count was made before
        // the parse or during it, so a user cannot tell the two ways apart.
        EXPECT_EQ(LoadError(c.bytes),
            "Файл «" + Path().toStdString() + "» не является файлом опросов (строка "
                + std::to_string(c.line)
                + "): у элемента больше 8 атрибутов, а у элементов файла опросов их не больше "
                  "четырёх.");
    }

    // Eight are still read, and what only looks like attributes is none: in comments,
    // CDATA, instructions, the document type declaration and attribute values.
    const std::string lookalike = "x" + attributes(20);
    // The first section has exactly eight real attributes: four of XML's own and Name, Size,
    // Enabled and Root. Its name holds nine more that are just text in a value, with single quotes
    // and a bare ">" that do not end it. A count that lost track of quotes, comments or CDATA
    // would refuse this file.
    const Sections loaded = Load(Declaration + "<!DOCTYPE Interrogation [<!ELEMENT t ANY>"
        + "<!-- <t" + lookalike + "> --><?pi <t" + lookalike + ">?>]>\n<!--<t" + lookalike
        + ">--><?pi <t" + lookalike + ">?><Interrogation>"
        + "<t xml:space=\"default\" xml:lang=\"ru\" xml:id=\"s\" xml:base=\"b\" Name=\"&lt;t a='1' "
          "b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'>\" Size=\"0\" Enabled=\"0\" "
          "Root=\"0\"/><t Name=\"b\" Size=\"1\" Root=\"0\"><q "
        + GoodQ + "><![CDATA[<t" + lookalike + ">]]></q></t></Interrogation>");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Name, "<t a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9'>");
}

// The parser's errors are worded in Russian, with the line they were found on.
TEST_F(QuestionFile, XmlErrorsAreWordedInRussian)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason; // what follows the file's name in the message
    };
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const Case cases[] = {
        { "empty file", "", "(строка 1): документ пуст" },
        { "no element", "hello", "(строка 1): ожидался открывающий тег, а знак «<» не найден" },
        { "tag mismatch", Declaration + "<Interrogation>\n<t>\n</q></Interrogation>",
            "(строка 4): открывающий тег «t» (строка 3) закрыт тегом «q»" },
        { "cut short", Declaration + "<Interrogation>\n<t Name=\"a\">",
            "(строка 3): файл обрывается внутри элемента «t» (начат в строке 3)" },
        { "two roots", Declaration + "<a/>\n<b/>",
            "(строка 3): лишнее содержимое после конца документа" },
        { "attribute twice", OneSection("Name=\"a\" Name=\"b\" Size=\"0\" Root=\"0\""),
            "(строка 2): атрибут «Name» указан дважды" },
        { "attribute without quotes", OneSection("Name=a"),
            "(строка 2): значение атрибута не заключено в кавычки" },
        { "attribute without value", OneSection("Name"),
            "(строка 2): у атрибута «Name» нет значения" },
        { "unclosed attribute", Declaration + "<Interrogation><t Name=\"a/>",
            "(строка 2): значение атрибута не закрыто кавычкой" },
        { "raw < in attribute", OneSection("Name=\"<\""),
            "(строка 2): знак «<» в значении атрибута не заменён на «&lt;»" },
        { "no space between attributes", OneSection("Name=\"a\"Size=\"0\""),
            "(строка 2): неверная запись атрибутов (нет пробела или знака «=»)" },
        { "undefined entity", OneSection("Name=\"&nbsp;\" Size=\"0\" Root=\"0\""),
            "(строка 2): сущность «nbsp» не объявлена" },
        { "raw control character", OneSection("Name=\"a\x01\" Size=\"0\" Root=\"0\""),
            "(строка 2): недопустимый в XML символ в значении атрибута" },
        { "raw control character in text", Declaration + "<Interrogation>\n\x02</Interrogation>",
            "(строка 3): недопустимый в XML символ с кодом 2" },
        { "forbidden character reference", OneSection("Name=\"&#1;\" Size=\"0\" Root=\"0\""),
            "(строка 2): ссылка на недопустимый в XML символ" },
        { "bad UTF-8",
            utf8 + "<Interrogation><t Name=\"\xC0\" Size=\"0\" Root=\"0\"/></Interrogation>",
            "(строка 2): текст файла не в кодировке UTF-8, а другой кодировки объявление XML не "
            "указывает" },
        { "unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><Interrogation/>",
            "(строка 1): кодировка «x-no-such» не поддерживается" },
        { "unclosed comment", Declaration + "<Interrogation>\n<!-- c</Interrogation>",
            "(строка 3): комментарий не закрыт" },
        { "bad element name", Declaration + "<Interrogation><1/></Interrogation>",
            "(строка 2): неверное имя элемента" },
        { "late declaration", "<Interrogation/>\n" + Declaration,
            "(строка 2): объявление XML допустимо только в начале документа" },
        { "undeclared prefix of an element", Doc("<p:t Name=\"a\" Size=\"0\" Root=\"0\"/>"),
            "(строка 2): префикс пространства имён «p» у элемента «t» не объявлен" },
        { "undeclared prefix of an attribute",
            OneSection("p:Extra=\"x\" Name=\"a\" Size=\"0\" Root=\"0\""),
            "(строка 2): префикс пространства имён «p» у атрибута «Extra» элемента «t» не "
            "объявлен" },
        { "unknown version", "<?xml version=\"2.0\" encoding=\"windows-1251\"?>\n<Interrogation/>",
            "(строка 1): версия XML «2.0» не поддерживается" },
        // An editor added the mark of UTF-8 to a windows-1251 file: the mark decides, and
        // the message says so rather than that no encoding is declared.
        { "UTF-8 mark over a windows-1251 declaration",
            "\xEF\xBB\xBF" + Declaration
                + "<Interrogation><t Name=\"\xC2\xF1\xE5\" Size=\"0\" "
                  "Root=\"0\"/></Interrogation>",
            "(строка 2): текст файла не в кодировке UTF-8, которую задаёт метка порядка байтов "
            "в его начале; объявленная в файле кодировка «windows-1251» при такой метке не "
            "действует" },
        { "UTF-8 mark over a declaration in single quotes",
            "\xEF\xBB\xBF<?xml version='1.0' encoding = 'CP1251'?>\n<Interrogation><t "
            "Name=\"\xC2\xF1\xE5\" Size=\"0\" Root=\"0\"/></Interrogation>",
            "(строка 2): текст файла не в кодировке UTF-8, которую задаёт метка порядка байтов "
            "в его начале; объявленная в файле кодировка «CP1251» при такой метке не действует" },
        { "UTF-8 mark over a UTF-8 declaration",
            "\xEF\xBB\xBF" + utf8
                + "<Interrogation><t Name=\"\xC2\xF1\xE5\" Size=\"0\" "
                  "Root=\"0\"/></Interrogation>",
            "(строка 2): текст файла не в кодировке UTF-8, а другой кодировки объявление XML не "
            "указывает" },
    };
    // The whole message is compared, unlike in MalformedFilesRaiseErrors, so any change of
    // wording, quotes or line number has to be made in the table as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(c.bytes);
        EXPECT_EQ(message,
            "Файл «" + Path().toStdString() + "» не является правильным XML-документом " + c.reason)
            << message;
    }
}

TEST_F(QuestionFile, HugeSizeFailsWithoutAllocating)
{
    // Two billion questions would need far more memory than a test has; the count of the
    // children is checked first, so this fails at once.
    for (const char* size : { "2000000000", "2147483647" }) {
        SCOPED_TRACE(size);
        // A steady clock does not follow changes of the system time, so the measured span is real.
        // The section holds one question while it claims two billion; the message must name the
        // claimed number.
        const auto start = std::chrono::steady_clock::now();
        const std::string message = LoadError(Doc("<t Name=\"a\" Size=\""s + size
            + "\" Enabled=\"0\" Root=\"0\"><q " + GoodQ + "/></t>"));
        EXPECT_NE(message.find(size), std::string::npos) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST_F(QuestionFile, ChildCountIsCheckedBeforeTheQuestions)
{
    // A section claiming more questions than it has child nodes fails on the count, even
    // when one of the nodes it has is wrong; with enough nodes the first wrong one counts.
    const std::string badSco = "<q Que=\"q\" Ans=\"a\" Sco=\"x\" Ena=\"True\"/>";
    // In the first two rows there are two child nodes for a Size of 3, and the count is reported
    // although the first or second node is faulty as well. With a Size of 2 the count passes, and
    // the first faulty node in file order is named: the question in one row, the instruction in
    // the other.
    const BadFile cases[] = {
        { "comment, too few",
            Doc("<t Name=\"a\" Size=\"3\" Root=\"0\"><!-- c --><q " + GoodQ + "/></t>"),
            "дочерних узлов только 2" },
        { "bad question, too few",
            Doc("<t Name=\"a\" Size=\"3\" Root=\"0\">" + badSco + "<q " + GoodQ + "/></t>"),
            "дочерних узлов только 2" },
        { "bad question, enough",
            Doc("<t Name=\"a\" Size=\"2\" Root=\"0\">" + badSco + "<!-- c --></t>"), "вопрос 1" },
        { "second wrong node is not reported",
            Doc("<t Name=\"a\" Size=\"2\" Root=\"0\"><?pi?>" + badSco + "</t>"), "инструкция" },
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(c.bytes);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// The second <t> is not closed before the root's end tag, so the file is broken after the first
// fault of the catalogue. The error must be the parser's: the catalogue's own complaints are held
// back until the whole file has proved well-formed.
TEST_F(QuestionFile, BrokenXmlIsReportedBeforeTheCatalogue)
{
    // The first section lacks its Name, but the file is not well-formed further on.
    const std::string message = LoadError(Declaration
        + "<Interrogation><t Size=\"0\" Root=\"0\"/><t Name=\"b\" Size=\"0\" Root=\"0\">"
          "</Interrogation>");
    EXPECT_NE(message.find("XML"), std::string::npos) << message;
    EXPECT_EQ(message.find("Name"), std::string::npos) << message;
}

TEST_F(QuestionFile, AdjacentCdataSectionsAreOneNode)
{
    // Whitespace between elements is dropped unless xml:space keeps it, so CDATA sections
    // with only whitespace between them make one child node.
    const BadFile cases[] = {
        { "side by side", Doc("<t Name=\"a\" Size=\"3\" Root=\"0\"><![CDATA[a]]><![CDATA[b]]></t>"),
            "дочерних узлов только 1" },
        { "whitespace between",
            Doc("<t Name=\"a\" Size=\"3\" Root=\"0\"><![CDATA[a]]> \r\n <![CDATA[b]]></t>"),
            "дочерних узлов только 1" },
        { "whitespace kept",
            Doc("<t Name=\"a\" Size=\"3\" Root=\"0\" xml:space=\"preserve\"><![CDATA[a]]> "
                "<![CDATA[b]]></t>"),
            "дочерних узлов только 2" },
        { "comment between",
            Doc("<t Name=\"a\" Size=\"3\" Root=\"0\"><![CDATA[a]]><!-- c --><![CDATA[b]]></t>"),
            "вместо элемента вопроса — раздел CDATA" },
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(c.bytes);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

TEST_F(QuestionFile, LinesOfNodesOutOfPlace)
{
    struct Case
    {
        const char* name;
        std::string body; // after the declaration line
        const char* mentions;
    };
    const Case cases[] = {
        // Text takes the line where its first piece ends, after the line breaks in it.
        { "text", "<Interrogation>\n\n  stray\n</Interrogation>", "строка 5" },
        // Blanks before a line break are dropped: the text node starts on the next line.
        { "text after blanks and CRLF", "<Interrogation>  \r\n  stray</Interrogation>",
            "строка 3" },
        { "comment on its line",
            "<Interrogation>\n<t Name=\"a\" Size=\"0\" Root=\"0\"/>\n<!-- c -->"
            "</Interrogation>",
            "раздел 2, строка 4" },
        // A CDATA section has no line of its own: the node before it, or its parent, lends one.
        { "CDATA after a section",
            "<Interrogation>\n<t Name=\"a\" Size=\"0\" Root=\"0\"/>\n\n"
            "<![CDATA[x]]></Interrogation>",
            "раздел 2, строка 3" },
        { "CDATA first", "<Interrogation>\n\n<![CDATA[x]]></Interrogation>", "раздел 1, строка 2" },
        { "question CDATA",
            "<Interrogation>\n<t Name=\"a\" Size=\"1\" Root=\"0\">\n<![CDATA[x]]>"
            "</t></Interrogation>",
            "вопрос 1, строка 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(Declaration + c.body);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// Rules about the document as a whole are kept even though the reader makes no use of identifiers
// or element declarations. "1a" fails because an XML name cannot begin with a digit, and an
// identifier must be unique across sections and questions alike, as the second row has one on
// each.
TEST_F(QuestionFile, TreeBuilderChecksStillApply)
{
    const BadFile cases[] = {
        { "xml:id not a name", OneSection("xml:id=\"1a\" Name=\"a\" Size=\"0\" Root=\"0\""),
            "значение «1a» атрибута xml:id не является именем" },
        { "xml:id twice",
            Doc("<t xml:id=\"s\" Name=\"a\" Size=\"1\" Root=\"0\"><q xml:id=\"s\" " + GoodQ
                + "/></t>"),
            "идентификатор «s» уже определён" },
        { "element declared twice",
            Declaration + "<!DOCTYPE Interrogation [<!ELEMENT t ANY><!ELEMENT t EMPTY>]>"
                + "<Interrogation/>",
            "элемент «t» объявлен дважды" },
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError(c.bytes);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_NE(message.find("XML"), std::string::npos) << message;
    }
    // The accepted counterpart: a document type declaration with one element declaration, and two
    // different identifiers. What is refused in a declaration is entities and attribute lists, not
    // its mere presence.
    const Sections loaded = Load(Declaration + "<!DOCTYPE Interrogation [<!ELEMENT t ANY>]>"
        + "<Interrogation><t xml:id=\"s1\" Name=\"a\" Size=\"1\" Root=\"0\"><q xml:id=\"q1\" "
        + GoodQ + "/></t></Interrogation>");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Size(), 1);
}

// ---- Texts -------------------------------------------------------------------------------

std::string EveryByte()
{
    // Holds the bytes 0 to 255 in order, a zero first. The string must be passed on with its
    // length; as a C string it would read as empty.
    std::string s;
    for (int b = 0; b < 256; ++b) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

// Section 0 carries all the bytes in one run, and section b + 1 is for byte b, so a failure traced
// at 153 points to byte 152, or 0x98. The scores and flags vary with b as well, and "<" or ">"
// next to the byte checks an escape beside another escape.
TEST_F(QuestionFile, EveryByteRoundTripsInEveryText)
{
    const std::string all = EveryByte();
    Sections sections = { Section(all, 0, { Question(all, all, 0, true) }) };
    // Each byte alone too, and between other characters, in each of the three texts.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        sections.push_back(Section(one, 0,
            { Question(one, "x" + one + "y", b, b % 2 == 0),
                Question("<" + one, one + ">", 0, false) }));
    }
    const Sections loaded = RoundTrip(sections);
    ASSERT_EQ(loaded.size(), sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded[i], sections[i]);
    }
}

TEST_F(QuestionFile, EscapesAtEveryPositionRoundTrip)
{
    // The writer scans texts in blocks; a byte needing an escape must be found wherever it
    // falls: first, last, at a block boundary, in the overlapping tail of a block.
    Sections sections = { Section("r", 0) };
    std::vector<TTest> tests;
    // One of each kind of byte that needs a reference, among 0xE0 bytes that go out as they are.
    // Lengths 1 to 40 have 820 positions in all, so seven special bytes give 5740 questions.
    for (const char special : { '&', '<', '"', '\x01', '\n', '\x98', '\x1F' }) {
        for (size_t length = 1; length <= 40; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string text(length, '\xE0');
                text[at] = special;
                // The doubled text has the special byte twice, at positions at and length + at.
                // With length 5 and at 2 that is 2 and 7 of ten bytes, so a scan that stops after
                // its first find would lose the second.
                tests.push_back(Question(text, text + text, 0, false));
            }
        }
    }
    sections.push_back(Section("s", 0, std::move(tests)));
    EXPECT_EQ(RoundTrip(sections), sections);
}

TEST_F(QuestionFile, WrittenFileIsValidXmlWithoutRawControls)
{
    const std::string all = EveryByte();
    SaveBank({ Section(all, 0, { Question(all, all, 0, true) }) }, Path());
    const std::string bytes = ReadFile(Path());
    // A line break is the one control byte allowed raw, since it ends the declaration and the
    // file; those inside the texts must have become &#10;. A raw tab or CR would fail here too.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 || b == '\n') << "raw byte " << int(b);
        EXPECT_NE(b, 0x98) << "raw 0x98";
    }
    // The private-use references are 0xE000 plus the byte: 57344 for 0x00, 57345 for 0x01 and
    // 57375 for 0x1F, the last of the range. 0x98 has a reference of its own, &#152;.
    for (const char* reference : { "&#9;", "&#10;", "&#13;", "&#152;", "&#57344;", "&#57345;",
             "&#57375;", "&amp;", "&lt;", "&gt;", "&quot;" }) {
        EXPECT_NE(bytes.find(reference), std::string::npos) << reference;
    }
    // Plain libxml2 with its default settings takes it as well-formed XML.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name), "Interrogation");
    xmlFreeDoc(doc);
}

// A raw line break in an attribute value would come back as a space, so these texts survive only
// through references. The cases mix CR LF, lone CR and lone LF, and have line breaks and spaces at
// both ends, where trimming or merging would show. Each text is tried as a name, a question and an
// answer.
TEST_F(QuestionFile, LineBreaksRoundTrip)
{
    const std::string texts[] = {
        "line 1\nline 2",
        "line 1\r\nline 2\r\n",
        "line 1\rline 2",
        "\n\r\n\r\r\n\n",
        "\ttab  two spaces   three ",
        " leading and trailing ",
    };
    Sections sections = { Section("r", 0) };
    for (const std::string& t : texts) {
        sections.push_back(Section(t, 0, { Question(t, t, 0, true) }));
    }
    EXPECT_EQ(RoundTrip(sections), sections);
}

TEST_F(QuestionFile, LongTextsRoundTrip)
{
    // Long enough to cross every internal buffer of the encoder and decoder, with Cyrillic
    // characters (two UTF-8 bytes) landing on the chunk boundaries.
    std::string longText;
    // One character in seven steps through byte values that include controls and markup, the
    // others through 0xC0 to 0xFF. Escapes of different lengths thus shift the rest of the text,
    // so block edges do not fall at the same point of a character each time.
    for (int i = 0; i < 300000; ++i) {
        longText.push_back(static_cast<char>(i % 7 == 0 ? (i % 256) : 0xC0 + (i % 64)));
    }
    std::string huge(11 * 1000 * 1000, '\xE0'); // beyond libxml2's default text limit
    huge[5] = '\n';
    // The two texts change places between the questions, so each is read both as a question and as
    // an answer, and a long value follows another long one directly.
    const Sections sections = { Section(
        longText, 0, { Question(longText, huge, 1, true), Question(huge, longText, 2, false) }) };
    EXPECT_EQ(RoundTrip(sections), sections);
}

TEST_F(QuestionFile, DeclaredEncodingIsHonoured)
{
    const std::string cyrillic = Utf8ToCp1251("Всё №1");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // A template with "%" in place of each text. It closes the root but does not open it, because
    // the cases below differ in what comes before: a declaration, a byte-order mark or nothing.
    const std::string body = "<t Name=\"%\" Size=\"1\" Enabled=\"1\" Root=\"0\">"
                             "<q Que=\"%\" Ans=\"%\" Sco=\"0\" Ena=\"True\"/></t></Interrogation>";
    auto fill = [&](const std::string& text) {
        std::string s = body;
        // Each round replaces the first "%" left. The inserted text must not contain one itself,
        // or the loop would find it again and not end.
        for (size_t p; (p = s.find('%')) != std::string::npos;) {
            s.replace(p, 1, text);
        }
        return s;
    };
    // The same text is written in five ways, and all must come back as the same Windows-1251
    // bytes. In the KOI8-R row the literal is split after \x23, since a "1" straight after it
    // would be read as part of the hexadecimal escape. The references in the ISO-8859-1 row stand
    // for Unicode characters, whatever encoding is declared.
    const Case cases[] = {
        { "UTF-8 declared",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interrogation>" + fill("Всё №1") },
        { "UTF-8 by default", "<Interrogation>" + fill("Всё №1") },
        { "UTF-8 with BOM", "\xEF\xBB\xBF<Interrogation>" + fill("Всё №1") },
        { "KOI8-R",
            "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><Interrogation>"
                + fill("\xF7\xD3\xA3 \x23"
                       "1") },
        { "character references",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Interrogation>"
                + fill("&#x412;&#1089;&#1105; &#8470;1") },
        { "windows-1251, other spelling",
            "<?xml version=\"1.0\" encoding=\"CP1251\"?><Interrogation>" + fill(cyrillic) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sections loaded = Load(c.bytes);
        ASSERT_EQ(loaded.size(), 1u);
        ASSERT_EQ(loaded[0].Size(), 1);
        if (std::string(c.name) == "KOI8-R") {
            // KOI8-R has no "№": it was written as '#'.
            EXPECT_EQ(loaded[0].Name, Utf8ToCp1251("Всё #1"));
            continue;
        }
        EXPECT_EQ(loaded[0].Name, cyrillic);
        EXPECT_EQ(loaded[0].Tests[0].Que, cyrillic);
        EXPECT_EQ(loaded[0].Tests[0].Ans, cyrillic);
    }
}

// An editor that saved a file in Unicode kept its windows-1251 declaration and put a
// byte-order mark before it: the mark tells how the file is written.
TEST_F(QuestionFile, ByteOrderMarkOverridesTheDeclaration)
{
    // The text has Cyrillic letters, quotation marks, "№" and a reference, so both the conversion
    // and the reference must be handled for the names and texts to match below.
    const std::string text = "Все «вопросы» №1 &amp; ответы";
    const std::string utf8 = Declaration + "<Interrogation><t Name=\"" + text
        + "\" Size=\"1\" Enabled=\"1\" Root=\"0\">\n<q Que=\"" + text + "\" Ans=\"" + text
        + "\" Sco=\"-2\" Ena=\"True\"/></t>\n<t Name=\"" + text
        + "\" Size=\"0\" Enabled=\"0\" Root=\"0\"/></Interrogation>\n";
    // Writes the mark and then each 16-bit unit, high or low byte first. The mark and the units
    // use the same order; the windows-1251 declaration stays in the text and contradicts them
    // both.
    auto utf16 = [&](bool bigEndian) {
        const QString unicode = QString::fromUtf8(utf8);
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar ch : unicode) {
            const char high = static_cast<char>(ch.unicode() >> 8);
            const char low = static_cast<char>(ch.unicode() & 0xFF);
            out += bigEndian ? std::string { high, low } : std::string { low, high };
        }
        return out;
    };
    std::string cp1251 = utf8;
    // Replaces the UTF-8 text by a run of 0x01 bytes and then that run by the Windows-1251 bytes.
    // Both loops end because neither replacement contains the string being searched for. The tags
    // are ASCII and need no change.
    for (size_t at; (at = cp1251.find(text)) != std::string::npos;) {
        cp1251.replace(at, text.size(), std::string(20, '\x01'));
    }
    for (size_t at; (at = cp1251.find(std::string(20, '\x01'))) != std::string::npos;) {
        cp1251.replace(at, 20, Utf8ToCp1251(text));
    }
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "UTF-8 mark", "\xEF\xBB\xBF" + utf8 },
        { "UTF-16 LE mark", utf16(false) },
        { "UTF-16 BE mark", utf16(true) },
        { "no mark: the declaration holds", cp1251 },
    };
    const std::string expected = Utf8ToCp1251("Все «вопросы» №1 & ответы");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sections loaded = Load(c.bytes);
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].Name, expected);
        EXPECT_EQ(loaded[1].Name, expected);
        ASSERT_EQ(loaded[0].Size(), 1);
        EXPECT_EQ(loaded[0].Tests[0].Que, expected);
        EXPECT_EQ(loaded[0].Tests[0].Ans, expected);
        EXPECT_EQ(loaded[0].Tests[0].Sco, -2);
        // Lines are counted in the decoded text, whatever the mark.
        const std::string broken = c.bytes.substr(0, c.bytes.size() / 4 * 2);
        EXPECT_NE(LoadError(broken).find("строка"), std::string::npos) << LoadError(broken);
    }
}

TEST_F(QuestionFile, AmpersandsInValues)
{
    // An ampersand may come from "&amp;" or "&#38;", next to text that looks like a
    // reference, and in ASCII or Cyrillic surroundings.
    struct Case
    {
        const char* written;
        const char* read;
    };
    // A value must be decoded exactly once. "&#38;amp;" is an ampersand followed by the letters
    // "amp;", so it reads as "&amp;" and not as "&"; decoding the result again would lose that.
    // The last three rows end in something that starts like a reference and stops short, which
    // must not send a search past the end of the value.
    const Case cases[] = {
        { "&amp;", "&" },
        { "&#38;", "&" },
        { "&#x26;", "&" },
        { "&amp;#38;", "&#38;" },
        { "&#38;amp;", "&amp;" },
        { "&#38;#38;", "&#38;" },
        { "a&amp;b&lt;c", "a&b<c" },
        { "&amp;&#38;&amp;", "&&&" },
        { "\xC0&amp;\xFF&#38;#38;\xE0", "\xC0&\xFF&#38;\xE0" },
        { "x&#38;", "x&" },
        { "&#38;#", "&#" },
        { "&#38;#3", "&#3" },
        { "&#38;#38", "&#38" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string v = c.written;
        // The value fills the name and the question completely and stands between dashes in the
        // answer, so it is tried both at the edges of a text and inside one.
        const Sections loaded = Load(Doc("<t Name=\"" + v + "\" Size=\"1\" Root=\"0\"><q Que=\"" + v
            + "\" Ans=\"-" + v + "-\" Sco=\"0\" Ena=\"True\"/></t>"));
        ASSERT_EQ(loaded.size(), 1u);
        ASSERT_EQ(loaded[0].Size(), 1);
        EXPECT_EQ(loaded[0].Name, c.read);
        EXPECT_EQ(loaded[0].Tests[0].Que, c.read);
        EXPECT_EQ(loaded[0].Tests[0].Ans, "-"s + c.read + "-");
    }
    // A value shown in a message has its ampersands back too.
    const std::string message
        = LoadError(OneQuestion("Que=\"q\" Ans=\"a\" Sco=\"1&amp;2\" Ena=\"True\""));
    EXPECT_NE(message.find("«1&2»"), std::string::npos) << message;
}

TEST_F(QuestionFile, CharactersWithoutAByteBecomeQuestionMarks)
{
    // One "?" replaces one character, not one byte: the second character here takes three bytes
    // and the fourth takes four. U+E100 is a private-use character outside U+E000 to U+E01F, so it
    // is not turned into a control byte. The literal is broken before "c" because that letter
    // would otherwise join the hexadecimal escape.
    const Sections loaded = Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interrogation>"
                                 "<t Name=\"a中b\xF0\x9F\x98\x80"
                                 "c&#xE100;\" Size=\"0\" Root=\"0\"/></Interrogation>");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Name, "a?b?c?");
}

TEST_F(QuestionFile, RawByte98IsRead)
{
    // The writer turns this byte into &#152;, but a file from elsewhere may hold it raw. It must
    // come back as the same byte and not as "?".
    const Sections loaded = Load(OneSection("Name=\"a\x98z\" Size=\"0\" Root=\"0\""));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Name, "a\x98z");
}

// ---- Hostile files -------------------------------------------------------------------------

TEST_F(QuestionFile, EntityBombsAreRefused)
{
    std::string laughs = "<!DOCTYPE Interrogation [\n<!ENTITY lol \"lol\">\n";
    // Each entity is ten references to the one before it, and the first refers to plain "lol".
    // Expanding lol9 would give 10 to the 9th power copies, about three billion characters, from a
    // file of a few hundred bytes.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        }
        laughs += "\">\n";
    }
    laughs += "]>\n";
    const std::string quadraticEntity(100000, 'x');
    std::string quadraticRefs;
    // With no nesting at all, 100,000 references to a text of 100,000 characters would give ten
    // billion characters. A limit on depth would not catch this one.
    for (int i = 0; i < 100000; ++i) {
        quadraticRefs += "&a;";
    }
    const BadFile cases[] = {
        { "billion laughs in an attribute",
            Declaration + laughs
                + "<Interrogation><t Name=\"&lol9;\" Size=\"0\" Root=\"0\"/></Interrogation>",
            "DTD" },
        { "billion laughs in content",
            Declaration + laughs + "<Interrogation>&lol9;</Interrogation>", "DTD" },
        { "quadratic blowup",
            Declaration + "<!DOCTYPE Interrogation [<!ENTITY a \"" + quadraticEntity
                + "\">]><Interrogation><t Name=\"" + quadraticRefs
                + "\" Size=\"0\" Root=\"0\"/></Interrogation>",
            "DTD" },
        { "parameter entities",
            Declaration + "<!DOCTYPE Interrogation [<!ENTITY % p \"<!ENTITY a 'b'>\"> %p;]>"
                + "<Interrogation/>",
            "DTD" },
        { "attribute defaults",
            Declaration + "<!DOCTYPE Interrogation [<!ATTLIST t Name CDATA \"" + quadraticEntity
                + "\">]><Interrogation/>",
            "DTD" },
    };
    // The expected word is that of the refusal of the declaration, and the last two files use no
    // entity or default in their content. So it is the declaration that is refused, before
    // anything could be expanded.
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const std::string message = LoadError(c.bytes);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

// The format needs three levels of elements. A file nested far deeper is no catalogue,
// and is refused as soon as the depth passes the limit, before it can take up memory
// for every level (libxml2's own depth limit is off for the long texts).
TEST_F(QuestionFile, DeepNestingIsRefusedAtOnce)
{
    auto nested = [](int levels, bool closed) {
        std::string body;
        for (int i = 0; i < levels; ++i) {
            body += "\n<a>";
        }
        if (closed) {
            for (int i = 0; i < levels; ++i) {
                body += "</a>";
            }
        }
        return body;
    };
    const std::string question = "<q " + GoodQ + ">";
    struct Case
    {
        const char* name;
        std::string bytes;
        int line; // of the element past the limit
    };
    const Case cases[] = {
        { "in a question, closed",
            Doc("<t Name=\"a\" Size=\"1\" Root=\"0\">" + question + nested(100000, true)
                + "</q></t>"),
            2 + 14 },
        { "in a question, never closed",
            Doc("<t Name=\"a\" Size=\"1\" Root=\"0\">" + question + nested(1000000, false)),
            2 + 14 },
        { "right under the root", Declaration + nested(500000, false), 3 + 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.bytes),
            "Файл «" + Path().toStdString() + "» не является файлом опросов (строка "
                + std::to_string(c.line)
                + "): элементы вложены глубже 16 уровней, а в файле опросов их только три.");
    }
    // Levels below the limit are read as before: what lies inside a question is not
    // looked at.
    const Sections loaded = Load(
        Doc("<t Name=\"a\" Size=\"1\" Root=\"0\">" + question + nested(13, true) + "</q></t>"));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Size(), 1);
}

TEST_F(QuestionFile, ExternalFilesAreNeverRead)
{
    // A file that must not leak into the catalogue, and a DTD that would break the parse
    // if it were loaded.
    const QString secret = Path(QStringLiteral("secret.txt"));
    WriteFile(secret, "SECRET");
    const QString dtd = Path(QStringLiteral("evil.dtd"));
    WriteFile(dtd, "this is not a DTD <<<");
    const std::string secretUrl = QUrl::fromLocalFile(secret).toString().toStdString();
    const std::string dtdUrl = QUrl::fromLocalFile(dtd).toString().toStdString();

    // The entity is used both in an attribute and in the content, the two places where the file's
    // text could enter the catalogue or a message.
    const std::string withEntity = Declaration + "<!DOCTYPE Interrogation [<!ENTITY e SYSTEM \""
        + secretUrl
        + "\">]><Interrogation><t Name=\"&e;\" Size=\"0\" Root=\"0\"/>&e;"
          "</Interrogation>";
    const std::string passwd = Declaration
        + "<!DOCTYPE Interrogation [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
          "<Interrogation>&e;</Interrogation>";
    // The message must speak of the declaration and carry nothing of either file's text; "root:"
    // is how a line of the usual password file begins.
    for (const std::string& bytes : { withEntity, passwd }) {
        const std::string message = LoadError(bytes);
        EXPECT_NE(message.find("DTD"), std::string::npos) << message;
        EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        EXPECT_EQ(message.find("root:"), std::string::npos) << message;
    }

    // An external DTD alone is harmless: it is not fetched and the file reads normally.
    const Sections loaded = Load(Declaration + "<!DOCTYPE Interrogation SYSTEM \"" + dtdUrl
        + "\"><Interrogation><t Name=\"a\" Size=\"0\" Root=\"0\"/></Interrogation>");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Name, "a");
}

// ---- Writing -----------------------------------------------------------------------------

// A folder that went away (moved or deleted while the program runs) is a failed save
// like any other: the writer's message says why, and nothing is written anywhere.
TEST_F(QuestionFile, SaveToAMissingFolderIsAFailedSave)
{
    const QString regularFile = Path(QStringLiteral("plain"));
    WriteFile(regularFile, "plain");
    struct Case
    {
        QString target;
        const char* reason;
    };
    // Two ways for the target's folder to be unusable, each with a reason of its own in the
    // message. In the second the path goes through an ordinary file, whose contents are checked at
    // the end.
    const Case cases[] = {
        { Path(QStringLiteral("no-such-folder/questions.qls")), "папка файла не существует" },
        // The "folder" is a file.
        { regularFile + QStringLiteral("/questions.qls"), "часть пути не является папкой" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        std::string message;
        try {
            SaveBank({ Section("a", 0) }, c.target);
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message,
            "Не удалось записать файл «" + c.target.toStdString() + "»: " + c.reason + ".");
        EXPECT_FALSE(QFileInfo::exists(c.target));
    }
    EXPECT_EQ(ReadFile(regularFile), "plain");
    // The plain file is the one entry left: neither the missing folder nor a temporary file has
    // been created by the failed saves.
    EXPECT_EQ(Entries(), QStringList({ QStringLiteral("plain") }));
}

// An empty catalogue is not a request to empty the file: SaveBank returns before it opens a
// writer. The old contents here are not even a question file, so any rewriting would be seen.
TEST_F(QuestionFile, SaveWithoutSectionsKeepsTheOldFile)
{
    WriteFile(Path(), "old contents");
    SaveBank({}, Path());
    EXPECT_EQ(ReadFile(Path()), "old contents");
}

TEST_F(QuestionFile, SaveReplacesAnExistingFile)
{
    // The old file is far longer than the new one. If the new bytes were written over the start of
    // it, the remaining "z" characters would follow the root and the load would fail.
    WriteFile(Path(), std::string(100000, 'z'));
    SaveBank({ Section("a", 0) }, Path());
    const Sections loaded = [&] {
        Sections s;
        LoadBankFile(Path(), s);
        return s;
    }();
    EXPECT_EQ(loaded, Sections({ Section("a", 0) }));
    // One entry is left in the folder, so the writer has cleaned up whatever it used on the way to
    // replacing the file.
    EXPECT_EQ(Entries(), QStringList({ QStringLiteral("questions.qls") }));
}

// The folder must still be a folder afterwards: a save may replace a file, but it must not remove
// what it cannot replace.
TEST_F(QuestionFile, SaveOntoAFolderRaisesAnError)
{
    const QString folder = Path(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        SaveBank({ Section("a", 0) }, folder);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("folder.xml"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Не удалось записать файл"), std::string::npos);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Reading or writing a path that is not a regular file names the reason, and leaves
// what is there alone.
TEST_F(QuestionFile, PathsThatAreNotFilesAreRefusedClearly)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("folder.xml"))));
    WriteFile(Path(QStringLiteral("folder.xml/inside")), "kept");
    // The two links point to each other, so following either one does not end. The third points to
    // a folder and is expected to give the same reason as the folder itself.
    ASSERT_TRUE(
        QFile::link(Path(QStringLiteral("loop-b.xml")), Path(QStringLiteral("loop-a.xml"))));
    ASSERT_TRUE(
        QFile::link(Path(QStringLiteral("loop-a.xml")), Path(QStringLiteral("loop-b.xml"))));
    ASSERT_TRUE(
        QFile::link(Path(QStringLiteral("folder.xml")), Path(QStringLiteral("to-folder.xml"))));
    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "folder.xml", "это папка, а не файл" },
        { "loop-a.xml", "символические ссылки пути образуют петлю" },
        { "to-folder.xml", "это папка, а не файл" },
    };
    for (const Case& c : cases) {
        const QString path = Path(QString::fromUtf8(c.name));
        const std::string expected = "«" + path.toStdString() + "»: " + c.reason + ".";
        // Saving and loading must give the same reason for the same path, though one message comes
        // from the writer and the other from NotAFileReason; just the opening words differ.
        for (const bool save : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (save ? " save" : " load"));
            std::string message;
            try {
                if (save) {
                    SaveBank({ Section("a", 0) }, path);
                } else {
                    Sections buffer;
                    LoadBankFile(path, buffer);
                }
            } catch (const Error& e) {
                message = e.what();
            }
            const std::string start
                = save ? "Не удалось записать файл " : "Не удалось прочитать файл ";
            EXPECT_EQ(message, start + expected);
        }
    }
    EXPECT_EQ(ReadFile(Path(QStringLiteral("folder.xml/inside"))), "kept");
    // The links are still there and nothing was added. A save that replaced a link by a file would
    // go unnoticed in this list, but the error expected above rules it out.
    EXPECT_EQ(Entries(),
        QStringList({ QStringLiteral("folder.xml"), QStringLiteral("loop-a.xml"),
            QStringLiteral("loop-b.xml"), QStringLiteral("to-folder.xml") }));
}

TEST_F(QuestionFile, ThreadsSaveAndLoadAtTheSameTime)
{
    Sections sections = { Section(Utf8ToCp1251("Все"), 0) };
    for (int i = 0; i < 20; ++i) {
        sections.push_back(Section(Utf8ToCp1251("Раздел ") + std::to_string(i), 0,
            std::vector<TTest>(50, Question(Utf8ToCp1251("Вопрос\r\n"), "\x01\x98", i, true))));
    }
    std::vector<std::thread> threads;
    // One counter for each thread. A thread writes to its own element alone, so no lock is needed,
    // and the counters are read after all threads have been joined.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by value because the loop goes on changing it; everything else
        // is taken by reference, which holds since the threads are joined before these locals go
        // away. The sections are shared and only read.
        threads.emplace_back([&, t] {
            const QString path = Path(QStringLiteral("thread%1.xml").arg(t));
            const QString bad = Path(QStringLiteral("bad%1.xml").arg(t));
            // The section and the root are left open, so loading this file must throw. The name
            // contains the thread's number, which ties each message to the thread that caused it.
            WriteFile(bad, Declaration + "<Interrogation><t Name=\"" + std::to_string(t) + "\">");
            for (int round = 0; round < 15; ++round) {
                try {
                    SaveBank(sections, path);
                    Sections loaded;
                    LoadBankFile(path, loaded);
                    // A difference is counted instead of being reported on the spot, and so is an
                    // Error. An exception of another type would leave the thread's function and
                    // end the whole test program.
                    if (loaded != sections) {
                        ++failures[t];
                    }
                } catch (const Error&) {
                    ++failures[t];
                }
                // Errors are collected per parse, never mixed up between threads.
                try {
                    Sections loaded;
                    LoadBankFile(bad, loaded);
                    // Reached when the broken file loaded without an error, which is a failure as
                    // well.
                    ++failures[t];
                } catch (const Error& e) {
                    // The message has to name this thread's own file. If the parser's errors were
                    // kept in one place for all threads, a message could name the file of another,
                    // such as bad2.xml in thread 0.
                    if (std::string(e.what()).find(QStringLiteral("bad%1.xml").arg(t).toStdString())
                        == std::string::npos) {
                        ++failures[t];
                    }
                }
            }
        });
    }
    for (std::thread& th : threads) {
        // Each thread must be joined before the vector is destroyed, since destroying a running
        // std::thread ends the program. The joins also make the counters' final values visible
        // here.
        th.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
} // namespace memoral
