#include "core/table/questiontable.h"

#include "core/editing/memotext.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"
#include "core/system/progress.h"
#include "core/table/delimited.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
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

} // namespace

QString SkipReasonText(SkipReason reason)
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

namespace {

// NUL bytes at the even and at the odd places of the bytes.
struct NulBytes
{
    qsizetype even = 0;
    qsizetype odd = 0;
};

NulBytes CountNulBytes(QByteArrayView bytes)
{
    NulBytes nuls;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0)
            ++((i & 1) ? nuls.odd : nuls.even);
    }
    return nuls;
}

// Text holds no NUL bytes, but UTF-16 has one for every ASCII character (a tab, a line
// break, a digit), on one side of its pairs of bytes: at least a tenth of the pairs have one
// on that side, and nearly none on the other.
bool IsUtf16(qsizetype onItsSide, qsizetype onTheOther, qsizetype size)
{
    return onItsSide * 20 >= size && onTheOther * 10 <= onItsSide;
}

// Well-formed UTF-8 sequences of two to four bytes, and bytes that start no well-formed
// sequence.
struct Utf8Counts
{
    qsizetype sequences = 0;
    qsizetype faults = 0;
};

Utf8Counts CountUtf8(QByteArrayView bytes)
{
    Utf8Counts counts;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            low = b0 == 0xE0 ? 0xA0 : 0x80;
            high = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            low = b0 == 0xF0 ? 0x90 : 0x80;
            high = b0 == 0xF4 ? 0x8F : 0xBF;
        }
        bool ok = length > 0 && end - p >= length && p[1] >= low && p[1] <= high;
        for (int i = 2; ok && i < length; ++i)
            ok = (p[i] & 0xC0) == 0x80;
        if (ok) {
            ++counts.sequences;
            p += length;
        } else {
            ++counts.faults;
            ++p;
        }
    }
    return counts;
}

// Whether the bytes read as text in Windows-1251: hardly any control characters, no byte
// the code page leaves unassigned, and letters making up most of the bytes above 127.
bool PlausibleCp1251(QByteArrayView bytes)
{
    qsizetype controls = 0;
    qsizetype high = 0;
    qsizetype letters = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x98)
            return false;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
            ++controls;
        if (b >= 0x80) {
            ++high;
            if (b >= 0xC0 || b == 0xA8 || b == 0xB8)
                ++letters;
        }
    }
    return controls * 100 <= bytes.size() && letters * 2 >= high;
}

// A decode whose characters are more than a tenth control characters (other than tabs and
// line breaks), replacement characters, noncharacters or lone surrogates: that was no text
// in this encoding.
bool MostlyNoText(const QString& text)
{
    qsizetype bad = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool control
            = (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
        if (control || u == 0xFFFD || u == 0xFFFE || u == 0xFFFF || QChar::isSurrogate(u))
            ++bad;
    }
    return bad * 10 > text.size() && bad >= 4;
}

// Lines with a character above a blank: no table has more records than these, and a table
// without multi-line cells exactly as many (the questions' array is made once, at its size,
// rather than grown by doubling, which at the end holds the old array and one twice as big).
qsizetype TextLines(QStringView text)
{
    qsizetype lines = 0;
    bool blank = true;
    for (const QChar ch : text) {
        if (ch == u'\n' || ch == u'\r') {
            lines += blank ? 0 : 1;
            blank = true;
        } else if (ch > u' ') {
            blank = false;
        }
    }
    return lines + (blank ? 0 : 1);
}

TableText Refused(const QString& why)
{
    TableText result;
    result.refusal = why;
    return result;
}

// A spreadsheet program takes a cell that begins with one of these for a formula.
bool IsFormulaStart(QChar ch)
{
    return ch == u'=' || ch == u'+' || ch == u'-' || ch == u'@';
}

// Whether the comma-separated export puts an apostrophe before the text: a formula start,
// or an apostrophe that the import would otherwise take for the guard.
bool NeedsGuard(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (IsFormulaStart(text[0]))
        return true;
    return text[0] == u'\'' && text.size() > 1 && (IsFormulaStart(text[1]) || text[1] == u'\'');
}

// The text without the apostrophe the export's guard put before it.
void Unguard(std::string& text)
{
    const auto formula = [](char ch) { return ch == '=' || ch == '+' || ch == '-' || ch == '@'; };
    if (text.size() > 1 && text[0] == '\'' && (formula(text[1]) || text[1] == '\''))
        text.erase(0, 1);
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
    TableText result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result
            = { Decoded(QStringConverter::Utf8, bytes.sliced(3)), TableEncoding::Utf8WithMark, {} };
        if (CountUtf8(bytes).faults == 0)
            return result;
    } else if (bytes.startsWith("\xFF\xFE")) {
        result = { Decoded(QStringConverter::Utf16LE, bytes.sliced(2)),
            TableEncoding::Utf16LittleEndian, {} };
    } else if (bytes.startsWith("\xFE\xFF")) {
        result = { Decoded(QStringConverter::Utf16BE, bytes.sliced(2)),
            TableEncoding::Utf16BigEndian, {} };
    } else if (const NulBytes nuls = CountNulBytes(bytes);
               IsUtf16(nuls.odd, nuls.even, bytes.size())) {
        result
            = { Decoded(QStringConverter::Utf16LE, bytes), TableEncoding::Utf16LittleEndian, {} };
    } else if (IsUtf16(nuls.even, nuls.odd, bytes.size())) {
        result = { Decoded(QStringConverter::Utf16BE, bytes), TableEncoding::Utf16BigEndian, {} };
    } else if (const Utf8Counts utf8 = CountUtf8(bytes); utf8.faults == 0) {
        return { Decoded(QStringConverter::Utf8, bytes), TableEncoding::Utf8, {} };
    } else if ((nuls.even + nuls.odd) * 20 >= bytes.size()) {
        return Refused(QStringLiteral("в нём есть нулевые байты, как в двоичных файлах, "
                                      "а не в тексте"));
    } else {
        if (utf8.sequences > utf8.faults) {
            result = { Decoded(QStringConverter::Utf8, bytes), TableEncoding::Utf8, {} };
        } else if (PlausibleCp1251(bytes)) {
            result
                = { FromCp1251(std::string_view(bytes.data(), static_cast<size_t>(bytes.size()))),
                      TableEncoding::Windows1251, {} };
        } else {
            return Refused(QStringLiteral("это не текст в кодировке UTF-8 и не текст в "
                                          "кодировке Windows-1251"));
        }
    }
    if (MostlyNoText(result.text)) {
        return Refused(QStringLiteral("после раскодирования в нём слишком много управляющих "
                                      "и заменённых знаков"));
    }
    return result;
}

std::string ImportedText(std::string text)
{
    std::string withBreaks;
    withBreaks.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r') {
            withBreaks.append("\r\n");
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (ch == '\n') {
            withBreaks.append("\r\n");
        } else {
            withBreaks.push_back(ch);
        }
    }
    return StoredText(withBreaks);
}

QStringList TableHeader()
{
    return { QStringLiteral("Вопрос"), QStringLiteral("Ответ"), QStringLiteral("Счет") };
}

TableImport ReadQuestionTable(QByteArrayView bytes, const QString& suffix)
{
    TableImport result;
    const TableText decoded = DecodeTableText(bytes);
    if (!decoded.refusal.isEmpty())
        Fail(QStringLiteral("Файл не прочитан как таблица: %1.").arg(decoded.refusal));
    result.encoding = decoded.encoding;
    result.separator = suffix.compare(QStringLiteral("tsv"), Qt::CaseInsensitive) == 0
        ? QChar(u'\t')
        : GuessSeparator(decoded.text);
    const auto skip = [&result](int line, SkipReason reason) {
        ++result.skippedCount;
        if (result.skipped.size() < static_cast<size_t>(TableImport::MaxListedSkips))
            result.skipped.push_back({ line, reason });
    };
    const QStringList header = TableHeader();

    result.questions.reserve(static_cast<size_t>(TextLines(decoded.text)));
    DelimitedReader reader(decoded.text, result.separator, MaxTableLineLength);
    DelimitedRecord record;
    QStringList texts;
    bool first = true;
    // The export's guard apostrophes are taken away only in a file that has its header.
    bool guarded = false;
    for (qint64 records = 0; reader.Next(record); ++records) {
        if (records % 4096 == 0)
            ReportReadProgress(reader.Position(), decoded.text.size());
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
            texts.push_back(field.text);
            blank = blank && TrimmedBlanks(field.text).isEmpty();
        }
        if (blank)
            continue;
        if (std::exchange(first, false)) {
            QStringList trimmed;
            for (const QString& text : texts)
                trimmed.push_back(TrimmedBlanks(text));
            if (trimmed == header || trimmed == header.mid(0, 2)) {
                guarded = trimmed == header && result.separator != u'\t';
                continue;
            }
        }
        // Spreadsheet programs pad short rows with empty cells.
        while (texts.size() > 3 && TrimmedBlanks(texts.back()).isEmpty())
            texts.removeLast();
        if (texts.size() > 3) {
            skip(record.line, SkipReason::ExtraFields);
            continue;
        }
        bool lost = false;
        std::string que = ImportedText(Stored(texts[0], lost));
        std::string ans = texts.size() < 2 ? std::string() : ImportedText(Stored(texts[1], lost));
        if (que.empty()) {
            skip(record.line, SkipReason::NoQuestion);
            continue;
        }
        if (ans.empty()) {
            skip(record.line, SkipReason::NoAnswer);
            continue;
        }
        int32_t score = 0;
        if (texts.size() == 3 && !TrimmedBlanks(texts[2]).isEmpty()) {
            bool ok = false;
            score = TrimmedBlanks(texts[2]).toInt(&ok);
            if (!ok) {
                skip(record.line, SkipReason::BadScore);
                continue;
            }
        }
        if (guarded) {
            Unguard(que);
            Unguard(ans);
        }
        TTest question { std::move(que), std::move(ans), score, true };
        result.questions.push_back(std::move(question));
        if (lost)
            ++result.replacedLines;
    }
    // Only where many cells ran over several lines is the array much larger than needed.
    if (result.questions.capacity() / 8 > result.questions.size())
        result.questions.shrink_to_fit();
    return result;
}

QByteArray ReadTableFile(const QString& path)
{
    if (const QString reason = NotAFileReason(path); !reason.isEmpty())
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2.").arg(Quoted(path), reason));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Не удалось открыть файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno ? errno : ENOENT)));
    }
    if (const qint64 size = file.size(); size > MaxTableFileSize) {
        Fail(QStringLiteral("Файл %1 слишком велик для таблицы вопросов: %2 МБ при пределе %3 МБ.")
                 .arg(Quoted(path))
                 .arg(size / (1024 * 1024))
                 .arg(MaxTableFileSize / (1024 * 1024)));
    }
    // In blocks, so a cancel is heard while a large file is read.
    QByteArray bytes;
    constexpr qint64 Block = qint64(16) << 20;
    for (;;) {
        CheckReadCancelled();
        errno = 0;
        const QByteArray block = file.read(Block);
        if (file.error() != QFileDevice::NoError) {
            Fail(QStringLiteral("Не удалось прочитать файл %1: %2.")
                     .arg(Quoted(path), FileErrorReason(errno)));
        }
        if (block.isEmpty())
            break;
        if (bytes.isEmpty())
            bytes.reserve(std::max(file.size(), block.size()));
        bytes.append(block);
        if (bytes.size() > MaxTableFileSize) {
            Fail(QStringLiteral("Файл %1 слишком велик для таблицы вопросов: он растёт при "
                                "чтении, а предел %2 МБ.")
                     .arg(Quoted(path))
                     .arg(MaxTableFileSize / (1024 * 1024)));
        }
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
                        .arg(SkipReasonText(skipped.reason));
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

QString ReplaceFileQuestion(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    return QStringLiteral("Файл %1 уже существует.\rЗаменить его?").arg(Quoted(path));
}

bool IsCommaSeparatedName(const QString& suffix)
{
    return suffix.compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

QByteArray WriteQuestionTable(const std::vector<const TTest*>& questions, const QString& suffix)
{
    const bool csv = IsCommaSeparatedName(suffix);
    const QChar separator = csv ? u',' : u'\t';
    const auto cell = [csv](const std::string& stored) {
        QString text = FromCp1251(stored);
        if (csv && NeedsGuard(text))
            text.prepend(u'\'');
        return text;
    };
    QString text = DelimitedLine(TableHeader(), separator);
    text.append(u'\n');
    for (const TTest* question : questions) {
        text.append(DelimitedLine(
            { cell(question->Que), cell(question->Ans), QString::number(question->Sco) },
            separator));
        text.append(u'\n');
    }
    QByteArray bytes = text.toUtf8();
    if (csv)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace memoral
