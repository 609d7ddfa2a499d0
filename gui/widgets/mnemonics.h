#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace memoral {

// Menus reached by letters, as on Windows, without an "&" in any caption: the captions keep
// their text (what the program and its tests read), and the letter is chosen and drawn
// underlined at the moment of drawing, and heard at the moment of the key.

// The place of each caption's letter, or -1 (a separator, no letter left): the first
// letter when no earlier caption has it, else the first letter of a later word, else any
// later letter; letters compare without case. A caption with an "&" keeps Qt's own.
std::vector<int> MnemonicPositions(const QStringList& captions);

// The caption as a menu or menu bar draws it: the text with an "&" before its letter (and
// any "&" of its own doubled), found among the widget's items by its text.
QString CaptionWithMnemonic(const QWidget& menuOrBar, const QString& caption);

// The bar's menus open with Alt and their letter (in the bar's window, or with the bar in
// its keyboard mode with the letter alone), a plain item of the bar is chosen so; in an open
// menu of `menus` (the bar's menus and pop-up menus), the letter chooses its item: one item
// is carried out (a sub-menu opens), several take turns. The menus draw their letters.
void GiveMnemonics(QMenuBar& bar, const QList<QMenu*>& menus);

} // namespace memoral
