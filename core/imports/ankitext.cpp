/*
 * Turns Anki's plain-text export into sections and questions. The bytes are decoded to text, the
 * leading "#key:value" lines are gathered into a Header, and the remainder is split into delimited
 * records. The header decides how each record is read: its separator, whether fields are HTML, and
 * which columns hold a note type, deck, tags or guid instead of note fields. Each record becomes a
 * note for the shared ImportBuilder, or a skip with its line number.
 */
#include "core/imports/ankitext.h"

#include "core/imports/ankihtml.h"
#include "core/imports/ankinote.h"
#include "core/system/error.h"
#include "core/table/delimited.h"
#include "core/table/questiontable.h"

namespace memoral {

namespace {

// A line with a key outside this list ends the header. "columns", "tags" and "if matches" are
// listed so that the header runs on past them, although ReadHeader stores nothing from them.
const char* const HeaderKeys[] = { "separator", "html", "columns", "notetype column", "deck column",
    "tags column", "guid column", "notetype", "deck", "tags", "if matches" };

// The key and value of a header line "#key:value", or an empty key.
std::pair<QString, QString> HeaderLine(QStringView line)
{
    // "#Deck Column: 3" gives "deck column" and "3": the key is lowered, the value keeps its case.
    // A note that merely starts with "#" yields an empty key and so isn't taken for a header line.
    if (!line.startsWith(u'#'))
        return {};
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return {};
    const QString key = line.sliced(1, colon - 1).trimmed().toString().toLower();
    for (const char* known : HeaderKeys) {
        if (key == QLatin1StringView(known))
            return { key, line.sliced(colon + 1).trimmed().toString() };
    }
    return {};
}

QChar SeparatorNamed(const QString& value)
{
    const QString name = value.toLower();
    if (name == u"tab")
        return u'\t';
    if (name == u"comma")
        return u',';
    if (name == u"semicolon")
        return u';';
    if (name == u"space")
        return u' ';
    if (name == u"pipe")
        return u'|';
    if (name == u"colon")
        return u':';
    // A single character stands for itself. Anything else falls back to tab, including a literal
    // tab after "#separator:", which HeaderLine has already trimmed to an empty value.
    return value.size() == 1 ? value[0] : QChar(u'\t');
}

// A column number from 1, or 0.
int ColumnNumber(const QString& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // 0 means "no such column": columns are counted from 1, so it never matches one.
    return ok && number > 0 ? number : 0;
}

// The physical lines the header takes, and what it says.
struct Header
{
    QChar separator = u'\t';
    bool separatorGiven = false;
    bool html = true;
    int notetypeColumn = 0;
    int deckColumn = 0;
    int tagsColumn = 0;
    int guidColumn = 0;
    QString notetype;
    QString deck;
    qsizetype end = 0; // where the notes start in the text
    int lines = 0;
};

Header ReadHeader(QStringView text)
{
    // Stops at the first line that is no header line. When a key is repeated, the last one wins.
    Header header;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const auto [key, value] = HeaderLine(text.sliced(at, end - at));
        if (key.isEmpty())
            break;
        if (key == u"separator") {
            header.separator = SeparatorNamed(value);
            header.separatorGiven = true;
        } else if (key == u"html") {
            header.html = value.compare(QLatin1StringView("false"), Qt::CaseInsensitive) != 0;
        } else if (key == u"notetype column") {
            header.notetypeColumn = ColumnNumber(value);
        } else if (key == u"deck column") {
            header.deckColumn = ColumnNumber(value);
        } else if (key == u"tags column") {
            header.tagsColumn = ColumnNumber(value);
        } else if (key == u"guid column") {
            header.guidColumn = ColumnNumber(value);
        } else if (key == u"notetype") {
            header.notetype = value;
        } else if (key == u"deck") {
            header.deck = value;
        }
        // Steps over both characters of CRLF so that they count as one line end: for
        // "#html:true\r\n" the next line starts at 12, not 11.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size()
            && text[end + 1] == u'\n')
            ++end;
        at = end < text.size() ? end + 1 : end;
        header.end = at;
        ++header.lines;
    }
    return header;
}

bool IsClozeType(const QString& name)
{
    return name.contains(QLatin1StringView("cloze"), Qt::CaseInsensitive);
}

} // namespace

bool LooksLikeAnkiText(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return !HeaderLine(text.sliced(0, end)).first.isEmpty();
}

Imported ReadAnkiText(QByteArrayView bytes)
{
    const TableText decoded = DecodeTableText(bytes);
    if (!decoded.refusal.isEmpty())
        throw Error(QStringLiteral("Файл не прочитан: %1.").arg(decoded.refusal).toStdString());
    // This and the views cut from it point into decoded, which has to stay alive until the last
    // record is read.
    const QStringView text = decoded.text;
    const Header header = ReadHeader(text);
    const QStringView notes = text.sliced(header.end);
    // The guess sees only the notes, so the colons and commas of header lines can't sway it.
    const QChar separator = header.separatorGiven ? header.separator : GuessSeparator(notes);

    ImportBuilder builder(ImportFormat::AnkiText);
    DelimitedReader reader(notes, separator, MaxTableLineLength);
    DelimitedRecord record;
    while (reader.Next(record)) {
        const QString place = QStringLiteral("Строка %1").arg(record.line + header.lines);
        if (record.unclosedQuote) {
            builder.Skip(place, SkipReasonText(SkipReason::UnclosedQuote));
            continue;
        }
        if (record.tooLong) {
            builder.Skip(place, SkipReasonText(SkipReason::TooLong));
            continue;
        }
        AnkiNote note;
        note.html = header.html;
        note.place = place;
        QString notetype = header.notetype;
        QString deck = header.deck;
        bool blank = true;
        for (int column = 1; column <= static_cast<int>(record.fields.size()); ++column) {
            const QString& field = record.fields[static_cast<size_t>(column - 1)].text;
            // Every column counts here, so a record with nothing but a guid isn't blank and still
            // goes to AddAnkiNote.
            blank = blank && field.trimmed().isEmpty();
            // With guid, note type, deck and tags in columns 1 to 4, columns 5 and 6 become the
            // note's first two fields. A record too short to reach the note type or deck column
            // keeps the header's value.
            if (column == header.notetypeColumn)
                notetype = field;
            else if (column == header.deckColumn)
                deck = field;
            else if (column != header.tagsColumn && column != header.guidColumn)
                note.fields.push_back(field);
        }
        if (blank)
            continue;
        note.deck = AnkiDeckPath(deck);
        // A note type given by column or header decides by its name alone. The first field is
        // searched for deletions only when neither is given.
        note.cloze = header.notetypeColumn > 0 || !header.notetype.isEmpty()
            ? IsClozeType(notetype)
            : !ClozeNumbers(note.fields.value(0)).empty();
        AddAnkiNote(builder, note);
    }
    return builder.Take();
}

} // namespace memoral
