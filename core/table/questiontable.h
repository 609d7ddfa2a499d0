#pragma once

#include "core/bank/questionbank.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace memoral {

// Questions in and out as plain tables: one question a line, the question, the answer and,
// optionally, the score, tab- or comma-separated (see delimited.h).

enum class TableEncoding
{
    Utf8,
    Utf8WithMark,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1251,
};

struct TableText
{
    QString text;
    TableEncoding encoding = TableEncoding::Utf8;
    // Not empty when the bytes are no plausible text in any of the encodings: why, in
    // Russian, as the end of a sentence ("…: <refusal>."); the text is then empty.
    QString refusal;
};

// The encoding is chosen from all the bytes of the file. A byte-order mark wins (UTF-8,
// UTF-16). Without one, NUL bytes in every second place make UTF-16 (little-endian when
// they stand at the odd places, as ASCII characters give them; at least one pair in ten
// has one). Otherwise valid UTF-8 is UTF-8, and is always taken. Past that, NUL bytes (one
// byte in twenty) make no text; bytes with a few faults among many valid UTF-8 sequences
// are still UTF-8 (each fault becomes U+FFFD, stored as "?"); the rest is Windows-1251 when
// it reads as text in it (few control characters, letters making up most of the bytes
// above 127). Any decode but valid UTF-8 whose characters are more than a tenth control
// characters or replacement characters is refused. The mark is not part of the text.
TableText DecodeTableText(QByteArrayView bytes);

// The imported form of a text, as the editor stores what is typed: every line break (LF,
// a lone CR) becomes CR LF, and the text loses its blanks (code 32 and below) at either
// end as the editor trims it, an enciphered text keeping the ones it needs (StoredText).
std::string ImportedText(std::string text);

// The most characters one line of a table may take: far beyond any question and answer, so
// that what the export writes comes back, while a file that is no table is caught.
constexpr qsizetype MaxTableLineLength = 1 << 20;
// The largest table file read, as for question files.
constexpr qint64 MaxTableFileSize = qint64(256) * 1024 * 1024;

enum class SkipReason
{
    NoQuestion,
    NoAnswer,
    BadScore,
    ExtraFields,
    TooLong,
    UnclosedQuote,
};

// Why a line was skipped, as the message says it ("нет ответа").
QString SkipReasonText(SkipReason reason);

struct SkippedLine
{
    int line = 0;
    SkipReason reason = SkipReason::NoAnswer;
};

struct TableImport
{
    // Checked, with the score the line gives or 0; texts in Windows-1251.
    std::vector<TTest> questions;
    // The first skipped lines (at most MaxListedSkips), and how many were skipped in all.
    std::vector<SkippedLine> skipped;
    int skippedCount = 0;
    // Lines with characters Windows-1251 has no byte for; each became "?".
    int replacedLines = 0;
    TableEncoding encoding = TableEncoding::Utf8;
    QChar separator;

    static constexpr int MaxListedSkips = 10;
};

// The header line the export writes: the list's column captions.
QStringList TableHeader();

// Reads a table: lines without any text are passed over, and so is a first line equal to
// the header (its first two or all three captions). Every text, quoted or not, is taken in
// its imported form (ImportedText); an empty question or answer skips the line. In a
// comma- or semicolon-separated file whose first line is the export's whole header, a text
// that begins with an apostrophe before one of "=+-@'" loses that apostrophe, which the
// export put there (see WriteQuestionTable). A tab-separated file is told by its ".tsv"
// suffix or by a tab in its first line (GuessSeparator). Throws Error when the bytes are no
// text (DecodeTableText's refusal).
TableImport ReadQuestionTable(QByteArrayView bytes, const QString& suffix = QString());

// The file's bytes; throws Error saying why it cannot be read (missing, a folder, too
// large, unreadable).
QByteArray ReadTableFile(const QString& path);

// The message after an import: how many were added, which lines were skipped and why (the
// first ten with their numbers) and how many lines lost characters to "?".
QString ImportMessage(const TableImport& import);

// The questions as UTF-8 text with the header line, texts as they are stored (enciphered
// ones too), lines ending in LF. For the suffix "csv" (any case) the fields are
// comma-separated, the file begins with a UTF-8 byte-order mark (which spreadsheet programs
// on Windows need to read UTF-8), and a question or answer that begins with "=", "+", "-"
// or "@" (a formula to a spreadsheet), or with an apostrophe before one of these or another
// apostrophe, gets a leading apostrophe, which the import takes away again. Any other
// suffix gives tab-separated text, as it stands.
QByteArray WriteQuestionTable(
    const std::vector<const TTest*>& questions, const QString& suffix = QString());

// What an export asks before it writes over a file that is there: "Файл «…» уже существует.
// Заменить его?"; empty when nothing is at path (a dangling link counts as something).
QString ReplaceFileQuestion(const QString& path);

// Whether a file of this name is written as comma-separated text.
bool IsCommaSeparatedName(const QString& suffix);

} // namespace memoral
