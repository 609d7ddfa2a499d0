// The fixed dialogs as the window manager gets them: a title and a close button, neither
// minimise nor maximise; a modal one minimised anyway comes back; Enter on the keyboard
// presses a message box's focused button.
#include "gui/widgets/windowrules.h"

#include "gui/catalogue/tform1.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform8.h"
#include "gui/minor/tform7.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/dialogs.h"
#include "tests/support/catalogues.h"
#include "tests/x11/desktopprogram.h"
#include "tests/x11/gestures.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace memoral::test::x11 {
namespace {

// _MOTIF_WM_HINTS: the fields given, the functions allowed, the decorations drawn.
constexpr uint32_t GivesFunctions = 1;
constexpr uint32_t AllFunctions = 1;
constexpr uint32_t MinimiseFunction = 8;
constexpr uint32_t MaximiseFunction = 16;
constexpr uint32_t CloseFunction = 32;
constexpr uint32_t AllDecorations = 1;
constexpr uint32_t MinimiseButton = 32;
constexpr uint32_t MaximiseButton = 64;

struct FixedWindow
{
    const char* name;
    std::function<QWidget*(Program&)> window;
};

class FixedDialogs : public DesktopProgram, public ::testing::WithParamInterface<FixedWindow>
{
};

TEST_P(FixedDialogs, AskForACloseButtonOnly)
{
    ASSERT_NO_FATAL_FAILURE(StartShown({ Section("Все", 0) }));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Вопрос"), QStringLiteral("Удалить?"),
        QMessageBox::Yes | QMessageBox::No, form);
    QWidget* window = GetParam().window ? GetParam().window(*program) : &box;
    // The hints go with the window as the window system makes it.
    (void)window->winId();
    const std::vector<uint32_t> hints = MotifHints(*window);
    ASSERT_EQ(hints.size(), 3u);
    ASSERT_NE(hints[0] & GivesFunctions, 0u);
    EXPECT_EQ(hints[1] & (AllFunctions | MinimiseFunction | MaximiseFunction), 0u) << hints[1];
    EXPECT_NE(hints[1] & CloseFunction, 0u) << hints[1];
    EXPECT_EQ(hints[2] & (AllDecorations | MinimiseButton | MaximiseButton), 0u) << hints[2];
}

INSTANTIATE_TEST_SUITE_P(Windows, FixedDialogs,
    ::testing::Values(FixedWindow { "TForm2_Editor", [](Program& p) { return p.Form2; } },
        FixedWindow { "TForm8_Password", [](Program& p) { return p.Form8; } },
        FixedWindow { "TForm4_Settings", [](Program& p) { return p.Form4; } },
        FixedWindow { "TForm7_About", [](Program& p) { return p.Form7; } },
        FixedWindow { "MessageBox", nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopProgram, AMinimisedModalDialogComesBackAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartShown({ Section("Все", 0) }));
    bool back = false;
    WhileShown([&](QWidget& dialog) {
        MinimiseByWindowManager(dialog);
        ASSERT_TRUE(WaitUntil([&] { return Minimised(dialog) || dialog.isMinimized(); }))
            << "the window manager never minimised the dialog";
        back = WaitUntil([&] { return Mapped(dialog) && !Minimised(dialog) && Active(dialog); });
    });
    Dialogs().ShowModal(*program->Form4);
    EXPECT_TRUE(back) << "the minimised settings dialog stayed minimised";
}

// A real message box: minimised by the window manager it comes back; Enter typed on the
// keyboard presses the button the focus was moved to.
TEST_F(DesktopProgram, AMessageBoxComesBackAndTakesEnterOnItsFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(StartShown({ Section("Все", 0) }));
    bool back = false;
    QTimer::singleShot(0, form, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(WaitForMapped(*box) && WaitForActive(*box));
        MinimiseByWindowManager(*box);
        ASSERT_TRUE(WaitUntil([&] { return Minimised(*box) || box->isMinimized(); }));
        back = WaitUntil([&] { return Mapped(*box) && !Minimised(*box) && Active(*box); });
        box->button(QMessageBox::No)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(TypeOnKeyboard(QStringLiteral("\n")));
    });
    const QMessageBox::StandardButton pressed
        = SystemDialogs().MessageBox(QStringLiteral("Удалить?"), QStringLiteral("Вопрос"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    EXPECT_TRUE(back) << "the minimised message box stayed minimised";
    EXPECT_EQ(pressed, QMessageBox::No);
}

} // namespace
} // namespace memoral::test::x11
