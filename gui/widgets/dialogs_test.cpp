// The real dialogs behind the seam, driven through their own modal loops.
#include "gui/widgets/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace memoral::test {
namespace {

// Runs check on the modal window once it is up, then closes it.
void WhenModalIsUp(std::function<void(QWidget&)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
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
    EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
}

TEST(RealDialogs, MessageTextIsPlainWithCarriageReturnsAsLineBreaks)
{
    QString shown;
    Qt::TextFormat format = Qt::RichText;
    WhenModalIsUp([&](QWidget& box) {
        for (QLabel* label : box.findChildren<QLabel*>()) {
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

class FileDialogFilter : public ::testing::TestWithParam<bool>
{
};

TEST_P(FileDialogFilter, ShowsTheDescriptionAlone)
{
    QString shownFilter;
    WhenModalIsUp([&](QWidget& dialog) {
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shownFilter = types->currentText();
    });
    const QString filter = QStringLiteral("Файлы опросов (XML) (*.xml)");
    const QString chosen = GetParam()
        ? Dialogs().OpenFileName(nullptr, filter, QStringLiteral("xml"))
        : Dialogs().SaveFileName(nullptr, filter, QStringLiteral("xml"));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shownFilter, QStringLiteral("Файлы опросов (XML)"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogFilter, ::testing::Values(true, false),
    [](const auto& info) { return std::string(info.param ? "Open" : "Save"); });

} // namespace
} // namespace memoral::test
