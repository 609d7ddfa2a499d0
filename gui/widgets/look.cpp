#include "gui/widgets/look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <limits>

namespace memoral {

void InstallFontSubstitutes()
{
    const QStringList substitutes { QStringLiteral("DejaVu Sans"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
        QStringLiteral("Sans Serif") };
    for (const char* family : { "MS Sans Serif", "Tahoma", "Verdana" })
        QFont::insertSubstitutions(QString::fromLatin1(family), substitutes);
}

QFont DesignFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void InstallRussianTranslation(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : { "qtbase_ru", "qt_ru" }) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QString::fromLatin1(name), folder))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace memoral

namespace memoral {

void SetUpWindow(QWidget& window, const char* className, const QString& caption, QSize client,
    bool fixedSize, QColor background)
{
    window.setObjectName(QString::fromLatin1(className));
    window.setWindowTitle(caption);
    if (fixedSize) {
        window.setFixedSize(client);
        window.setWindowFlags((window.windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
            & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    } else {
        window.resize(client);
    }
    if (background.isValid()) {
        QPalette look = window.palette();
        look.setColor(QPalette::Window, background);
        window.setPalette(look);
        window.setAutoFillBackground(true);
    }
}

void CentreOver(QWidget& window, const QWidget& over)
{
    const QRect outer = over.frameGeometry();
    QSize own = window.frameGeometry().size();
    // Before its first showing a window's frame is not known yet; it gets the frame the
    // other window has.
    const QWindow* handle = window.windowHandle();
    if (!handle || handle->frameMargins().isNull())
        own += outer.size() - over.size();
    window.move(outer.x() + outer.width() / 2 - own.width() / 2,
        outer.y() + outer.height() / 2 - own.height() / 2);
}

void LiftLengthLimit(QLineEdit& line)
{
    line.setMaxLength(std::numeric_limits<int>::max());
}

} // namespace memoral
