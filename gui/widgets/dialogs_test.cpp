// The real dialogs behind the seam, driven through their own modal loops.
#include "gui/widgets/dialogs.h"

#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace memoral::test {
namespace {

// Runs check on the modal window once it is up, then closes it unless check did.
void WhenModalIsUp(std::function<void(QWidget&)> check)
{
    // A zero timer fires only once an event loop runs, and here that is the dialog's own loop. So
    // this must be called before the dialog call, which blocks until the box closes. What check
    // captures by reference has to live until that call returns.
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // A failed ASSERT inside check leaves only check, so the dialog is still rejected below
        // and the test does not hang.
        check(*modal);
        // Unless check answered it.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}

TEST(RealDialogs, AnEmptyCaptionShowsNothingRatherThanTheProgramName)
{
    QString title;
    WhenModalIsUp([&](QWidget& box) { title = box.windowTitle(); });
    Dialogs().MessageBox(QStringLiteral("Текст"), QString(), QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Qt shows the application's name for an empty title.
    EXPECT_FALSE(title.isEmpty());
    // The lone space that stands for an empty caption passes both checks: it is not empty, but it
    // is once trimmed.
    EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
}

TEST(RealDialogs, MessageTextIsPlainWithCarriageReturnsAsLineBreaks)
{
    QString shown;
    // Starts as the wrong format, so a label that is never found fails the last check instead of
    // passing it.
    Qt::TextFormat format = Qt::RichText;
    WhenModalIsUp([&](QWidget& box) {
        for (QLabel* label : box.findChildren<QLabel*>()) {
            // The box has other labels too; the message is the one whose text still holds the
            // literal tag.
            if (label->text().contains(QStringLiteral("<b>"))) {
                shown = label->text();
                format = label->textFormat();
            }
        }
    });
    Dialogs().MessageBox(QStringLiteral("<b>один</b>\rдва"), QStringLiteral("Заголовок"),
        QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
    EXPECT_EQ(shown, QStringLiteral("<b>один</b>\nдва"));
    EXPECT_EQ(format, Qt::PlainText);
}

// A message box's button is "OK", as Qt's Russian texts have it.
TEST(RealDialogs, TheOkButtonIsOkAndTheBoxIsWideEnoughForItsCaption)
{
    QString button;
    int width = 0;
    int captionWidth = 0;
    const QString caption = QStringLiteral("Импорт из таблицы");
    WhenModalIsUp([&](QWidget& box) {
        if (auto* ok = static_cast<QMessageBox&>(box).button(QMessageBox::Ok))
            button = ok->text();
        width = box.width();
        captionWidth = box.fontMetrics().horizontalAdvance(caption);
    });
    // The text is kept short so that it cannot widen the box: only the spacer made from the
    // caption's width plus 160 can.
    Dialogs().MessageBox(
        QStringLiteral("Да."), caption, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
    EXPECT_EQ(button, QStringLiteral("OK"));
    EXPECT_GE(width, captionWidth + 160);
}

// Longer than a line edit takes by default (32 767 characters).
QString LongText(QChar letter)
{
    QString text;
    // The running number makes every piece differ ("я0 я1 я2 "), so a loss in the middle shows
    // too. The loop stops at the first whole piece that reaches the limit, which gives 40002
    // characters.
    for (int i = 0; text.size() < 40000; ++i)
        text += QString(letter) + QString::number(i) + QLatin1Char(' ');
    return text;
}

TEST(RealDialogs, AnInputBoxShowsAndGivesBackATextOfAnyLength)
{
    // Both texts are equally long, so only the letter tells the pasted answer from the default
    // text.
    const QString shownText = LongText(u'я');
    const QString pasted = LongText(u'ж');
    QString shown;
    WhenModalIsUp([&](QWidget& box) {
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        shown = line->text();
        PasteText(line, pasted);
        // Return accepts the dialog, so it is already hidden when check returns and is not
        // rejected afterwards.
        QTest::keyClick(line, Qt::Key_Return);
    });
    const std::optional<QString> answer
        = Dialogs().InputBox(QStringLiteral("Заголовок"), QStringLiteral("Текст"), shownText);
    // Sizes first, so a cut text does not print 40 000 characters.
    ASSERT_EQ(shown.size(), shownText.size());
    EXPECT_TRUE(shown == shownText);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), pasted.size());
    EXPECT_TRUE(*answer == pasted);
}

TEST(RealDialogs, AnInputBoxShowsACharacterTheNameCannotHoldAsAQuestionMark)
{
    WhenModalIsUp([](QWidget& box) {
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        TypeText(line, QStringLiteral("Озёра\u4E2D"));
        // Read before Return is pressed: the replacement has to show while typing, not just in the
        // result.
        EXPECT_EQ(line->text(), QStringLiteral("Озёра?"));
        QTest::keyClick(line, Qt::Key_Return);
    });
    // A cancelled box would give nullopt, which also differs from the expected text.
    EXPECT_EQ(Dialogs().InputBox(QStringLiteral("Заголовок"), QStringLiteral("Текст"), QString()),
        QStringLiteral("Озёра?"));
}

class FileDialogFilter : public ::testing::TestWithParam<bool>
{
};

TEST_P(FileDialogFilter, ShowsTheDescriptionAlone)
{
    QString shownFilter;
    WhenModalIsUp([&](QWidget& dialog) {
        // This name belongs to Qt's own file dialog. If the combo box is not found, shownFilter
        // stays empty and the last check fails.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shownFilter = types->currentText();
    });
    // The description has brackets of its own, and only the pattern's brackets may disappear.
    const QString filter = QStringLiteral("Файлы опросов (XML) (*.xml)");
    const QString chosen = GetParam()
        ? Dialogs().OpenFileName(nullptr, filter, QStringLiteral("xml"))
        : Dialogs().SaveFileName(nullptr, filter, QStringLiteral("xml"));
    // The check leaves the dialog open, so it is rejected, and a cancelled dialog returns an empty
    // name.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shownFilter, QStringLiteral("Файлы опросов (XML)"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogFilter, ::testing::Values(true, false),
    [](const auto& info) { return std::string(info.param ? "Open" : "Save"); });

} // namespace
} // namespace memoral::test
