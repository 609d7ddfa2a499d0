#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

namespace memoral {

// Tab- and comma-separated text as RFC 4180 has it: a field that starts with a double quote
// runs to the next lone quote and may hold separators, doubled quotes and line breaks; any
// other field runs to the next separator or line end. Lines end with CR LF, LF or CR.
// Where files from other programs break the rules the reader goes on as spreadsheet
// programs do: blanks around a quoted field are dropped, a quote inside a plain field is
// an ordinary character, and text after a closing quote is kept in the field.

struct DelimitedField
{
    QString text;
    bool quoted = false; // taken as it stands; a plain field may carry blanks a reader trims
};

struct DelimitedRecord
{
    int line = 0; // the physical line it starts on, from 1
    std::vector<DelimitedField> fields;
    // A quoted field ran to the end of the text.
    bool unclosedQuote = false;
    // The record took more characters than the reader's limit; its fields are dropped.
    bool tooLong = false;
};

class DelimitedReader
{
public:
    // maxLength: the most characters of one record, line breaks inside quotes included.
    DelimitedReader(QStringView text, QChar separator, qsizetype maxLength);

    // The next record; false at the end of the text. A line end that ends the text opens
    // no record of its own.
    bool Next(DelimitedRecord& record);
    // How many characters of the text are read.
    qsizetype Position() const { return pos_; }

private:
    // Reads one line end at pos_, if there is one.
    bool LineEnd();
    void Append(DelimitedRecord& record, DelimitedField& field, QChar ch);

    QStringView text_;
    QChar separator_;
    qsizetype maxLength_;
    qsizetype pos_ = 0;
    qsizetype taken_ = 0; // characters of the current record
    int line_ = 1;
};

// The separator of a text: a tab when its first line holds one outside quotes, otherwise
// a semicolon when that line holds more of them than commas (as spreadsheet programs write
// CSV where the comma is the decimal point), otherwise a comma.
QChar GuessSeparator(QStringView text);

// One record, without its line end: each field quoted when it must be (a separator, a
// quote, a control character, or a blank at either end, which a reader would trim).
QString DelimitedLine(const QStringList& fields, QChar separator);

} // namespace memoral
