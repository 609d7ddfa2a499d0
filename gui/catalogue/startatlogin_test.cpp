// "Опрос" › "Запускать при входе в систему": its mark follows the autostart entry on disk.
#include "core/system/autostart.h"
#include "gui/catalogue/tform1.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/files.h"
#include "tests/support/form1inside.h"
#include "tests/support/gestures.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace memoral::test {
namespace {

class StartingAtLogin : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        Start();
        f = &Inside(*program->Form1);
        program->Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->Form1));
    }
    // The menu "Опрос" opened with a click on its title: whether the item is checked.
    bool MarkedWhenOpened()
    {
        QMenuBar* bar = program->Form1->menuBar();
        const QPoint title = bar->actionGeometry(f->N13->menuAction()).center();
        PointerMove(bar, title);
        PointerClick(bar, title);
        EXPECT_TRUE(QTest::qWaitFor([this] { return f->N13->isVisible(); }, EventWaitMs));
        const bool checked = f->startAtLoginAction->isChecked();
        f->N13->close();
        return checked;
    }

    TForm1Parts* f = nullptr;
    const QString self = QCoreApplication::applicationFilePath();
};

TEST_F(StartingAtLogin, TheMarkFollowsTheEntryOnDiskWhenTheMenuOpens)
{
    EXPECT_TRUE(f->startAtLoginAction->isCheckable());
    EXPECT_FALSE(MarkedWhenOpened());
    WriteAutostartEntry(self);
    EXPECT_TRUE(MarkedWhenOpened());
    // An entry of another copy of the program does not start this one.
    WriteAutostartEntry(QStringLiteral("/opt/other/memoral"));
    EXPECT_FALSE(MarkedWhenOpened());
    // Checking it again makes the entry start this program.
    ASSERT_TRUE(ChooseFromMenuBar(
        *program->Form1->menuBar(), { f->N13->menuAction(), f->startAtLoginAction }));
    EXPECT_TRUE(AutostartRuns(self));
    EXPECT_TRUE(f->startAtLoginAction->isChecked());
    if (!DesktopFileValidateMissing()) {
        EXPECT_TRUE(DesktopEntryValid(AutostartEntryPath()));
    }
}

TEST_F(StartingAtLogin, AnEntryThatCannotBeWrittenSaysWhyAndStaysUnchecked)
{
    // The configuration folder is a file: no autostart folder can be made in it.
    WriteFile(QStringLiteral("config"), "not a folder");
    dialogs.answers = { QMessageBox::Ok };
    ASSERT_TRUE(ChooseFromMenuBar(
        *program->Form1->menuBar(), { f->N13->menuAction(), f->startAtLoginAction }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Не удалось создать папку")));
    EXPECT_FALSE(f->startAtLoginAction->isChecked());
}

} // namespace
} // namespace memoral::test
