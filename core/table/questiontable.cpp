/*
 * Turns the bytes of a table file into questions, and questions back into such bytes. On the way
 * in, ReadTableFile fetches the bytes, ReadQuestionTable decodes them, settles the separator and
 * makes of each record a question, a noted skip or a silent pass-over, and ImportMessage words the
 * counts for the user. A bad line does not stop an import: it is noted in TableImport, while Fail
 * throws for a file that cannot be read. WriteQuestionTable goes the other way and shares
 * TableHeader with the reader, so its first line is recognised on return.
 */
#include "core/table/questiontable.h"

#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"
#include "core/table/delimited.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

namespace memoral {

namespace {

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

QString Decoded(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of a beginning
    // kept for a further call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Blanks at either end, characters of code 32 and below, as the editor trims its texts.
QString TrimmedBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] <= u' ')
        ++from;
    while (to > from && text[to - 1] <= u' ')
        --to;
    // "  a  " gives from 2 and to 3, so one character is kept; a text of blanks alone gives from
    // == to and comes out empty.
    return from == 0 && to == text.size() ? text : text.sliced(from, to - from);
}

QString ReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::NoQuestion:
        return QStringLiteral("нет вопроса");
    case SkipReason::NoAnswer:
        return QStringLiteral("нет ответа");
    case SkipReason::BadScore:
        return QStringLiteral("счет — не целое число");
    case SkipReason::ExtraFields:
        return QStringLiteral("больше трёх полей");
    case SkipReason::TooLong:
        return QStringLiteral("длиннее %1 знаков").arg(MaxTableLineLength);
    case SkipReason::UnclosedQuote:
        return QStringLiteral("кавычка не закрыта до конца файла");
    }
    return {};
}

// The text in Windows-1251; characters without a byte become "?" and set lost.
std::string Stored(const QString& text, bool& lost)
{
    if (std::optional<std::string> exact = ToCp1251Exactly(text))
        return std::move(*exact);
    // Set but never cleared here, so one flag can gather the losses of several texts.
    lost = true;
    return ToCp1251(text);
}

} // namespace

TableText DecodeTableText(QByteArrayView bytes)
{
    // A mark settles the encoding even when the bytes after it are malformed; only unmarked bytes
    // are tried as UTF-8 and then taken as Windows-1251.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return { Decoded(QStringConverter::Utf8, bytes.sliced(3)), TableEncoding::Utf8WithMark };
    if (bytes.startsWith("\xFF\xFE"))
        return { Decoded(QStringConverter::Utf16LE, bytes.sliced(2)),
            TableEncoding::Utf16LittleEndian };
    if (bytes.startsWith("\xFE\xFF"))
        return { Decoded(QStringConverter::Utf16BE, bytes.sliced(2)),
            TableEncoding::Utf16BigEndian };
    // Pure ASCII and empty input pass this test and are reported as Utf8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return { std::move(text), TableEncoding::Utf8 };
    return { FromCp1251(std::string_view(bytes.data(), static_cast<size_t>(bytes.size()))),
        TableEncoding::Windows1251 };
}

QStringList TableHeader()
{
    return { QStringLiteral("Вопрос"), QStringLiteral("Ответ"), QStringLiteral("Счет") };
}

TableImport ReadQuestionTable(QByteArrayView bytes, const QString& suffix)
{
    TableImport result;
    const TableText decoded = DecodeTableText(bytes);
    result.encoding = decoded.encoding;
    // The suffix comes without its dot: "TSV" matches, ".tsv" does not and leaves the choice to
    // GuessSeparator.
    result.separator = suffix.compare(QStringLiteral("tsv"), Qt::CaseInsensitive) == 0
        ? QChar(u'\t')
        : GuessSeparator(decoded.text);
    const auto skip = [&result](int line, SkipReason reason) {
        // Counted before the cap is looked at, so the total stays right after the list is full.
        ++result.skippedCount;
        if (result.skipped.size() < static_cast<size_t>(TableImport::MaxListedSkips))
            result.skipped.push_back({ line, reason });
    };
    const QStringList header = TableHeader();

    DelimitedReader reader(decoded.text, result.separator, MaxTableLineLength);
    DelimitedRecord record;
    QStringList texts;
    bool first = true;
    while (reader.Next(record)) {
        // These two skips come before the header test and leave first set, so a header after such
        // a line is still recognised.
        if (record.unclosedQuote) {
            skip(record.line, SkipReason::UnclosedQuote);
            continue;
        }
        if (record.tooLong) {
            skip(record.line, SkipReason::TooLong);
            continue;
        }
        texts.clear();
        bool blank = true;
        for (const DelimitedField& field : record.fields) {
            texts.push_back(field.quoted ? field.text : TrimmedBlanks(field.text));
            // Quoted empty fields count as blank too, so a line of "","" is passed over without a
            // skip.
            blank = blank && texts.back().isEmpty();
        }
        if (blank)
            continue;
        // The exchange stands first in the condition, so the first line with text uses up the flag
        // whether or not it is the header; the same captions further down are a question.
        if (std::exchange(first, false) && (texts == header || texts == header.mid(0, 2)))
            continue;
        // Spreadsheet programs pad short rows with empty cells.
        while (texts.size() > 3 && texts.back().isEmpty())
            texts.removeLast();
        if (texts.size() > 3) {
            skip(record.line, SkipReason::ExtraFields);
            continue;
        }
        // A record without fields has left as blank, so texts[0] exists here.
        if (texts[0].isEmpty()) {
            skip(record.line, SkipReason::NoQuestion);
            continue;
        }
        if (texts.size() < 2 || texts[1].isEmpty()) {
            skip(record.line, SkipReason::NoAnswer);
            continue;
        }
        int32_t score = 0;
        if (texts.size() == 3 && !texts[2].isEmpty()) {
            bool ok = false;
            // Trimmed once more because a quoted field kept its blanks: "\" 3\"" gives 3. A number
            // outside 32 bits, such as 2147483648, fails like a word does.
            score = TrimmedBlanks(texts[2]).toInt(&ok);
            if (!ok) {
                skip(record.line, SkipReason::BadScore);
                continue;
            }
        }
        bool lost = false;
        // Braces evaluate from left to right and both texts share lost, so a line that loses
        // characters in each is counted once.
        TTest question { Stored(texts[0], lost), Stored(texts[1], lost), score, true };
        result.questions.push_back(std::move(question));
        if (lost)
            ++result.replacedLines;
    }
    return result;
}

QByteArray ReadTableFile(const QString& path)
{
    // A missing file passes this test and is reported by the failed open below.
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2.").arg(Quoted(path), reason));
    QFile file(path);
    // Cleared so that a failure which sets no errno is not explained by an older one; ENOENT
    // stands in then.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Не удалось открыть файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno ? errno : ENOENT)));
    }
    // Checked before readAll, so an oversized file is not loaded into memory; exactly 256 MB still
    // passes.
    if (const qint64 size = file.size(); size > MaxTableFileSize) {
        Fail(QStringLiteral("Файл %1 слишком велик для таблицы вопросов: %2 МБ при пределе %3 МБ.")
                 .arg(Quoted(path))
                 .arg(size / (1024 * 1024))
                 .arg(MaxTableFileSize / (1024 * 1024)));
    }
    errno = 0;
    QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself: what it returns may be cut short, and only error()
    // tells.
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno)));
    }
    return bytes;
}

QString ImportMessage(const TableImport& import)
{
    QString text = QStringLiteral("Добавлено вопросов: %1.").arg(import.questions.size());
    if (import.skippedCount > 0) {
        text += QStringLiteral("\rПропущено строк: %1.").arg(import.skippedCount);
        for (const SkippedLine& skipped : import.skipped)
            text += QStringLiteral("\rСтрока %1: %2.")
                        .arg(skipped.line)
                        .arg(ReasonText(skipped.reason));
        // With 12 skips and 10 of them listed, 2 remain to be mentioned.
        if (const int more = import.skippedCount - static_cast<int>(import.skipped.size());
            more > 0)
            text += QStringLiteral("\r… и ещё %1.").arg(more);
    }
    if (import.replacedLines > 0) {
        text += QStringLiteral("\rСтрок со знаками, которых нет в кодировке Windows-1251 "
                               "(они заменены на «?»): %1.")
                    .arg(import.replacedLines);
    }
    return text;
}

// The pointers must not be null. Whether a question is enabled is not written, so a disabled one
// comes back enabled.
QByteArray WriteQuestionTable(const std::vector<const TTest*>& questions)
{
    QString text = DelimitedLine(TableHeader(), u'\t');
    text.append(u'\n');
    for (const TTest* question : questions) {
        // DelimitedLine quotes where needed but adds no line end; the LF is appended separately.
        text.append(DelimitedLine({ FromCp1251(question->Que), FromCp1251(question->Ans),
                                      QString::number(question->Sco) },
            u'\t'));
        text.append(u'\n');
    }
    return text.toUtf8();
}

} // namespace memoral
