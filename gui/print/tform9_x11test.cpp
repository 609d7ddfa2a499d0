// The print window as the window manager places it, its frame included.
#include "gui/catalogue/tform1.h"
#include "gui/print/tform9.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <string>

namespace memoral::test::x11 {
namespace {

std::string Describe(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x)
        + "," + std::to_string(r.y);
}

class PrintWindowPlace : public DesktopProgram
{
};

// Each "Печать" puts the window with its frame at the centre of the screen, the first too,
// which comes before the window manager has told its frame.
TEST_F(PrintWindowPlace, EveryOpeningIsCentredOnTheScreen)
{
    StartOn({ Section("Все", 0) });
    form = program->Form1;
    ASSERT_TRUE(WaitForMapped(*form));
    TForm9& window = *program->Form9;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        window.N51Click();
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
