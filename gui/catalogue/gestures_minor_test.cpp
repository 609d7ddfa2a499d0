// The entry points of the minor windows: the update check, the developer window and the
// about box.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

Gesture DeveloperButton(QPushButton* TF5::*button)
{
    return { "a click with the mouse on the button",
        [=](GestureTable& t) { ASSERT_TRUE(PressButton(*(t.program->F5->*button))); } };
}

const EntryPoint MinorWindowRows[] = {
    // "Помощь" › "Обновление" › "Проверить обновление": nothing to ask, nothing shown.
    { "N45_CheckUpdate", "Помощь › Обновление › Проверить обновление",
        SubMenu(&P::N43, &P::N46, &P::N45), nullptr,
        [](GestureTable& t) {
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return TThrLoad::Living() == 0 && TThrLoad::Current() == nullptr; },
                EventWaitMs));
            EXPECT_TRUE(t.dialogs.messages.empty());
            EXPECT_FALSE(t.program->Ended());
        } },
    // The developer window's buttons. Its menu item "Разработка" (N53) is never visible, so
    // no gesture opens the window; it is shown as that item would show it.
    { "TF5_Btn1", "developer window › \"Btn1\"", DeveloperButton(&TF5::Btn1),
        [](GestureTable& t) { t.ShowDeveloperWindow(); },
        [](GestureTable& t) {
            EXPECT_EQ(t.program->F5->M1->toPlainText(), QStringLiteral("M1\nhello"));
            t.program->F5->hide();
        } },
    { "Escape_TF5", "Escape in the developer window",
        { "Escape pressed in the window's memo",
            [](GestureTable& t) { PressKey(t.program->F5->M1, Qt::Key_Escape); } },
        [](GestureTable& t) { t.ShowDeveloperWindow(); },
        [](GestureTable& t) { EXPECT_FALSE(t.program->F5->isVisible()); } },
    // The about box, opened by "Помощь" › "О программе".
    { "Escape_TForm7", "Escape in the about box",
        { "Escape pressed in the box",
            [](GestureTable& t) { PressKey(t.program->Form7, Qt::Key_Escape); } },
        [](GestureTable& t) {
            ASSERT_TRUE(
                ChooseFromMenuBar(*t.window->menuBar(), { t.f->N43->menuAction(), t.f->N44 }));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(t.program->Form7));
        },
        [](GestureTable& t) { EXPECT_FALSE(t.program->Form7->isVisible()); } },
    { "TF5_Btn2", "developer window › \"Btn2\"", DeveloperButton(&TF5::Btn2),
        [](GestureTable& t) { t.ShowDeveloperWindow(); },
        [](GestureTable& t) {
            // The code of "E", the first letter of "Edt1".
            EXPECT_EQ(t.program->F5->M1->toPlainText(), QStringLiteral("M1\n69"));
            t.program->F5->hide();
        } },
};

} // namespace

INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(MinorWindowRows), RowName);

} // namespace memoral::test
