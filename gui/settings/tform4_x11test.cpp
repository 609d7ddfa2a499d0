// The settings dialog and the about box as the window manager places them, frames included.
#include "gui/catalogue/tform1.h"
#include "gui/minor/tform7.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWindow>

namespace memoral::test::x11 {
namespace {

class OverTheCatalogueWindow : public DesktopProgram
{
protected:
    void StartVisible() { StartShown({ Section("Все", 0) }); }
};

// The first showing comes before the window manager has told the dialog's frame; it is
// centred all the same, and so is the next one.
TEST_F(OverTheCatalogueWindow, TheSettingsDialogOpensAtTheCentreOfTheCatalogueWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm4& dialog = *program->Form4;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        bool centred = false;
        WhileShown([&](QWidget&) {
            centred = WaitUntil([&] { return CentredOver(Frame(dialog), Frame(*form)); });
        });
        Dialogs().ShowModal(dialog);
        EXPECT_TRUE(centred) << "the dialog's frame is " << Describe(Frame(dialog))
                             << ", the catalogue window's " << Describe(Frame(*form));
    }
}

// The window manager minimises the open dialog and maps it again: that is no new showing,
// so the change made before stays unsaved and "Отмена" still puts back the state of the
// showing.
TEST_F(OverTheCatalogueWindow, AMinimisedDialogKeepsItsUnsavedChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm4& dialog = *program->Form4;
    bool minimised = false;
    bool back = false;
    bool stillUnsaved = false;
    WhileShown([&](QWidget&) {
        dialog.CheckBox1->click();
        QObject::connect(dialog.windowHandle(), &QWindow::windowStateChanged, &dialog,
            [&](Qt::WindowState state) { minimised = minimised || state == Qt::WindowMinimized; });
        MinimiseByWindowManager(dialog);
        minimised = WaitUntil([&] { return minimised && Minimised(dialog); });
        dialog.setWindowState(dialog.windowState() & ~Qt::WindowMinimized);
        back = WaitUntil([&] { return Mapped(dialog) && !Minimised(dialog); });
        stillUnsaved = dialog.BitBtn3->isEnabled();
        dialog.BitBtn2->click();
    });
    Dialogs().ShowModal(dialog);
    EXPECT_TRUE(minimised) << "the window manager never minimised the dialog";
    EXPECT_TRUE(back) << "the dialog never came back";
    EXPECT_TRUE(stillUnsaved);
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
}

TEST_F(OverTheCatalogueWindow, TheAboutBoxShowsAtTheCentreOfTheCatalogueWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm7& about = *program->Form7;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        about.Show();
        ASSERT_TRUE(WaitForMapped(about));
        EXPECT_TRUE(WaitUntil([&] { return CentredOver(Frame(about), Frame(*form)); }))
            << "the about box's frame is " << Describe(Frame(about)) << ", the catalogue window's "
            << Describe(Frame(*form));
        about.hide();
        ASSERT_TRUE(WaitUntil([&] { return !Mapped(about); }));
    }
}

} // namespace
} // namespace memoral::test::x11
