#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QApplication;
class QLineEdit;
class QWidget;

namespace memoral {

// The windows name the fonts of their design ("MS Sans Serif", "Tahoma", "Verdana");
// this maps them onto fonts a Linux desktop has, with Cyrillic.
void InstallFontSubstitutes();
QFont DesignFont(const QString& family, int pixelSize, bool bold = false);

// Qt's own texts (the standard buttons of message boxes and dialogs) in Russian.
void InstallRussianTranslation(QApplication& application);

} // namespace memoral

namespace memoral {

// Names a window after its class, gives it its caption and client size, and for a fixed
// border forbids resizing.
void SetUpWindow(QWidget& window, const char* className, const QString& caption, QSize client,
    bool fixedSize, QColor background = QColor());

// Moves a window so that its outer rectangle (with its frame) is centred over a rectangle,
// the halves rounded toward zero. Before the window manager has framed the window, its frame
// is taken to be the one `framed` has.
void CentreWindow(QWidget& window, const QRect& over, const QWidget* framed);

} // namespace memoral

namespace memoral {

// A line edit whose text is kept takes a text of any length: by default Qt cuts it at
// 32 767 characters without a word.
void LiftLengthLimit(QLineEdit& line);

// The text with every character that has no Windows-1251 byte (a surrogate pair counts as
// one) turned into "?", as the program will store it.
QString AsStored(QStringView text);
// A field whose text is stored or compared: such a character becomes "?" as soon as it is
// typed or pasted, so the user sees what will be stored.
void ShowAsStored(QLineEdit& line);
// A password field: such a character does not go in at all, so two different passwords
// never encipher alike.
void RefuseUnstorable(QLineEdit& line);

// Gives a control or menu item its design name as its object name, so tests and
// accessibility tools find it by the name the design gives it.
template<class Control> Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace memoral
