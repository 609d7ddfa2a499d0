#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QApplication;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace memoral {

// The windows name Windows fonts ("MS Sans Serif", "Tahoma", "Verdana"); this maps them
// onto fonts a Linux desktop has, with Cyrillic.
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
// Places a window at the centre of another, halves in whole pixels, each window with its
// frame. A window the window system has not framed yet is centred again once it has.
void CentreOver(QWidget& window, const QWidget& over);
// The same at the centre of the window's screen; until it is framed, the window is taken to
// get the frame `like` has.
void CentreOnScreen(QWidget& window, const QWidget& like);
// Whether the window system has told the window's frame.
bool Framed(const QWidget& window);
// Escape alone closes a window that is no dialog (Qt gives only dialogs an Escape of their
// own), as its close button does; true when the key was that.
bool CloseOnEscape(QWidget& window, QKeyEvent& key);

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

// A combo box's items become texts, its current item and text as clear() and addItems()
// leave them, but in one go: a list of tens of thousands of names is one list handed over,
// not an item each (the box's model becomes a list of strings the first time).
void ReplaceItems(QComboBox& box, const QStringList& texts);

// Gives a control or menu item its design name as its object name, so tests and
// accessibility tools find it by that name.
template<class Control> Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace memoral
