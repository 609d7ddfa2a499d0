// Tests of KVTML read as questions and written from them.

#include "core/imports/kvtml.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "tests/support/catalogues.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

// Each section as "path: que=ans=score, …", each skip as "place: reason".
QStringList Shown(const Imported& imported)
{
    QStringList shown;
    for (const ImportedSection& section : imported.sections) {
        QStringList names;
        for (const std::string& name : section.path)
            names.push_back(FromCp1251(name));
        QStringList questions;
        for (const TTest& q : section.questions) {
            // Checked here because the strings that are compared do not show Ena; a question read
            // as disabled would otherwise go unnoticed.
            EXPECT_TRUE(q.Ena);
            questions.push_back(
                FromCp1251(q.Que) + u'=' + FromCp1251(q.Ans) + u'=' + QString::number(q.Sco));
        }
        // The chosen section has an empty path, so its string begins with the colon, as in ":
        // cow=корова=0". A section without questions still gives a string, "Урок 2: ", and so
        // counts in the comparison.
        shown.push_back(
            names.join(u'/') + QStringLiteral(": ") + questions.join(QStringLiteral(", ")));
    }
    // Skips follow the last section, so an expected list ends with them.
    for (const ImportedSkip& skip : imported.skipped)
        shown.push_back(skip.place + QStringLiteral(": ") + skip.reason);
    return shown;
}

// The message ReadKvtml throws, or an empty string when it accepts the bytes. An exception of
// another type is not caught and fails the test.
QString Refusal(const QByteArray& bytes)
{
    try {
        ReadKvtml(bytes);
    } catch (const Error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Each entry stands for one rule. The identifiers come in the order 1, 0, and entry 11 has its
// translations in that order too, so the question must be found by the lower id and not by
// position. Entry 10 is listed in two lessons, 12 has a grade above 7 and a line break, 13 has no
// answer, 14 is in no lesson, and the reference to 99 matches no entry.
const char* const Kvtml2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
 <information><title>Животные</title></information>
 <identifiers>
  <identifier id="1"><name>Русский</name></identifier>
  <identifier id="0"><name>English</name></identifier>
 </identifiers>
 <entries>
  <entry id="10"><translation id="0"><text>cat</text></translation>
   <translation id="1"><text>кошка</text>
    <grade fromid="0"><currentgrade>3</currentgrade><count>4</count></grade></translation></entry>
  <entry id="11"><translation id="1"><text>собака</text></translation>
   <translation id="0"><text> dog &amp; co </text></translation></entry>
  <entry id="12"><translation id="0"><text>bird</text></translation>
   <translation id="1"><text>птица
летит</text><grade fromid="0"><currentgrade>9</currentgrade></grade></translation></entry>
  <entry id="13"><translation id="0"><text>fish</text></translation></entry>
  <entry id="14"><translation id="0"><text>cow</text></translation>
   <translation id="1"><text>корова</text></translation></entry>
 </entries>
 <lessons>
  <container><name>Урок 1</name><entry id="11"/><entry id="10"/>
   <container><name>Птицы</name><entry id="12"/><entry id="10"/></container>
  </container>
  <container><name>Урок 2</name><entry id="13"/><entry id="99"/></container>
 </lessons>
</kvtml>
)";

TEST(Kvtml, TwoPointZeroLessonsAsSectionsGradesAsScores)
{
    const Imported imported = ReadKvtml(Kvtml2);
    EXPECT_EQ(imported.format, ImportFormat::Kvtml);
    // The chosen section comes first, then each lesson before the lessons inside it. Questions
    // follow the lesson's references (11, then 10), not the order of the entries. "Урок 2" stays
    // although neither of its references gives a question. "Запись 4" counts entries from one: it
    // is the fourth, whose id is 13. The LF inside an answer is read as CR LF.
    EXPECT_EQ(Shown(imported),
        (QStringList { ": cow=корова=0", "Урок 1: dog & co=собака=0, cat=кошка=3",
            "Урок 1/Птицы: bird=птица\r\nлетит=0", "Урок 2: ", "Запись 4: нет ответа" }));
}

TEST(Kvtml, OnePointX)
{
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml encoding="UTF-8" generator="kwordquiz" cols="2" lines="3" title="t">
 <lesson width="50"><desc no="1">Глаголы</desc><desc no="2">Имена</desc></lesson>
 <e m="1"><o>go</o><t g="2;1">идти</t></e>
 <e><o>be</o><t>быть</t></e>
 <e m="2"><o>name</o><t g="x">имя</t></e>
</kvtml>
)";
    // The attribute m picks the lesson by the number in desc, and an entry without m goes to the
    // chosen section. Of the grade "2;1" the first number counts; "x" is no number and gives 0.
    EXPECT_EQ(Shown(ReadKvtml(text)),
        (QStringList { ": be=быть=0", "Глаголы: go=идти=2", "Имена: name=имя=0" }));
}

TEST(Kvtml, WhatItWritesComesBack)
{
    // The scores lie inside, above and below the range of grades: 2 comes back as 2, 12 as 7, and
    // -4, written without a grade, as 0. The second question has the characters XML must escape
    // and a CR LF, which is written as LF and restored on reading.
    std::vector<TTest> questions {
        test::Question("Франция", "Париж", 2),
        test::Question("a < b & \"c\"", "строка\r\nвторая", 12),
        test::Question("минус", "ноль", -4),
    };
    // These point into questions, which must not grow or be destroyed while they are in use.
    std::vector<const TTest*> pointers;
    for (const TTest& q : questions)
        pointers.push_back(&q);
    const QByteArray written = WriteKvtml(pointers, Utf8ToCp1251("Раздел & Co"));
    EXPECT_TRUE(LooksLikeKvtml(written));
    EXPECT_TRUE(written.contains("<title>Раздел &amp; Co</title>"));
    // The first string is the chosen section, left empty because the writer puts all questions in
    // one lesson.
    EXPECT_EQ(Shown(ReadKvtml(written)),
        (QStringList { ": ",
            "Раздел & Co: Франция=Париж=2, a < b & \"c\"=строка\r\nвторая=7, минус=ноль=0" }));

    test::TempFolder folder;
    const QString path = folder.Path(QStringLiteral("out.kvtml"));
    QString error;
    // Stops the test on failure, since the next check reads this file.
    ASSERT_TRUE(WriteKvtmlFile(path, pointers, "t", &error)) << error.toStdString();
    EXPECT_EQ(test::ReadBytes(path), WriteKvtml(pointers, "t"));
    // The folder "missing" is not created, so the file cannot be written there.
    EXPECT_FALSE(
        WriteKvtmlFile(folder.Path(QStringLiteral("missing/out.kvtml")), pointers, "t", &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл")))
        << error.toStdString();
}

TEST(Kvtml, EntitiesAndBrokenFilesAreRefused)
{
    // Entity b would expand to ten times a, 100 characters. The refusal names the declaration
    // itself, so it does not depend on how large the expansion would be.
    EXPECT_EQ(Refusal(R"(<?xml version="1.0"?>
<!DOCTYPE kvtml [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<kvtml version="2.0"><entries><entry id="0"><translation id="0"><text>&b;</text>
</translation></entry></entries></kvtml>)"),
        QStringLiteral(
            "Файл KVTML объявляет сущности в DTD, а такие объявления не поддерживаются."));
    // An entity that points to a file gets the same refusal as one with its text inside the DTD.
    EXPECT_EQ(Refusal(R"(<?xml version="1.0"?>
<!DOCTYPE kvtml [<!ENTITY x SYSTEM "file:///etc/passwd">]><kvtml>&x;</kvtml>)"),
        QStringLiteral(
            "Файл KVTML объявляет сущности в DTD, а такие объявления не поддерживаются."));
    // Only the beginning is compared; what follows the line number is left open.
    EXPECT_TRUE(
        Refusal("<kvtml><entries>")
            .startsWith(QStringLiteral("Файл не является правильным XML-документом (строка 1): ")))
        << Refusal("<kvtml><entries>").toStdString();
    EXPECT_EQ(Refusal("<other/>"),
        QStringLiteral("Файл не является файлом KVTML: его корневой элемент не «kvtml»."));
    // One lesson more than the limit, 65 inside each other. The expected message spells out 64, so
    // it has to change together with MaxKvtmlLessonDepth.
    QByteArray deep = "<kvtml version=\"2.0\"><lessons>";
    for (int i = 0; i < MaxKvtmlLessonDepth + 1; ++i)
        deep += "<container><name>x</name>";
    for (int i = 0; i < MaxKvtmlLessonDepth + 1; ++i)
        deep += "</container>";
    deep += "</lessons></kvtml>";
    EXPECT_EQ(Refusal(deep), QStringLiteral("Уроки файла KVTML вложены глубже 64 уровней."));
}

TEST(Kvtml, IsToldByItsRootElement)
{
    EXPECT_TRUE(LooksLikeKvtml(Kvtml2));
    // A byte order mark and a comment may stand before the root element, and the root need not be
    // closed: the beginning is enough.
    EXPECT_TRUE(LooksLikeKvtml("\xEF\xBB\xBF<!-- c --><kvtml>"));
    // UTF-16 with the low byte first: the mark FF FE, then each ASCII character followed by a zero
    // byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char ch : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><kvtml/>")) {
        utf16.append(ch);
        utf16.append('\0');
    }
    EXPECT_TRUE(LooksLikeKvtml(utf16));
    // The whole name of the root must match: a longer name that starts with "kvtml" does not
    // count, nor does a kvtml element inside another root, nor plain text that starts with the
    // word.
    EXPECT_FALSE(LooksLikeKvtml("<?xml version=\"1.0\"?><kvtmlx/>"));
    EXPECT_FALSE(LooksLikeKvtml("<?xml version=\"1.0\"?><Memoral><kvtml/></Memoral>"));
    EXPECT_FALSE(LooksLikeKvtml("kvtml,a\n"));
}

} // namespace
} // namespace memoral
