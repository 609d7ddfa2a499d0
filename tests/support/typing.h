#pragma once

#include <QString>

class QWidget;

namespace memoral::test {

// Types text into a widget key by key, as a keyboard does. QTest::keyClicks cannot type
// letters beyond Latin-1 (it asserts), so each character goes as its own key event with its
// text; "\n" is the Enter key.
void TypeText(QWidget* widget, const QString& text);
// Puts text on the clipboard and pastes it with Ctrl+V over all the widget holds, as a user
// pastes a long text.
void PasteText(QWidget* widget, const QString& text);

} // namespace memoral::test
