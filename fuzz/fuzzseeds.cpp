// Writes the seed corpora of the fuzzers with the program's own writers:
//   memoral_fuzz_seeds FOLDER  ->  FOLDER/reader/*.xml, FOLDER/settings/*.ini,
//                                  FOLDER/table/*.tsv, *.csv, *.txt,
//                                  FOLDER/kvtml/*.kvtml, FOLDER/ankitext/*.txt
// Small files that reach every element, attribute and escape of the formats, so the
// fuzzers start past the first element; question files also in other writers' spellings.

#include "core/bank/questionbank.h"
#include "core/bank/questionfile.h"
#include "core/bank/questionfile_p.h"
#include "core/imports/kvtml.h"
#include "core/protect/cipher.h"
#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/table/questiontable.h"
#include "tests/support/spellings.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

namespace {

using namespace memoral;

// Texts in the question and section structures are CP1251 bytes, while the literals here are
// UTF-8, so each Cyrillic literal has to pass through this call. Plain ASCII literals skip it,
// since their bytes are the same in both encodings.
std::string W(const char* utf8)
{
    return Utf8ToCp1251(utf8);
}

// EnabledCount is counted from the questions rather than given by the caller, so the two cannot
// disagree. The loop goes over theme.Tests because the parameter has already been moved from.
TTheme Section(std::string name, int32_t root, std::vector<TTest> tests)
{
    TTheme theme { std::move(name), std::move(tests), 0, root };
    for (const TTest& test : theme.Tests)
        theme.EnabledCount += test.Ena ? 1 : 0;
    return theme;
}

// The file is opened without QIODevice::Text, so line breaks reach the disk as given; with it, the
// CRLF seeds could change on Windows. A write that stores fewer bytes than asked throws, like a
// failed open.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(bytes.data(), static_cast<qint64>(bytes.size()))
            != static_cast<qint64>(bytes.size()))
        throw Error("cannot write " + path.toStdString());
}

void WriteBanks(const QString& folder)
{
    SaveBank({ Section(RootSectionName, 0, {}) }, folder + "/empty.xml");

    // Between them these questions hold a negative score, an unchecked question, markup
    // characters, both kinds of quote, and CRLF, lone LF, lone CR and tab in one text. The last
    // section has no questions at all, and Root takes the values 0, 1 and 2.
    const Sections tree { Section(RootSectionName, 0,
                              { { W("Столица Франции?"), W("Париж"), 2, true } }),
        Section(W("География"), 0,
            { { W("Самая длинная река"), W("Нил"), -3, false },
                { "2 < 3 & 4 > 1", "\"yes\" 'no'", 0, true } }),
        Section(W("Европа"), 1, { { "line one\r\nline two\nthree\rfour\tfive", "x", 7, true } }),
        Section(W("Пустой"), 2, {}) };
    SaveBank(tree, folder + "/tree.xml");

    // Other writers' spellings of the same catalogue, which the fast path reads too.
    const std::string own = questionfile::Serialise(tree);
    WriteBytes(folder + "/tree-crlf.xml", test::Relined(own, "\r\n", ""));
    WriteBytes(folder + "/tree-indented.xml", test::Relined(own, "\n", "  "));
    // The seed is also the number in the file name, tree-spelled-1.xml to tree-spelled-4.xml; the
    // escapes file below takes seed 5.
    for (uint32_t seed = 1; seed <= 4; ++seed)
        WriteBytes(folder + QStringLiteral("/tree-spelled-%1.xml").arg(seed),
            test::SpelledAtRandom(tree, seed));

    // Control bytes and 0x98 need escapes of their own; an enciphered text is what the
    // editor stores.
    std::string controls;
    // The loop starts at 0, so the string begins with a NUL and must be built byte by byte: a
    // literal converted through const char* would end there. With the three bytes added below it
    // is 35 bytes long.
    for (int b = 0; b < 0x20; ++b)
        controls += static_cast<char>(b);
    controls += "\x98\x7F\xFF";
    const std::string secret = EncipherText(W("секретный ответ"), "parole1");
    // The scores are the two ends of int32_t. The lower one is written as -2147483647 - 1 because
    // 2147483648 does not fit a 32-bit int, so negating that literal would give a wider type.
    SaveBank({ Section(RootSectionName, 0, { { controls, secret, 2147483647, true } }),
                 Section("", 0, { { "", "", -2147483647 - 1, false } }) },
        folder + "/escapes.xml");
    WriteBytes(folder + "/escapes-spelled.xml",
        test::SpelledAtRandom(
            { Section(RootSectionName, 0, { { controls, secret, 2147483647, true } }),
                Section("", 0, { { "", "", -2147483647 - 1, false } }) },
            5));
}

void WriteSettings(const QString& folder)
{
    auto write = [&](const char* name, const SettingsFile& file) {
        QFile out(folder + "/" + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(EncodeSettingsFile(file)) < 0)
            throw Error(std::string("cannot write ") + name);
    };
    const SettingsFile defaults = DesignSettingsFile();
    write("default.ini", defaults);

    // Changes go into a copy, and Record is an optional dereferenced without a test, so
    // DesignSettingsFile has to return one that is filled. The period has a fraction, and one
    // watched name is ASCII while the other has CP1251 letters.
    SettingsFile watched = defaults;
    watched.Record->FixedPeriod = false;
    watched.Record->LowScoreFirst = true;
    watched.Record->Period = 45000.25;
    watched.WatchList = { "notepad.exe", W("игра.exe") };
    write("watched.ini", watched);
}

void WriteTables(const QString& folder)
{
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile out(folder + "/" + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw Error(std::string("cannot write ") + name);
    };
    const TTest plain { W("Столица Франции?"), W("Париж"), 2, true };
    // Quotes, a tab and a line break inside one cell, and blanks round the other, are what a table
    // writer must protect for the cells to come back whole.
    const TTest awkward { "\"quoted\"\tand\r\nbroken", " blanks ", -7, true };
    const TTest secret { EncipherText(W("секрет"), "parole1"), "x", 0, true };
    write("exported.tsv", WriteQuestionTable({ &plain, &awkward, &secret }));
    write("exported.csv", WriteQuestionTable({ &plain, &awkward, &secret }, "csv"));
    // A UTF-8 mark, a heading row, a comma and a doubled quote inside quotes, a line break inside
    // a cell, a third column with a score, and a last row whose first cell is empty.
    write("spreadsheet.csv",
        "\xEF\xBB\xBF\"Вопрос\",\"Ответ\"\r\n\"a, b\",\"c\"\"d\"\r\n\"e\nf\",g,3\r\n,x\r\n");
    // W turns the whole text into CP1251, so this seed is in a one-byte encoding, unlike the UTF-8
    // one above.
    write("semicolons.csv", QByteArray::fromStdString(W("один;два;1\nтри;\"четыре;пять\"\n")));
    // The length is given because the text holds NULs: 2 bytes of mark and 4 characters of 2 bytes
    // make 10. The literal is split after the mark since a hex escape takes every hex digit that
    // follows, and the letter a is one.
    write("utf16.txt",
        QByteArray("\xFF\xFE"
                   "a\0\t\0b\0\n\0",
            10));
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw Error("cannot write " + path.toStdString());
}

void WriteKvtmlSeeds(const QString& folder)
{
    const TTest plain { W("Столица Франции?"), W("Париж"), 2, true };
    // The score 9 lies above 7, the highest that kvtml_fuzz accepts from the reader, so the writer
    // has to bring it into the range of the grades.
    const TTest awkward { "a < b & \"c\"", "line\r\nbreak", 9, true };
    Write(folder + "/exported.kvtml", WriteKvtml({ &plain, &awkward }, W("Раздел")));
    // Entry 0 has both translations and a grade; entry 1 has one translation only, so it lacks an
    // answer. Container B lies inside A, which gives a nested section path.
    Write(folder + "/lessons.kvtml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
        "<identifier id=\"0\"/><identifier id=\"1\"/></identifiers><entries>"
        "<entry id=\"0\"><translation id=\"0\"><text>cat</text></translation>"
        "<translation id=\"1\"><text>кошка</text><grade fromid=\"0\"><currentgrade>3"
        "</currentgrade></grade></translation></entry><entry id=\"1\"><translation id=\"0\">"
        "<text>dog</text></translation></entry></entries><lessons><container><name>A</name>"
        "<entry id=\"0\"/><container><name>B</name><entry id=\"1\"/></container></container>"
        "</lessons></kvtml>\n");
    // The other layout of the format, with e, o and t elements: the first entry names its lesson
    // through m, the second has no lesson and no grade.
    Write(folder + "/one.kvtml",
        "<?xml version=\"1.0\"?>\n<kvtml><lesson><desc no=\"1\">L</desc></lesson>"
        "<e m=\"1\"><o>go</o><t g=\"2;1\">идти</t></e><e><o>be</o><t>быть</t></e></kvtml>\n");
}

void WriteAnkiTextSeeds(const QString& folder)
{
    // Six columns: guid, note type, deck, two fields and tags. The first note carries markup, an
    // entity and a sound reference, the second cloze deletions, one with a hint, and an empty tags
    // cell.
    Write(folder + "/columns.txt",
        "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
        "#tags column:6\ng\tBasic\tA::B\tchat<br>&amp;<div>x</div>\t<b>кошка</b>[sound:a.mp3]"
        "\tt\ng2\tCloze\tA\t{{c1::Paris::city}} in {{c2::France}}\textra\t\n");
    Write(folder + "/plain.txt",
        "#separator:semicolon\n#html:false\n#deck:D\n\"a;b\";\"line\nbreak\"\n<i>x</i>;y\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: memoral_fuzz_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        // All folders are made before the first writer runs, because QFile does not create missing
        // ones. mkpath also succeeds on a folder that exists, so a second run overwrites the
        // seeds. The names must match those passed to the writers below.
        for (const char* kind : { "reader", "settings", "table", "kvtml", "ankitext" }) {
            if (!QDir().mkpath(folder + "/" + kind))
                throw Error("cannot create " + (folder + "/" + kind).toStdString());
        }
        WriteBanks(folder + "/reader");
        WriteSettings(folder + "/settings");
        WriteTables(folder + "/table");
        WriteKvtmlSeeds(folder + "/kvtml");
        WriteAnkiTextSeeds(folder + "/ankitext");
    } catch (const Error& error) {
        std::fprintf(stderr, "memoral_fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
