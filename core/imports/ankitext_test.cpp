// Tests of Anki's plain-text export read as questions.

#include "core/imports/ankitext.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

// Each section as "path: que=ans, …", each skip as "place: reason".
QStringList Shown(const Imported& imported)
{
    // An EXPECT is used for the flag check inside the loop because gtest's ASSERT macros cannot
    // stand in a function that returns a value.
    QStringList shown;
    for (const ImportedSection& section : imported.sections) {
        QStringList names;
        for (const std::string& name : section.path)
            names.push_back(FromCp1251(name));
        QStringList questions;
        for (const TTest& q : section.questions) {
            EXPECT_TRUE(q.Ena);
            questions.push_back(FromCp1251(q.Que) + u'=' + FromCp1251(q.Ans));
        }
        // The chosen section has an empty path, so its entry starts with ": ", and it is just ": "
        // when that section got no questions.
        shown.push_back(
            names.join(u'/') + QStringLiteral(": ") + questions.join(QStringLiteral(", ")));
    }
    for (const ImportedSkip& skip : imported.skipped)
        shown.push_back(skip.place + QStringLiteral(": ") + skip.reason);
    return shown;
}

TEST(AnkiText, HeadersColumnsHtmlAndDecks)
{
    const QByteArray text = "#separator:tab\n"
                            "#html:true\n"
                            "#guid column:1\n"
                            "#notetype column:2\n"
                            "#deck column:3\n"
                            "#tags column:6\n"
                            "g1\tBasic\tЯзыки::Французский\tchat<br>кот\t<b>кошка</b>\ttag\n"
                            "g2\tBasic\tЯзыки::Французский\tchien\t\"собака, пёс\"\t\n"
                            "g3\tCloze\tЯзыки\t{{c1::Paris}} is in {{c2::France}}\textra\t\n"
                            "g4\tBasic\tЯзыки\tпусто\t\t\n"
                            "g5\tBasic\t\tбез колоды\t[sound:a.mp3]ответ\t\n";
    const Imported imported = ReadAnkiText(text);
    EXPECT_EQ(imported.format, ImportFormat::AnkiText);
    // "Языки" comes before "Языки/Французский" although the deeper deck is met first, because
    // parents are made first. The cloze note gives one question for each of its two deletions, and
    // its "extra" field shows up in neither.
    EXPECT_EQ(Shown(imported),
        (QStringList { ": без колоды=ответ",
            "Языки: [...] is in France=Paris, Paris is in [...]=France",
            "Языки/Французский: chat\r\nкот=кошка, chien=собака, пёс", "Строка 10: нет ответа" }));
    // The note with the sound is counted here and still imported with the text that remains.
    EXPECT_EQ(imported.notesWithMedia, 1);
    EXPECT_EQ(imported.QuestionCount(), 5u);
}

TEST(AnkiText, PlainFieldsWithAnotherSeparatorAndOneDeck)
{
    // With html off the tags stay in the text. The quoted fields hold a separator and a line
    // break, which must not split them.
    const QByteArray text = "#separator:semicolon\n#html:false\n#deck:Слова\n"
                            "<b>тег</b>;как есть\n\"a;b\";\"строка\nвторая\"\n";
    EXPECT_EQ(Shown(ReadAnkiText(text)),
        (QStringList { ": ", "Слова: <b>тег</b>=как есть, a;b=строка\r\nвторая" }));
}

TEST(AnkiText, ClozeWithoutANoteTypeColumnIsToldByItsDeletions)
{
    // The first note's second field is empty, yet it is not skipped: its answer comes from the
    // deletion.
    EXPECT_EQ(Shown(ReadAnkiText("#separator:tab\n{{c1::кот}} мяукает\t\nсобака\tлает\n")),
        (QStringList { ": [...] мяукает=кот, собака=лает" }));
}

TEST(AnkiText, IsToldByItsFirstLine)
{
    EXPECT_TRUE(LooksLikeAnkiText(u"#separator:tab\na\tb"));
    EXPECT_TRUE(LooksLikeAnkiText(u"#html:false\r\n"));
    EXPECT_TRUE(LooksLikeAnkiText(u"#deck column:3\n"));
    EXPECT_FALSE(LooksLikeAnkiText(u"# comment: not a header\n"));
    EXPECT_FALSE(LooksLikeAnkiText(u"a\tb\n#separator:tab\n"));
}

TEST(AnkiText, NoTextIsRefused)
{
    // The length 5 is given because the literal holds NUL bytes, at which a plain C string would
    // end.
    QByteArray binary;
    for (int i = 0; i < 64; ++i)
        binary += QByteArray("#\0\0x\xFF", 5);
    EXPECT_THROW(ReadAnkiText(binary), Error);
}

} // namespace
} // namespace memoral
