// The catalogue window as the window manager shows it, its frame and title bar included.
#include "gui/catalogue/tform1.h"

#include "core/settings/designsettings.h"
#include "core/settings/settingsfile.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

namespace memoral::test::x11 {
namespace {

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y
        && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

// A stored size larger than the screen (from another machine) is fitted with the window
// manager's frame around it: the title bar, the menu and the status bar all on the screen,
// and the exit writes the fitted size back.
TEST_F(DesktopProgram, AnOversizedStoredWindowFitsOnTheScreenWithItsFrame)
{
    SettingsFile settings = DesignSettingsFile();
    settings.Width = 9999;
    settings.Height = 9999;
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(settings));
    StartOn({ Section("Все", 0) });
    form = program->Form1;
    ASSERT_TRUE(WaitForMapped(*form));
    const Rect screen = Screen();
    ASSERT_TRUE(WaitUntil([&] { return Inside(Frame(*form), screen); }))
        << "the frame is " << Frame(*form).width << "x" << Frame(*form).height << " at "
        << Frame(*form).x << "," << Frame(*form).y << " on a screen of " << screen.width << "x"
        << screen.height;
    const int width = form->width();
    const int height = form->height();
    ASSERT_TRUE(program->Shutdown());
    const SettingsFile saved = DecodeSettingsFile(ReadFile(QStringLiteral("settings.ini")));
    EXPECT_EQ(saved.Width, width);
    EXPECT_EQ(saved.Height, height);
    EXPECT_LT(height, screen.height);
}

} // namespace
} // namespace memoral::test::x11
