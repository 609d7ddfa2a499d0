// Tests of the import's neutral result: sections by path, and the message.

#include "core/imports/imported.h"

#include "core/system/cp1251.h"
#include "core/table/questiontable.h"

#include <gtest/gtest.h>

namespace memoral {
namespace {

TEST(ImportBuilder, MakesParentsFirstOncePerPath)
{
    ImportBuilder builder(ImportFormat::Kvtml);
    const size_t deep = builder.Section({ "A", "B", "C" });
    // Blanks around a name do not make a new section: { "A", "B" } was already made as the parent
    // of the deep one, directly before it.
    EXPECT_EQ(builder.Section({ " A ", "B" }), deep - 1);
    EXPECT_EQ(builder.Section({}), 0u);
    // Tab, CR and LF each become a blank and the leading one is trimmed, which leaves "D  E".
    const size_t other = builder.Section({ "A", "\tD\r\nE" });
    // One call makes two sections here, the one with the default name and "x" below it.
    builder.Section({ "", "x" });
    const Imported imported = builder.Take();
    std::vector<std::vector<std::string>> paths;
    for (const ImportedSection& section : imported.sections)
        paths.push_back(section.path);
    // The positions run from 0 for the chosen section, so "D  E", made after the three nested
    // ones, is number 4.
    EXPECT_EQ(paths,
        (std::vector<std::vector<std::string>> { {}, { "A" }, { "A", "B" }, { "A", "B", "C" },
            { "A", "D  E" }, { Utf8ToCp1251("Без названия") },
            { Utf8ToCp1251("Без названия"), "x" } }));
    EXPECT_EQ(other, 4u);
}

TEST(ImportMessage, ListsSectionsSkipsMediaAndLostCharacters)
{
    ImportBuilder builder(ImportFormat::AnkiPackage);
    builder.Add(0, "a", "b", 0, "Заметка 1");
    builder.Add(builder.Section({ "Языки", "Французский" }), "chat", "кошка", 0, "Заметка 2");
    // The Greek letter has no byte in Windows-1251, so this question is added with "?" and counted
    // as one with replaced characters.
    builder.Add(builder.Section({ "Языки", "Французский" }), "α", "альфа", 0, "Заметка 3");
    // A blank question and an answer of a line break alone are both empty once converted. Their
    // section was made before Add refused them, so it is listed with 0.
    builder.Add(builder.Section({ "Языки" }), " ", "x", 0, "Заметка 4");
    builder.Add(builder.Section({ "Языки" }), "y", "\r\n", 0, "Заметка 5");
    builder.NoteWithMedia();
    EXPECT_EQ(ImportMessage(builder.Take()),
        QStringLiteral(
            "Добавлено вопросов: 3.\rРаздел «Языки»: 0.\rРаздел «Языки › Французский»: 2."
            "\rВ выбранный раздел: 1.\rПропущено записей: 2.\rЗаметка 4: нет вопроса."
            "\rЗаметка 5: нет ответа.\rЗаметок с картинками, звуками или видео: 1 (сами "
            "файлы не переносятся).\rВопросов со знаками, которых нет в кодировке "
            "Windows-1251 (они заменены на «?»): 1."));
}

TEST(ImportMessage, OfATableIsTheTableMessage)
{
    // The first text has a line without an answer and one with Greek letters, which brings the
    // skip and replacement parts into the message; the second has neither.
    for (const char* text : { "a,b\nc\nα,β\n", "a,b\n" }) {
        const TableImport table = ReadQuestionTable(QByteArray(text), QStringLiteral("csv"));
        EXPECT_EQ(ImportMessage(FromTable(table)), ImportMessage(table)) << text;
    }
}

} // namespace
} // namespace memoral
