/*
 * Splits separated text into records and writes records back as lines. DelimitedReader walks once
 * through a view of the text, which must outlive it; every call of Next starts where the last one
 * stopped and takes one record with its line end. GuessSeparator looks at the first line to find
 * the separator a reader needs. DelimitedLine quotes fields so that a reader with the same
 * separator gets the same texts back.
 */
#include "core/table/delimited.h"

#include <QStringList>

namespace memoral {

namespace {

bool IsLineBreak(QChar ch)
{
    return ch == u'\r' || ch == u'\n';
}

// Blanks a reader may find around a quoted field; the separator is never one.
bool IsBlank(QChar ch, QChar separator)
{
    return (ch == u' ' || ch == u'\t') && ch != separator;
}

} // namespace

DelimitedReader::DelimitedReader(QStringView text, QChar separator, qsizetype maxLength)
    : text_(text)
    , separator_(separator)
    , maxLength_(maxLength)
{
}

// CR LF is taken as one line end and counted once. At the end of the text nothing happens.
bool DelimitedReader::LineEnd()
{
    if (pos_ >= text_.size() || !IsLineBreak(text_[pos_]))
        return false;
    if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')
        ++pos_;
    ++pos_;
    ++line_;
    return true;
}

bool DelimitedReader::Next(DelimitedRecord& record)
{
    const qsizetype size = text_.size();
    if (pos_ >= size)
        return false;
    // Clears what an earlier call left, so callers can reuse one record.
    record = DelimitedRecord {};
    record.line = line_;
    const qsizetype start = pos_;
    // Counts source characters, quotes and separators included. With a limit of 5, "abcde" passes
    // and a sixth character sets the mark for good. Scanning goes on without storing text, so that
    // the next record starts in the right place.
    const auto overLong = [&] {
        if (pos_ - start > maxLength_)
            record.tooLong = true;
        return record.tooLong;
    };
    record.fields.emplace_back();
    for (;;) {
        // Fetched anew on each turn, because adding a field may move the others in memory.
        DelimitedField& field = record.fields.back();
        // Looks past blanks without moving pos_: they are dropped if a quote follows, but belong
        // to the text of a plain field.
        qsizetype look = pos_;
        while (look < size && IsBlank(text_[look], separator_))
            ++look;
        if (look < size && text_[look] == u'"') {
            field.quoted = true;
            pos_ = look + 1;
            bool closed = false;
            while (pos_ < size) {
                const QChar ch = text_[pos_];
                if (ch == u'"') {
                    if (pos_ + 1 < size && text_[pos_ + 1] == u'"') {
                        pos_ += 2;
                        if (!overLong())
                            field.text.append(u'"');
                        continue;
                    }
                    ++pos_;
                    closed = true;
                    break;
                }
                // A line break inside quotes belongs to the field as it stands.
                if (ch == u'\r' && pos_ + 1 < size && text_[pos_ + 1] == u'\n') {
                    pos_ += 2;
                    ++line_;
                    if (!overLong())
                        field.text.append(QStringLiteral("\r\n"));
                    continue;
                }
                if (IsLineBreak(ch))
                    ++line_;
                ++pos_;
                if (!overLong())
                    field.text.append(ch);
            }
            // The text is used up, so there is no line end left to read.
            if (!closed) {
                record.unclosedQuote = true;
                break;
            }
            const qsizetype tail = pos_;
            while (pos_ < size && text_[pos_] != separator_ && !IsLineBreak(text_[pos_]))
                ++pos_;
            // Blanks alone are dropped, but with other text they stay: "да" in quotes followed by
            // " он" gives "да он".
            const QStringView rest = text_.sliced(tail, pos_ - tail);
            bool onlyBlanks = true;
            for (const QChar ch : rest)
                onlyBlanks = onlyBlanks && IsBlank(ch, separator_);
            if (!onlyBlanks && !overLong())
                field.text.append(rest);
        } else {
            const qsizetype from = pos_;
            while (pos_ < size && text_[pos_] != separator_ && !IsLineBreak(text_[pos_]))
                ++pos_;
            if (!overLong())
                field.text = text_.sliced(from, pos_ - from).toString();
        }
        // A separator promises another field even at the end of the text, so ",,x," has four.
        if (pos_ < size && text_[pos_] == separator_) {
            ++pos_;
            if (!overLong())
                record.fields.emplace_back();
            continue;
        }
        LineEnd();
        break;
    }
    if (record.tooLong)
        record.fields.clear();
    return true;
}

QChar GuessSeparator(QStringView text)
{
    int tabs = 0;
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    // A doubled quote flips the state twice and so changes nothing. A line break inside quotes
    // does not end the first line.
    for (const QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (IsLineBreak(ch))
            break;
        else if (ch == u'\t')
            ++tabs;
        else if (ch == u';')
            ++semicolons;
        else if (ch == u',')
            ++commas;
    }
    if (tabs > 0)
        return u'\t';
    return semicolons > commas ? u';' : u',';
}

QString DelimitedLine(const QStringList& fields, QChar separator)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& text = fields[i];
        if (i > 0)
            line.append(separator);
        // Control characters include tab, CR and LF, so these are quoted whatever the separator
        // is. An empty field is written bare.
        bool quote = !text.isEmpty() && (text.front() <= u' ' || text.back() <= u' ');
        for (const QChar ch : text)
            quote = quote || ch == separator || ch == u'"' || ch < u' ';
        if (!quote) {
            line.append(text);
            continue;
        }
        line.append(u'"');
        for (const QChar ch : text) {
            // Puts a second quote before each one in the text, which the reader turns back into
            // one.
            if (ch == u'"')
                line.append(u'"');
            line.append(ch);
        }
        line.append(u'"');
    }
    return line;
}

} // namespace memoral
