// The print window as the window manager places it, its frame included.
#include "gui/catalogue/tform1.h"
#include "gui/print/tform9.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

namespace memoral::test::x11 {
namespace {

class PrintWindowPlace : public DesktopProgram
{
};

// Each "Печать" puts the window with its frame at the centre of the screen, the first too,
// which comes before the window manager has told its frame.
TEST_F(PrintWindowPlace, EveryOpeningIsCentredOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartShown({ Section("Все", 0) }));
    TForm9& window = *program->Form9;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Inside(*form).N51->trigger();
        ASSERT_TRUE(WaitForMapped(window));
        EXPECT_TRUE(WaitUntil([&] { return Centred(Frame(window)); }))
            << "the print window's frame is " << Describe(Frame(window)) << " on a screen of "
            << Screen().width << "x" << Screen().height;
        window.hide();
        ASSERT_TRUE(WaitUntil([&] { return !Mapped(window); }));
    }
}

} // namespace
} // namespace memoral::test::x11
