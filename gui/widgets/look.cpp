#include "gui/widgets/look.h"

#include "core/system/cp1251.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <QValidator>
#include <QWidget>
#include <algorithm>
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

void CentreWindow(QWidget& window, const QRect& over, const QWidget* framed)
{
    QSize outer = window.frameGeometry().size();
    if (outer == window.size() && framed)
        outer += framed->frameGeometry().size() - framed->size();
    window.move(over.left() + over.width() / 2 - outer.width() / 2,
        over.top() + over.height() / 2 - outer.height() / 2);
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

} // namespace memoral
