/*
 * Key events are sent to the window of a shown modal dialog, and the clicks they cause are
 * collected in a list that the tests compare. The minimising tests change the window state and
 * then run the event loop, because the rule restores a window through a queued call. The last test
 * does without the fixture and drives a message box from inside its own modal loop.
 */
#include "gui/widgets/windowrules.h"

#include "gui/widgets/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace memoral {
namespace {

class WindowRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each fixture test; the rules go in once per application, so repeating the
        // call changes nothing.
        InstallWindowRules(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        dialog.setModal(true);
        first = new QPushButton(QStringLiteral("first"), &dialog);
        // No button is the dialog's default: Enter alone would press nothing.
        first->setAutoDefault(false);
        second = new QPushButton(QStringLiteral("second"), &dialog);
        second->setAutoDefault(false);
        second->move(0, 40);
        tool = new QToolButton(&dialog);
        tool->setFocusPolicy(Qt::StrongFocus);
        tool->move(0, 80);
        box = new QCheckBox(QStringLiteral("box"), &dialog);
        box->move(0, 120);
        // The list keeps order and repeats, so it shows which button was clicked, and how often.
        for (QAbstractButton* button :
            { static_cast<QAbstractButton*>(first), static_cast<QAbstractButton*>(second),
                static_cast<QAbstractButton*>(tool), static_cast<QAbstractButton*>(box) })
            QObject::connect(button, &QAbstractButton::clicked, &dialog,
                [this, button] { pressed.push_back(button); });
        dialog.show();
        dialog.activateWindow();
        // A widget has the focus only while its window is active; without this wait Enter could
        // find no focused button.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Enter on the keyboard, where the focus is, as the window system delivers it.
    void Enter(QWidget* focus, Qt::Key key = Qt::Key_Return, bool autoRepeat = false)
    {
        focus->setFocus(Qt::TabFocusReason);
        QTest::sendKeyEvent(QTest::Press, dialog.windowHandle(), key, QString(), Qt::NoModifier);
        // sendKeyEvent cannot mark a press as a repeat, so one is built by hand. Sent to the
        // widget, it still passes the application's filter.
        if (autoRepeat) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(focus, &repeat);
        }
        QTest::sendKeyEvent(QTest::Release, dialog.windowHandle(), key, QString(), Qt::NoModifier);
    }

    QDialog dialog;
    // The dialog owns the buttons as their parent; these pointers only reach them.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QToolButton* tool = nullptr;
    QCheckBox* box = nullptr;
    std::vector<QAbstractButton*> pressed;
};

TEST_F(WindowRulesTest, EnterPressesTheFocusedPushButtonOnce)
{
    // One press and one repeat must leave one entry; a click from the repeat would give { second,
    // second }.
    Enter(second, Qt::Key_Return, true);
    EXPECT_EQ(pressed, std::vector<QAbstractButton*> { second });
    Enter(first, Qt::Key_Enter);
    EXPECT_EQ(pressed, (std::vector<QAbstractButton*> { second, first }));
}

TEST_F(WindowRulesTest, EnterPressesTheFocusedToolButton)
{
    Enter(tool);
    EXPECT_EQ(pressed, std::vector<QAbstractButton*> { tool });
}

TEST_F(WindowRulesTest, EnterLeavesACheckBoxAlone)
{
    Enter(box);
    EXPECT_TRUE(pressed.empty());
    EXPECT_FALSE(box->isChecked());
}

TEST_F(WindowRulesTest, ShiftEnterPressesNothing)
{
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(WindowRulesTest, AMinimisedModalWindowComesBackAtOnce)
{
    dialog.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(dialog.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isMinimized(); }));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(WindowRulesTest, AMinimisedModelessWindowStaysMinimised)
{
    QWidget window;
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    // The first pass can deliver the state change and the second a restore queued by it, so a
    // wrongly restored window would show before the check.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isMinimized());
}

// The real message box: Enter presses the button the focus was moved to, not the default.
TEST(WindowRulesMessageBox, EnterPressesTheFocusedButton)
{
    InstallWindowRules(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    // MessageBox returns only when the box closes, so the steps are queued beforehand and run in
    // its event loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton* no = box->button(QMessageBox::No);
        no->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(SystemDialogs().MessageBox(QStringLiteral("Удалить?"), QStringLiteral("Вопрос"),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
        QMessageBox::No);
}

} // namespace
} // namespace memoral
