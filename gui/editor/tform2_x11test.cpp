// The editor and the viewer as the window manager places them, frames included: centred the
// first time, and shown again where the user left them.
#include "core/protect/cipher.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/widgets/dialogs.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QToolButton>
#include <algorithm>
#include <string>

namespace memoral::test::x11 {
namespace {

// Whether the window manager stacks one window above another.
bool Above(QWidget& upper, QWidget& lower)
{
    const std::vector<uint32_t> stacking = X().Property(X().Root(), "_NET_CLIENT_LIST_STACKING");
    const auto up = std::find(stacking.begin(), stacking.end(), IdOf(upper));
    const auto low = std::find(stacking.begin(), stacking.end(), IdOf(lower));
    return up != stacking.end() && low != stacking.end() && up > low;
}

QPoint CentreOnScreen(QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

class WindowPlaces : public DesktopProgram
{
protected:
    void StartVisible() { StartShown({ Section("Все", 0) }); }
};

// Moved by the user, closed and opened again (three times, so a creep of a few pixels a
// showing shows), the editor comes back where it was left, not centred anew and not lower by
// its title bar.
TEST_F(WindowPlaces, TheEditorIsCentredOnceAndThenComesBackWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm2& editor = *program->Form2;
    Rect first;
    bool centred = false;
    WhileShown([&](QWidget&) {
        centred = WaitUntil([&] { return CentredOver(Frame(editor), Frame(*form)); });
        const Rect at = Frame(editor);
        MoveByWindowManager(editor, QPoint(at.x + 37, at.y + 23));
        EXPECT_TRUE(WaitUntil([&] { return !SamePlace(Frame(editor), at); }))
            << "the editor's frame stayed at " << Describe(at);
        first = Frame(editor);
        // The user closes it after Qt has heard of the move.
        EXPECT_TRUE(WaitUntil([&] { return editor.pos() == QPoint(first.x, first.y); }));
    });
    editor.OpenToAdd(0);
    ASSERT_TRUE(centred) << "the editor's frame is " << Describe(Frame(editor))
                         << ", the catalogue window's " << Describe(Frame(*form));
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        bool same = false;
        Rect seen;
        WhileShown([&](QWidget&) {
            same = WaitUntil([&] { return SamePlace(Frame(editor), first); });
            seen = Frame(editor);
        });
        editor.OpenToAdd(0);
        EXPECT_TRUE(same) << "the editor's frame is " << Describe(seen) << ", at first "
                          << Describe(first);
    }
}

// The viewer is no modal window: it is moved, hidden and shown again.
TEST_F(WindowPlaces, TheViewerIsCentredOnTheScreenOnceAndThenComesBackWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm6& viewer = *program->Form6;
    viewer.show();
    ASSERT_TRUE(WaitForMapped(viewer));
    ASSERT_TRUE(WaitUntil([&] { return Centred(Frame(viewer)); }))
        << "the viewer's frame is " << Describe(Frame(viewer));
    const Rect at = Frame(viewer);
    MoveByWindowManager(viewer, QPoint(at.x + 37, at.y + 23));
    ASSERT_TRUE(WaitUntil([&] { return !SamePlace(Frame(viewer), at); }))
        << "the viewer's frame stayed at " << Describe(at);
    const Rect first = Frame(viewer);
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        viewer.hide();
        ASSERT_TRUE(WaitUntil([&] { return !Mapped(viewer); }));
        viewer.show();
        ASSERT_TRUE(WaitForMapped(viewer));
        EXPECT_TRUE(WaitUntil([&] { return SamePlace(Frame(viewer), first); }))
            << "the viewer's frame is " << Describe(Frame(viewer)) << ", at first "
            << Describe(first);
    }
}

// The viewer's own password dialog belongs to the viewer: while it asks and after it, the
// viewer stays in sight over the catalogue window, so the deciphered text can be read.
TEST_F(WindowPlaces, TheViewerStaysInSightWhileItsPasswordIsAskedAndAfter)
{
    ASSERT_NO_FATAL_FAILURE(StartVisible());
    TForm6& viewer = *program->Form6;
    const std::string answer = "Siberia";
    viewer.Fill(TTest { "Baikal", EncipherText(answer, "secret1"), 0, true });
    viewer.ShowViewer();
    ASSERT_TRUE(WaitForMapped(viewer));
    // Where it stays: centred once the window manager has framed it.
    ASSERT_TRUE(WaitUntil([&] { return Centred(Frame(viewer)) && Above(viewer, *form); }));
    bool inSight = false;
    bool typed = false;
    WhileShown([&](QWidget& dialog) {
        inSight = WaitUntil([&] { return Above(viewer, *form) && Above(dialog, viewer); });
        typed = TypeOnKeyboard(QStringLiteral("secret1\n"));
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    });
    Click(CentreOnScreen(*viewer.SpeedButton2));
    ASSERT_TRUE(WaitUntil([&] { return viewer.Memo2->Text() == answer; }))
        << "the answer was never deciphered";
    EXPECT_TRUE(inSight) << "the catalogue window covered the viewer while its password was asked";
    EXPECT_TRUE(typed);
    EXPECT_TRUE(WaitUntil([&] { return Above(viewer, *form); }))
        << "the catalogue window covers the viewer after its password";
}

} // namespace
} // namespace memoral::test::x11
