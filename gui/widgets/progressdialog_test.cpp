// A long read behind its progress dialog: the dialog follows the work while the window's
// thread serves its events, and every way of cancelling stops the work and keeps nothing.
#include "gui/widgets/progressdialog.h"

#include "core/system/error.h"
#include "core/system/progress.h"
#include "tests/support/gestures.h"
#include "tests/support/longreads.h"
#include "tests/support/pointer.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <new>

namespace memoral::test {
namespace {

// Counts visible dialogs only, so one that is hidden but still exists does not matter.
bool AnyProgressDialogShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ProgressDialog*>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

TEST(RunWithProgress, AWorkThatEndsRunsToItsEnd)
{
    bool ran = false;
    // The work returns at once, normally before ProgressDelayMs has passed, so no dialog comes up.
    // The flag ran needs no lock, since the worker is joined before the call returns.
    EXPECT_TRUE(RunWithProgress(nullptr, QStringLiteral("Импорт"), QStringLiteral("Чтение…"), [&] {
        ReportReadProgress(1, 2);
        ran = true;
    }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(AnyProgressDialogShown());
}

TEST(RunWithProgress, TheDialogFollowsTheWorkWhileTheWindowsThreadServesEvents)
{
    ReadHold hold;
    QString caption;
    QString text;
    // Starts as a value the dialog must not have, so the PlainText expected below can only come
    // from the label.
    Qt::TextFormat format = Qt::RichText;
    bool barFollowed = false;
    // The gesture itself comes from the window thread's event loop while the work is held.
    OnProgressDialog watch([&](ProgressDialog& dialog) {
        caption = dialog.windowTitle();
        text = dialog.Label->text();
        format = dialog.Label->textFormat();
        // 25 of 100 reported is 250 thousandths. The bar is set from a 100 ms timer, so the wait
        // has to serve events. The work is released afterwards even if the value never came, and
        // barFollowed then fails the test.
        barFollowed = QTest::qWaitFor([&] { return dialog.Bar->value() == 250; }, EventWaitMs);
        hold.Release();
    });
    bool ranOn = false;
    EXPECT_TRUE(RunWithProgress(
        nullptr, QStringLiteral("Импорт из таблицы"), QStringLiteral("<b>Чтение</b>"), [&] {
            ReportReadProgress(25, 100);
            ranOn = true;
        }));
    EXPECT_TRUE(watch.Shown());
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(caption, QStringLiteral("Импорт из таблицы"));
    EXPECT_EQ(text, QStringLiteral("<b>Чтение</b>"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(barFollowed);
    EXPECT_FALSE(AnyProgressDialogShown());
}

struct CancelCase
{
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores, and
    // must differ from case to case.
    const char* name;
    std::function<void(ProgressDialog&)> gesture;
};

// gtest finds this through the argument's namespace, so it must stay beside the type; failures
// then print the case's name instead of the struct's bytes.
void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class Cancelling : public ::testing::TestWithParam<CancelCase>
{
};

// A cancel takes effect inside a report: the work is left there, so the line after it never runs
// and ranOn stays false. No gesture calls Release, so the cancel has to bring the held work out
// before RunWithProgress can join its thread and return.
TEST_P(Cancelling, StopsTheWorkAndKeepsNothing)
{
    ReadHold hold;
    OnProgressDialog watch(GetParam().gesture);
    bool ranOn = false;
    EXPECT_FALSE(
        RunWithProgress(nullptr, QStringLiteral("Добавить"), QStringLiteral("Чтение…"), [&] {
            ReportReadProgress(1, 2);
            ranOn = true;
        }));
    EXPECT_TRUE(watch.Shown());
    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(AnyProgressDialogShown());
}

INSTANTIATE_TEST_SUITE_P(Ways, Cancelling,
    ::testing::Values(CancelCase { "TheButton",
                          [](ProgressDialog& dialog) {
                              QPushButton* button = dialog.CancelButton;
                              EXPECT_EQ(button->text(), QStringLiteral("Отмена"));
                              PointerMove(button, button->rect().center());
                              PointerClick(button, button->rect().center());
                          } },
        CancelCase { "Escape",
            [](ProgressDialog& dialog) { PressKey(dialog.CancelButton, Qt::Key_Escape); } },
        CancelCase {
            "TheCloseButton", [](ProgressDialog& dialog) { CloseByWindowManager(&dialog); } },
        // Enter does not cancel by chance; Escape then does.
        CancelCase { "EnterThenEscape",
            [](ProgressDialog& dialog) {
                // With autoDefault off the button does not take Enter as a click, and the dialog
                // has no default button to pass it to. The Escape after it is needed because the
                // test expects a cancelled run.
                PressKey(dialog.CancelButton, Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible());
                PressKey(dialog.CancelButton, Qt::Key_Escape);
            } }),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST(RunWithProgress, TheWorksErrorIsThrownOnTheWindowsThread)
{
    try {
        // Thrown on the worker and carried over by exception_ptr, so both the type and the message
        // arrive unchanged.
        RunWithProgress(nullptr, QString(), QString(), [] { throw Error("Файл не прочитан."); });
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Файл не прочитан.");
    }
    try {
        // This one changes type on the way: a bad_alloc passed on as it is would miss the handler
        // below and fail the test.
        RunWithProgress(nullptr, QString(), QString(), [] { throw std::bad_alloc(); });
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Недостаточно памяти, чтобы прочитать файл.");
    }
}

} // namespace
} // namespace memoral::test
