/*
 * Feeds text to a widget through Qt's test events, either one key per character or as a single
 * paste.
 */
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace memoral::test {

void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        // A character beyond the Basic Multilingual Plane (an emoji) comes as one key.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // mid(i, 2) holds both halves of the pair, and the extra ++i steps over the second.
            QTest::sendKeyEvent(
                QTest::Click, widget, Qt::Key_unknown, text.mid(i, 2), Qt::NoModifier);
            ++i;
            continue;
        }
        // Qt's letter keys carry upper-case codes: "a" goes as Key_A with the text "a", and the
        // text decides the case.
        const auto key = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}

void PasteText(QWidget* widget, const QString& text)
{
    QApplication::clipboard()->setText(text);
    // Selecting everything first makes the paste replace the old content.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

} // namespace memoral::test
