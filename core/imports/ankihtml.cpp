/*
 * Turns note fields into plain text and splits cloze texts into questions and answers.
 * HtmlToPlainText walks the markup once, holding line breaks and blanks back until more text
 * follows, and then passes its result through DropSounds; AnkiPlainText does only that last step.
 * For clozes, FindClozes pairs the openers and closers into a list sorted by start, which
 * ClozeNumbers reduces to its numbers and ClozeRenderer walks to build one card. Broken markup
 * raises no error: it is kept as text or dropped up to the end.
 */
#include "core/imports/ankihtml.h"

#include <QHash>

#include <algorithm>

namespace memoral {

namespace {

bool IsSpace(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

// Tags whose start or end ends a line of text.
bool IsBlock(QStringView name)
{
    // "br" is missing because each one makes a line end of its own, and "td" and "th" because
    // cells are parted by a blank, not by a line.
    static const QStringList blocks { "address", "article", "aside", "blockquote", "dd", "div",
        "dl", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4",
        "h5", "h6", "header", "hr", "li", "main", "nav", "ol", "p", "pre", "section", "table",
        "tbody", "thead", "tfoot", "tr", "ul" };
    for (const QString& block : blocks) {
        if (name.compare(block, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsMediaTag(QStringView name)
{
    // The caller tests closing tags as well, so a lone "</video>" also counts as media.
    for (const char* media : { "img", "audio", "video", "source", "object", "embed" }) {
        if (name.compare(QLatin1StringView(media), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Keys are matched with their case, since "auml" and "Auml" or "rarr" and "rArr" are different
// characters. The various spaces all map to a plain blank, which lets the caller collapse them.
// Each value is one UTF-16 unit, so a character above U+FFFF would not fit this table.
const QHash<QString, char16_t>& NamedEntities()
{
    static const QHash<QString, char16_t> entities {
        { "amp", u'&' },
        { "lt", u'<' },
        { "gt", u'>' },
        { "quot", u'"' },
        { "apos", u'\'' },
        { "nbsp", u' ' },
        { "ensp", u' ' },
        { "emsp", u' ' },
        { "thinsp", u' ' },
        { "ndash", 0x2013 },
        { "mdash", 0x2014 },
        { "minus", 0x2212 },
        { "hellip", 0x2026 },
        { "laquo", 0x00AB },
        { "raquo", 0x00BB },
        { "lsquo", 0x2018 },
        { "rsquo", 0x2019 },
        { "sbquo", 0x201A },
        { "ldquo", 0x201C },
        { "rdquo", 0x201D },
        { "bdquo", 0x201E },
        { "lsaquo", 0x2039 },
        { "rsaquo", 0x203A },
        { "bull", 0x2022 },
        { "middot", 0x00B7 },
        { "copy", 0x00A9 },
        { "reg", 0x00AE },
        { "trade", 0x2122 },
        { "deg", 0x00B0 },
        { "plusmn", 0x00B1 },
        { "times", 0x00D7 },
        { "divide", 0x00F7 },
        { "euro", 0x20AC },
        { "pound", 0x00A3 },
        { "yen", 0x00A5 },
        { "cent", 0x00A2 },
        { "sect", 0x00A7 },
        { "para", 0x00B6 },
        { "shy", 0x00AD },
        { "iexcl", 0x00A1 },
        { "iquest", 0x00BF },
        { "micro", 0x00B5 },
        { "frac12", 0x00BD },
        { "frac14", 0x00BC },
        { "frac34", 0x00BE },
        { "sup2", 0x00B2 },
        { "sup3", 0x00B3 },
        { "larr", 0x2190 },
        { "rarr", 0x2192 },
        { "uarr", 0x2191 },
        { "darr", 0x2193 },
        { "harr", 0x2194 },
        { "rArr", 0x21D2 },
        { "lArr", 0x21D0 },
        { "hArr", 0x21D4 },
        { "ne", 0x2260 },
        { "le", 0x2264 },
        { "ge", 0x2265 },
        { "asymp", 0x2248 },
        { "infin", 0x221E },
        { "numero", 0x2116 },
        { "auml", 0x00E4 },
        { "ouml", 0x00F6 },
        { "uuml", 0x00FC },
        { "Auml", 0x00C4 },
        { "Ouml", 0x00D6 },
        { "Uuml", 0x00DC },
        { "szlig", 0x00DF },
        { "eacute", 0x00E9 },
        { "egrave", 0x00E8 },
        { "ecirc", 0x00EA },
        { "aacute", 0x00E1 },
        { "agrave", 0x00E0 },
        { "acirc", 0x00E2 },
        { "ccedil", 0x00E7 },
        { "iacute", 0x00ED },
        { "oacute", 0x00F3 },
        { "uacute", 0x00FA },
        { "ntilde", 0x00F1 },
        { "Eacute", 0x00C9 },
        { "alpha", 0x03B1 },
        { "beta", 0x03B2 },
        { "gamma", 0x03B3 },
        { "delta", 0x03B4 },
        { "pi", 0x03C0 },
        { "zwj", 0x200D },
        { "zwnj", 0x200C },
    };
    return entities;
}

// Decodes the entity at text[at] ('&'); appends its character and returns its length, or 0
// when it is no entity (the '&' stays as it is).
qsizetype AppendEntity(QStringView text, qsizetype at, QString& out)
{
    // At most eleven characters may stand between '&' and ';', so an ampersand in running text is
    // not joined to a semicolon far behind it.
    const qsizetype semicolon = text.indexOf(u';', at + 1);
    if (semicolon < 0 || semicolon - at > 12)
        return 0;
    const QStringView name = text.sliced(at + 1, semicolon - at - 1);
    if (name.size() >= 2 && name[0] == u'#') {
        bool ok = false;
        // "&#x43E;" is read as hexadecimal 43E and "&#1082;" as decimal 1082. With no digits, as
        // in "&#x;", the conversion fails and the text stays as written.
        const uint code = name[1] == u'x' || name[1] == u'X' ? name.sliced(2).toUInt(&ok, 16)
                                                             : name.sliced(1).toUInt(&ok, 10);
        if (!ok)
            return 0;
        // Zero, surrogate halves and values past the end of Unicode are no characters and become
        // U+FFFD. A code above U+FFFF is appended as two UTF-16 units, so the caller has to expect
        // more than one.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            out.append(QChar(0xFFFD));
        else if (code == 0xA0)
            out.append(u' ');
        else
            out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
        return semicolon - at + 1;
    }
    // An unknown name such as "&bogus;" gives 0, and the caller then writes the '&' as ordinary
    // text.
    const auto it = NamedEntities().constFind(name.toString());
    if (it == NamedEntities().constEnd())
        return 0;
    out.append(QChar(*it));
    return semicolon - at + 1;
}

// Appends text with "[sound:…]" dropped; sets media when there was one.
void DropSounds(QStringView text, QString& out, bool& media)
{
    qsizetype from = 0;
    for (;;) {
        // Without a closing ']' the reference is no reference, and the rest of the text is kept
        // whole. Otherwise the text before it is copied and the search goes on behind the ']'.
        const qsizetype sound = text.indexOf(QLatin1StringView("[sound:"), from);
        const qsizetype close = sound < 0 ? -1 : text.indexOf(u']', sound);
        if (close < 0) {
            out.append(text.sliced(from));
            return;
        }
        out.append(text.sliced(from, sound - from));
        media = true;
        from = close + 1;
    }
}

} // namespace

PlainField HtmlToPlainText(QStringView html)
{
    // First the markup: tags, comments and entities, with blanks collapsed; then the sounds.
    QString text;
    text.reserve(html.size());
    bool media = false;
    // A block's start or end breaks the line once, and only between pieces of text.
    bool pendingBreak = false;
    bool pendingBlank = false;
    // Every visible character goes through here, and only here are the pending marks turned into
    // output. Marks before the first character are lost because text is still empty, and marks
    // after the last one are never written, so the edges stay clean. A break wins over a blank. In
    // "four</div><div>five" both tags set the same mark, which gives one line end.
    const auto put = [&](QChar ch) {
        if (pendingBreak && !text.isEmpty() && text.back() != u'\n')
            text.append(u'\n');
        else if (pendingBlank && !text.isEmpty() && text.back() != u'\n' && text.back() != u' ')
            text.append(u' ');
        pendingBreak = false;
        pendingBlank = false;
        text.append(ch);
    };
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = html[i];
        if (ch == u'<') {
            if (html.sliced(i).startsWith(QLatin1StringView("<!--"))) {
                // The search starts behind "<!--". A comment that is never closed swallows the
                // rest of the field.
                const qsizetype end = html.indexOf(QLatin1StringView("-->"), i + 4);
                i = end < 0 ? size : end + 3;
                continue;
            }
            qsizetype end = i + 1;
            const bool closing = end < size && html[end] == u'/';
            if (closing)
                ++end;
            const qsizetype nameStart = end;
            while (end < size && (html[end].isLetterOrNumber()))
                ++end;
            const QStringView name = html.sliced(nameStart, end - nameStart);
            if (name.isEmpty()) {
                put(ch); // a '<' that opens no tag is text
                // Only the '<' is consumed, so in "1 < 2" the blank and the digit behind it are
                // read as usual.
                ++i;
                continue;
            }
            // The tag runs to its '>', quotes in its attributes respected.
            QChar quote;
            // quote holds the open quotation mark, or null outside of quotes. In title="a>b" the
            // first '>' is met while it is set and passed over. A tag without its '>' runs to the
            // end of the field.
            while (end < size && (html[end] != u'>' || !quote.isNull())) {
                if (quote.isNull() && (html[end] == u'"' || html[end] == u'\''))
                    quote = html[end];
                else if (html[end] == quote)
                    quote = QChar();
                ++end;
            }
            i = end < size ? end + 1 : size;
            if (name.compare(QLatin1StringView("br"), Qt::CaseInsensitive) == 0) {
                // Written at once and not held back, so two in a row leave an empty line. Clearing
                // the marks keeps a block end just before it from adding a second line end.
                pendingBlank = false;
                pendingBreak = false;
                text.append(u'\n');
            } else if (IsBlock(name)) {
                pendingBreak = true;
            } else if (IsMediaTag(name)) {
                media = true;
            } else if (!closing
                && (name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0
                    || name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)) {
                // The content is skipped unparsed, since a '<' in a script is no tag. Searching
                // for the closer without its '>' also finds one with blanks before the '>'. If it
                // is missing, everything up to the end is dropped.
                const QString closer = QStringLiteral("</") + name.toString();
                const qsizetype stop = html.indexOf(closer, i, Qt::CaseInsensitive);
                const qsizetype gt = stop < 0 ? -1 : html.indexOf(u'>', stop);
                i = gt < 0 ? size : gt + 1;
            } else if (name.compare(QLatin1StringView("td"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1StringView("th"), Qt::CaseInsensitive) == 0) {
                // "a</td><td>b" becomes "a b"; between two rows the "tr" tags have set the break
                // as well, and that one wins.
                pendingBlank = true;
            }
            continue;
        }
        if (IsSpace(ch)) {
            pendingBlank = true;
            ++i;
            continue;
        }
        if (ch == u'&') {
            QString decoded;
            if (const qsizetype length = AppendEntity(html, i, decoded); length > 0) {
                // Decoded characters are written directly and never read as markup, so "&lt;3"
                // gives "<3" and opens no tag. Decoded blanks only set the mark, which makes one
                // blank of "&nbsp;&nbsp;".
                for (const QChar c : decoded) {
                    if (c == u' ')
                        pendingBlank = true;
                    else
                        put(c);
                }
                i += length;
                continue;
            }
        }
        put(ch);
        ++i;
    }
    PlainField field;
    // Sounds come last, so a reference with tags inside its brackets is already bare text and
    // still found. DropSounds only ever sets media to true, so a picture noted above is not
    // forgotten.
    DropSounds(text, field.text, media);
    field.media = media;
    return field;
}

PlainField AnkiPlainText(QStringView text)
{
    PlainField field;
    DropSounds(text, field.text, field.media);
    return field;
}

namespace {

// Nesting deeper than this is taken as text.
constexpr size_t MaxClozeDepth = 32;

// One deletion as positions in the scanned text. For "{{c1::Paris::city}}" open is 0, content 6,
// hint 11 and close 17, so "Paris" lies in 6 to 11 and "city" in 13 to 17, ends excluded.
struct Cloze
{
    int number = 0;
    qsizetype open = 0; // the first '{'
    qsizetype content = 0; // after "::"
    qsizetype hint = -1; // the "::" before the hint, or -1
    qsizetype close = 0; // the first '}' of "}}"
};

// The opener "{{cN::" at at: its number and the position after it, or 0.
qsizetype OpenerAt(QStringView text, qsizetype at, int& number)
{
    if (!text.sliced(at).startsWith(QLatin1StringView("{{c"), Qt::CaseInsensitive))
        return 0;
    qsizetype i = at + 3;
    const qsizetype digits = i;
    // Six digits at most, so the number always fits an int. With a seventh digit no "::" follows
    // here, and the whole opener is taken as text.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - digits < 6)
        ++i;
    if (i == digits || !text.sliced(i).startsWith(QLatin1StringView("::")))
        return 0;
    number = text.sliced(digits, i - digits).toInt();
    return i + 2;
}

// The deletions of the text, paired one pass over it, sorted by their start.
std::vector<Cloze> FindClozes(QStringView text)
{
    std::vector<Cloze> found;
    // Openers still waiting for their "}}", innermost last. Those left over at the end are never
    // reported, so in "{{c1::open and {{c2::x}}" only the second is a deletion.
    std::vector<Cloze> open;
    qsizetype i = 0;
    while (i < text.size()) {
        int number = 0;
        if (const qsizetype after = OpenerAt(text, i, number); after > 0) {
            if (open.size() < MaxClozeDepth) {
                open.push_back({ number, i, after, -1, 0 });
                i = after;
                continue;
            }
        }
        if (!open.empty() && text.sliced(i).startsWith(QLatin1StringView("}}"))) {
            Cloze cloze = open.back();
            open.pop_back();
            cloze.close = i;
            found.push_back(cloze);
            i += 2;
            continue;
        }
        // Only the first "::" of the innermost open deletion starts its hint; a later one is part
        // of the hint itself.
        if (!open.empty() && open.back().hint < 0
            && text.sliced(i).startsWith(QLatin1StringView("::"))) {
            open.back().hint = i;
            i += 2;
            continue;
        }
        ++i;
    }
    // Deletions were found in the order of their closers, inner before outer. Render needs the
    // outer one first, followed by those inside it.
    std::sort(
        found.begin(), found.end(), [](const Cloze& a, const Cloze& b) { return a.open < b.open; });
    return found;
}

// Builds the card of one number by walking the sorted deletions with a shared cursor. answers_
// grows during Card, so an object serves for one card, and ClozeFor makes a new one each time.
class ClozeRenderer
{
public:
    ClozeRenderer(QStringView text, int number)
        : text_(text)
        , number_(number)
        , clozes_(FindClozes(text))
    {
    }

    ClozeCard Card()
    {
        ClozeCard card;
        size_t next = 0;
        card.question = Render(0, text_.size(), next, true);
        card.answer = answers_.join(QStringLiteral(", "));
        return card;
    }

private:
    // The text from from to to, the deletions in it from clozes_[next] on; hide: deletions
    // of the number become "[...]".
    QString Render(qsizetype from, qsizetype to, size_t& next, bool hide)
    {
        QString out;
        qsizetype at = from;
        // A nested call stops at the end of its part, and the cursor, passed by reference, tells
        // the caller how far it came.
        while (next < clozes_.size() && clozes_[next].open < to) {
            const Cloze cloze = clozes_[next++];
            out.append(text_.sliced(at, cloze.open - at));
            const qsizetype contentEnd = cloze.hint >= 0 ? cloze.hint : cloze.close;
            if (hide && cloze.number == number_) {
                size_t inner = next;
                // Rendered without hiding, so the answer shows the deletions inside it as their
                // text and adds no answers of its own. With number 1, "{{c1::big {{c2::red}}
                // house}}" gives the answer "big red house" and the question "[...]".
                answers_.push_back(Render(cloze.content, contentEnd, inner, false));
                const QStringView hint = cloze.hint >= 0
                    ? text_.sliced(cloze.hint + 2, cloze.close - cloze.hint - 2)
                    : QStringView();
                out.append(u'[');
                out.append(hint.isEmpty() ? QStringView(u"...") : hint);
                out.append(u']');
                next = inner;
                // Deletions inside the hint are not deletions.
                while (next < clozes_.size() && clozes_[next].open < cloze.close)
                    ++next;
            } else {
                // A deletion of another number is shown, but hide is passed on: with number 2 the
                // same text gives "big [...] house".
                out.append(Render(cloze.content, contentEnd, next, hide));
                // The hint is not printed here, so deletions that start inside it are stepped
                // over; otherwise the outer loop would print them after this one.
                while (next < clozes_.size() && clozes_[next].open < cloze.close)
                    ++next;
            }
            at = cloze.close + 2;
        }
        out.append(text_.sliced(at, to - at));
        return out;
    }

    // Not owned: the text must outlive the renderer.
    QStringView text_;
    int number_;
    std::vector<Cloze> clozes_;
    QStringList answers_;
};

} // namespace

std::vector<int> ClozeNumbers(QStringView text)
{
    std::vector<int> numbers;
    for (const Cloze& cloze : FindClozes(text))
        numbers.push_back(cloze.number);
    // std::unique removes only neighbours, hence the sort before it.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// For a number that does not occur, the question is the text with all deletions shown, and the
// answer is empty.
ClozeCard ClozeFor(QStringView text, int number)
{
    return ClozeRenderer(text, number).Card();
}

} // namespace memoral
