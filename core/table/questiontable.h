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
};

// UTF-8 or UTF-16 with a byte-order mark, UTF-8 without one when the bytes are valid
// UTF-8, Windows-1251 otherwise. The mark is not part of the text.
TableText DecodeTableText(QByteArrayView bytes);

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
// the header (its first two or all three captions). A plain field loses its blanks at
// either end, as the editor trims its texts; a quoted field is taken as it stands, so an
// exported text comes back whole. A tab-separated file is told by its ".tsv" suffix or by
// a tab in its first line (GuessSeparator).
TableImport ReadQuestionTable(QByteArrayView bytes, const QString& suffix = QString());

// The file's bytes; throws Error saying why it cannot be read (missing, a folder, too
// large, unreadable).
QByteArray ReadTableFile(const QString& path);

// The message after an import: how many were added, which lines were skipped and why (the
// first ten with their numbers) and how many lines lost characters to "?".
QString ImportMessage(const TableImport& import);

// The questions as UTF-8 tab-separated text with the header line, texts as they are
// stored (enciphered ones too), lines ending in LF.
QByteArray WriteQuestionTable(const std::vector<const TTest*>& questions);

} // namespace memoral
