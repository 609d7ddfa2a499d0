#include "gui/widgets/dialogs.h"

#include "core/system/error.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace memoral {

namespace {

// Watches a modeless window and ends a local event loop when it hides.
class HideWatcher final : public QObject
{
public:
    HideWatcher(QWidget& window, QEventLoop& loop)
        : window_(window)
        , loop_(loop)
    {
        window.installEventFilter(this);
    }
    ~HideWatcher() override { window_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_
            && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
            loop_.quit();
        return false;
    }

private:
    QWidget& window_;
    QEventLoop& loop_;
};

// A name typed without a suffix gets the chosen filter's first one, so that choosing a kind
// of file (where the suffix says what is written) is not undone by the default suffix.
void FollowChosenFilter(QFileDialog& dialog)
{
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ )]+)"));
        if (const QRegularExpressionMatch match = pattern.match(f); match.hasMatch())
            dialog.setDefaultSuffix(match.captured(1));
    });
}

// Qt puts the application's name in place of an empty window title; a lone space is a
// caption that shows nothing.
QString ShownCaption(const QString& caption)
{
    return caption.isEmpty() ? QStringLiteral(" ") : caption;
}

class RealDialogs final : public DialogSeam
{
public:
    QMessageBox::StandardButton MessageBox(const QString& text, const QString& caption,
        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override
    {
        // Texts break lines with carriage returns; Qt's labels break on line feeds.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(icon, ShownCaption(caption), shown, buttons, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        // Wide enough for its caption, which the window manager would cut otherwise.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            const int captionWidth = box.fontMetrics().horizontalAdvance(caption) + 160;
            grid->addItem(
                new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
        }
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    int ShowModal(QWidget& window) override
    {
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            return dialog->exec();
        const Qt::WindowModality old = window.windowModality();
        window.setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        HideWatcher watcher(window, loop);
        window.show();
        loop.exec(QEventLoop::DialogExec);
        window.setWindowModality(old);
        return 0;
    }

    QString OpenFileName(QWidget* parent, const QString& filter, const QString& suffix) override
    {
        QFileDialog dialog(parent, QString(), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The filter shows its description alone, without Qt's copy of the pattern.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) override
    {
        QFileDialog dialog(parent, QString(), QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setDefaultSuffix(suffix);
        FollowChosenFilter(dialog);
        // The program replaces a chosen file without asking, or asks itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString SaveFileNameFrom(QWidget* parent, const QString& filter, const QString& suffix,
        const QString& proposed) override
    {
        QFileDialog dialog(parent, QString(), QFileInfo(proposed).absolutePath(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(QFileInfo(proposed).fileName());
        // The caller asks itself, in the program's words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> InputBox(
        const QString& caption, const QString& prompt, const QString& value) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(ShownCaption(caption));
        dialog.setLabelText(prompt);
        // A line edit cuts its text at 32 767 characters by default; names have no limit.
        // Lifted before the default text goes in, which would be cut as well.
        dialog.setInputMode(QInputDialog::TextInput);
        if (auto* line = dialog.findChild<QLineEdit*>()) {
            LiftLengthLimit(*line);
            // The name is stored: what it cannot hold shows as "?" at once.
            ShowAsStored(*line);
        }
        dialog.setTextValue(value);
        // Wide enough for its caption, which the window manager would cut otherwise.
        const int captionWidth = dialog.fontMetrics().horizontalAdvance(caption) + 160;
        dialog.resize(
            std::max({ dialog.sizeHint().width(), captionWidth, 360 }), dialog.sizeHint().height());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }
};

RealDialogs realDialogs;
DialogSeam* currentSeam = nullptr;

} // namespace

DialogSeam& Dialogs()
{
    return currentSeam ? *currentSeam : realDialogs;
}

void SetDialogs(DialogSeam* seam)
{
    currentSeam = seam;
}

DialogSeam& SystemDialogs()
{
    return realDialogs;
}

void ShowError(const QString& message)
{
    Dialogs().MessageBox(message, QApplication::applicationName(), QMessageBox::Critical,
        QMessageBox::Ok, QMessageBox::Ok);
}

void ShowCurrentError()
{
    try {
        throw;
    } catch (const Error& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("Недостаточно памяти."));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Неизвестная ошибка."));
    }
}

} // namespace memoral
