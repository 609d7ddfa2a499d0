#include "gui/widgets/mnemonics.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace memoral {
namespace {

struct LetterCase
{
    const char* name;
    QStringList captions;
    std::vector<int> places;
};

class Letters : public ::testing::TestWithParam<LetterCase>
{
};

TEST_P(Letters, AreChosenFirstLetterFirst)
{
    EXPECT_EQ(MnemonicPositions(GetParam().captions), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(Captions, Letters,
    ::testing::Values(
        // The first letters, free.
        LetterCase { "FirstLetters", { "Файл", "Вопрос", "Поиск", "Опрос" }, { 0, 0, 0, 0 } },
        // "П" taken: no later word, so the next free letter ("о" is taken by "Опрос").
        LetterCase { "NextFreeLetter", { "Поиск", "Опрос", "Помощь" }, { 0, 0, 2 } },
        // A later word's first letter before any other.
        LetterCase { "LaterWord", { "Сохранить", "Свернуть в трей" }, { 0, 9 } },
        // Case does not count; separators and captions without a free letter get none.
        LetterCase { "NoLetterLeft", { "Аб", "", "аб", "Б" }, { 0, -1, 1, -1 } },
        // Leading blanks and digits are passed over.
        LetterCase { "LeadingBlank", { " искать", "1 час" }, { 1, 2 } },
        // A caption's own "&" stays its letter.
        LetterCase { "OwnAmpersand", { "Фа&йл", "Йод" }, { 2, 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionWithMnemonic, MarksTheLetterAndLeavesTheItemsText)
{
    QMenu menu;
    QAction* open = menu.addAction(QStringLiteral("Открыть"));
    menu.addSeparator();
    QAction* out = menu.addAction(QStringLiteral("Выход"));
    QAction* exit = menu.addAction(QStringLiteral("Вход"));
    EXPECT_EQ(CaptionWithMnemonic(menu, QStringLiteral("Открыть")), QStringLiteral("&Открыть"));
    EXPECT_EQ(CaptionWithMnemonic(menu, QStringLiteral("Выход")), QStringLiteral("&Выход"));
    EXPECT_EQ(CaptionWithMnemonic(menu, QStringLiteral("Вход")), QStringLiteral("В&ход"));
    EXPECT_EQ(open->text(), QStringLiteral("Открыть"));
    EXPECT_EQ(out->text(), QStringLiteral("Выход"));
    EXPECT_EQ(exit->text(), QStringLiteral("Вход"));
}

} // namespace
} // namespace memoral
