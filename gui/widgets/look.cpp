#include "gui/widgets/look.h"

#include "core/system/cp1251.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStringListModel>
#include <QTranslator>
#include <QValidator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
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
        // A fixed ground comes with text that stays readable on it, whatever the palette.
        QPalette look = window.palette();
        look.setColor(QPalette::Window, background);
        look.setColor(QPalette::WindowText, background.lightness() > 127 ? Qt::black : Qt::white);
        window.setPalette(look);
        window.setAutoFillBackground(true);
    }
}

namespace {

// The frame around a window's inside, as the window system has told it.
QMargins FrameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
        outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Centres a window again once the window system has framed it: until then Qt places the
// window's inside where its frame was asked to be, so a first showing lands a title bar
// too low.
class CentreWhenFramed final : public QObject
{
public:
    CentreWhenFramed(QWidget& window, std::function<void()> centre)
        : QObject(&window)
        , window_(window)
        , centre_(std::move(centre))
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
            centre_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<void()> centre_;
};

// Places the window with its frame at the centre of an area; a window not framed yet is taken
// to get the frame `like` has, and is centred again by `again` once it is framed.
void CentreIn(QWidget& window, const QRect& area, const QWidget& like, std::function<void()> again)
{
    const bool framed = Framed(window);
    const QMargins frame = framed ? FrameOf(window) : FrameOf(like);
    const QSize outer = window.size().grownBy(frame);
    const QPoint place(area.left() + area.width() / 2 - outer.width() / 2,
        area.top() + area.height() / 2 - outer.height() / 2);
    // The inside's place, with the frame around it. (A place given with the frame would make
    // Qt ask for the inside's place as the frame's each time the window is shown again, so a
    // window shown again where it was left would creep down by its title bar.)
    window.move(place);
    if (!framed
        && !window.findChild<QObject*>(
            QStringLiteral("CentreWhenFramed"), Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window, std::move(again));
}

} // namespace

bool Framed(const QWidget& window)
{
    return window.frameGeometry().size() != window.size();
}

bool CloseOnEscape(QWidget& window, QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier)
        return false;
    key.accept();
    window.close();
    return true;
}

void CentreOver(QWidget& window, const QWidget& over)
{
    CentreIn(window, over.frameGeometry(), over, [&window, other = QPointer<const QWidget>(&over)] {
        if (other)
            CentreOver(window, *other);
    });
}

void CentreOnScreen(QWidget& window, const QWidget& like)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    CentreIn(window, screen->geometry(), like, [&window, other = QPointer<const QWidget>(&like)] {
        if (other)
            CentreOnScreen(window, *other);
    });
}

void LiftLengthLimit(QLineEdit& line)
{
    line.setMaxLength(std::numeric_limits<int>::max());
}

namespace {

bool HasByte(QChar ch)
{
    return UnicodeToCp1251(ch.unicode()) >= 0;
}

// The text with each character that has no byte as "?", or left out.
QString Storable(QStringView text, bool leaveOut)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (HasByte(ch)) {
            result.append(ch);
            continue;
        }
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        if (!leaveOut)
            result.append(QLatin1Char('?'));
    }
    return result;
}

// Rewrites what is typed or pasted into a line edit; the caret keeps its place in the text.
class StorableValidator final : public QValidator
{
public:
    StorableValidator(QObject* parent, bool leaveOut)
        : QValidator(parent)
        , leaveOut_(leaveOut)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (std::all_of(input.cbegin(), input.cend(), HasByte))
            return Acceptable;
        const QStringView text(input);
        const QString before = Storable(text.first(pos), leaveOut_);
        input = before + Storable(text.sliced(pos), leaveOut_);
        pos = static_cast<int>(before.size());
        return Acceptable;
    }

private:
    bool leaveOut_;
};

} // namespace

QString AsStored(QStringView text)
{
    return Storable(text, false);
}

void ShowAsStored(QLineEdit& line)
{
    line.setValidator(new StorableValidator(&line, false));
}

void RefuseUnstorable(QLineEdit& line)
{
    line.setValidator(new StorableValidator(&line, true));
}

void ReplaceItems(QComboBox& box, const QStringList& texts)
{
    auto* list = qobject_cast<QStringListModel*>(box.model());
    if (!list) {
        list = new QStringListModel(&box);
        box.setModel(list);
    }
    list->setStringList(texts);
}

} // namespace memoral
