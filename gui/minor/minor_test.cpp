/*
 * Drives the running program's small windows and its update check, and compares what they show
 * with fixed expectations. Each test first calls the fixture's Start, since the windows hang off
 * the program object. Two parameterised suites feed texts to the developer window, one through
 * DevLog directly and one through the edit field and a real click, then read the memo back as
 * plain text. The other tests look at captions and window flags, or choose a menu entry and wait
 * for its workers to be gone.
 */
#include "gui/catalogue/tform1.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tform7.h"
#include "gui/minor/thrload.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/programfixture.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace memoral::test {
namespace {

using MinorWindows = ProgramFixture;

struct LogCase
{
    const char* name;
    QString text;
    bool appended;
};

class DeveloperLog : public ProgramFixture, public ::testing::WithParamInterface<LogCase>
{
};

// A text of only blanks and control characters is left out; any other goes in untrimmed.
TEST_P(DeveloperLog, AppendsTheTextAsItsLastLineUnlessItIsBlank)
{
    Start();
    TF5& dev = *program->F5;
    dev.DevLog(GetParam().text);
    // The memo begins with the line "M1" and plain text joins lines with a newline, so "hello"
    // gives "M1\nhello" and a text left out gives "M1" alone.
    const QString expected
        = GetParam().appended ? QStringLiteral("M1\n") + GetParam().text : QStringLiteral("M1");
    EXPECT_EQ(dev.M1->toPlainText(), expected);
}

// The limit is code 32: tab, return, 1 and 31 all fall under it, while Delete is 127 and counts as
// text.
INSTANTIATE_TEST_SUITE_P(Texts, DeveloperLog,
    ::testing::Values(LogCase { "Empty", QString(), false },
        LogCase { "Blanks", QStringLiteral("   "), false },
        LogCase { "ControlCharacters", QStringLiteral("\t\r\x01 \x1f"), false },
        LogCase { "LeadingBlanksKept", QStringLiteral("  x"), true },
        LogCase { "TrailingTabKept", QStringLiteral("x\t"), true },
        // Only codes up to the blank are blank.
        LogCase { "Delete", QStringLiteral("\x7f"), true },
        LogCase { "Word", QStringLiteral("hello"), true }),
    [](const auto& info) { return std::string(info.param.name); });

struct CodeCase
{
    const char* name;
    QString field;
    QString logged; // empty: nothing
};

class DeveloperCodeButton : public ProgramFixture, public ::testing::WithParamInterface<CodeCase>
{
};

// "Btn2" logs the code of the field's first character in the program's code page.
TEST_P(DeveloperCodeButton, LogsTheCodeOfTheFirstCharacter)
{
    Start();
    TF5& dev = *program->F5;
    dev.show();
    // The click is sent to a shown window, so the test stops here if the window never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dev));
    dev.Edt1->setText(GetParam().field);
    QTest::mouseClick(dev.Btn2, Qt::LeftButton);
    const QString expected = GetParam().logged.isEmpty()
        ? QStringLiteral("M1")
        : QStringLiteral("M1\n") + GetParam().logged;
    EXPECT_EQ(dev.M1->toPlainText(), expected);
    dev.hide();
}

// Codes are single bytes of Windows-1251, not Unicode values: "Ё" is U+0401 but logs 168, and the
// euro sign is U+20AC but logs 136. A leading blank is logged as 32, because the number is what
// reaches the log, not the blank.
INSTANTIATE_TEST_SUITE_P(Fields, DeveloperCodeButton,
    ::testing::Values(CodeCase { "Design", QStringLiteral("Edt1"), QStringLiteral("69") },
        CodeCase { "Empty", QString(), QString() },
        CodeCase { "Blank", QStringLiteral(" x"), QStringLiteral("32") },
        CodeCase { "Cyrillic", QStringLiteral("Ёж"), QStringLiteral("168") },
        CodeCase { "Euro", QStringLiteral("€"), QStringLiteral("136") }),
    [](const auto& info) { return std::string(info.param.name); });

// Hidden until "Разработка"; its log starts with the line "M1".
TEST_F(MinorWindows, DeveloperWindowStartsHiddenWithItsCaptionsAndTheFirstLine)
{
    Start();
    TF5& dev = *program->F5;
    EXPECT_FALSE(dev.isVisible());
    EXPECT_EQ(dev.windowTitle(), QStringLiteral("Разработка"));
    EXPECT_EQ(dev.M1->toPlainText(), QStringLiteral("M1"));
    EXPECT_EQ(dev.Btn1->text(), QStringLiteral("Btn1"));
    EXPECT_EQ(dev.Btn2->text(), QStringLiteral("Btn2"));
    EXPECT_EQ(dev.Edt1->text(), QStringLiteral("Edt1"));
}

TEST_F(MinorWindows, AboutBoxIsFixedAndShowsItselfModeless)
{
    Start();
    TForm7& about = *program->Form7;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    // Equal smallest and largest sizes leave the user nothing to resize to.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Modeless: the catalogue window stays usable.
    about.Show();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    about.hide();
}

// "Проверить обновление" chosen twice: nothing is shown (the script would fail on any box),
// both workers end and are freed, and the program goes on.
TEST_F(MinorWindows, CheckingForUpdatesTwiceLeavesNoThreadBehind)
{
    Start();
    TForm1& window = *program->Form1;
    const TForm1Parts& form = Inside(window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int time = 0; time < 2; ++time) {
        // The path opens two nested menus before the entry itself; a failed gesture ends the test
        // at once.
        ASSERT_TRUE(ChooseFromMenuBar(
            *window.menuBar(), { form.N43->menuAction(), form.N46->menuAction(), form.N45 }));
    }
    // Waiting runs the event loop, which the completion and the deferred deletion both need. The
    // count is checked besides the reference because the second check replaces the reference,
    // perhaps while the first worker still exists.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return TThrLoad::Living() == 0 && TThrLoad::Current() == nullptr; }, EventWaitMs))
        << TThrLoad::Living() << " update workers left";
    EXPECT_FALSE(program->Ended());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.modalWindows.isEmpty());
}

} // namespace
} // namespace memoral::test
