// The editor and the viewer as the window manager places them, frames included: centred the
// first time, and shown again where the user left them.
#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/widgets/dialogs.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <cstdlib>
#include <string>

namespace memoral::test::x11 {
namespace {

bool CentredOver(const Rect& own, const Rect& over)
{
    return std::abs((own.x + own.width / 2) - (over.x + over.width / 2)) <= 1
        && std::abs((own.y + own.height / 2) - (over.y + over.height / 2)) <= 1;
}

bool SamePlace(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Describe(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x)
        + "," + std::to_string(r.y);
}

class WindowPlaces : public DesktopProgram
{
protected:
    void StartVisible()
    {
        StartOn({ Section("Все", 0) });
        form = program->Form1;
        ASSERT_TRUE(WaitForMapped(*form));
        ASSERT_TRUE(WaitUntil([&] { return Frame(*form).height > form->height(); }))
            << "the catalogue window was never framed";
    }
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

} // namespace
} // namespace memoral::test::x11
