#include "gui/widgets/look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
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

namespace {

// Centres a window again once the window system has framed it: until then Qt places the
// window's inside where its frame was asked to be, so a first showing lands a title bar
// too low.
class CentreWhenFramed final : public QObject
{
public:
    CentreWhenFramed(QWidget& window, const QWidget& over)
        : QObject(&window)
        , window_(window)
        , over_(&over)
    {
        setObjectName(QStringLiteral("CentreWhenFramed"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &window_
            && (type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate)
            && window_.isVisible() && Framed(window_)) {
            window_.removeEventFilter(this);
            deleteLater();
            if (over_)
                CentreOver(window_, *over_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    QPointer<const QWidget> over_;
};

} // namespace

bool Framed(const QWidget& window)
{
    return window.frameGeometry().size() != window.size();
}

void CentreOver(QWidget& window, const QWidget& over)
{
    const QRect outer = over.frameGeometry();
    QSize own = window.frameGeometry().size();
    // A window not framed yet is taken to get the frame the other one has.
    const bool framed = Framed(window);
    if (!framed)
        own += outer.size() - over.size();
    window.move(outer.x() + outer.width() / 2 - own.width() / 2,
        outer.y() + outer.height() / 2 - own.height() / 2);
    if (!framed
        && !window.findChild<QObject*>(
            QStringLiteral("CentreWhenFramed"), Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window, over);
}

void LiftLengthLimit(QLineEdit& line)
{
    line.setMaxLength(std::numeric_limits<int>::max());
}

} // namespace memoral
