#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace memoral {

// Anki's fields as plain text, and its cloze deletions.

struct PlainField
{
    QString text;
    // The field refers to a picture, a sound or a video (which are not taken).
    bool media = false;
};

// An HTML field as plain text: "<br>" and the ends of blocks (div, p, li, headings, table
// rows …) become line breaks (LF), runs of blanks and line ends in the source one blank,
// entities are decoded ("&nbsp;" as a plain blank), every other tag is dropped, and so are
// comments, scripts, styles and "[sound:…]" references.
PlainField HtmlToPlainText(QStringView html);

// A field that is no HTML: only "[sound:…]" references are dropped.
PlainField AnkiPlainText(QStringView text);

// The cloze numbers ("{{c1::…}}", "{{c2::…::hint}}") of a text, ascending, each once.
std::vector<int> ClozeNumbers(QStringView text);

struct ClozeCard
{
    // The text with each deletion of the number as "[...]" (or "[hint]"), the others as
    // their text.
    QString question;
    // The hidden parts of that number, in order, joined by ", ".
    QString answer;
};
// Deletions may nest; text outside any deletion stays as it is.
ClozeCard ClozeFor(QStringView text, int number);

} // namespace memoral
