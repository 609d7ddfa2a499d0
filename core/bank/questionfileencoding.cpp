/*
 * Looks only at the first bytes of a file, before libxml2 sees it. Parse uses the test for a mark
 * to add XML_PARSE_IGNORE_ENC, and the overridden name only to word an error.
 */
#include "core/bank/questionfileencoding.h"

namespace memoral::questionfile {

bool HasByteOrderMark(const QByteArray& data)
{
    return data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE")
        || data.startsWith("\xFE\xFF");
}

QString EncodingUnderUtf8Mark(const QByteArray& data)
{
    // "<?xml" and a space: "<?xml-stylesheet" is an instruction, not the declaration.
    if (!data.startsWith("\xEF\xBB\xBF<?xml") || data.size() < 9
        || !QByteArrayView(" \t\r\n").contains(data[8])) {
        return {};
    }
    // The three mark bytes are dropped. A declaration whose "?>" lies past the 512 bytes copied
    // gives an empty name.
    const QByteArray declaration = data.mid(3, 512);
    const qsizetype end = declaration.indexOf("?>");
    const qsizetype key = declaration.indexOf("encoding");
    if (end < 0 || key < 0 || key > end) {
        return {};
    }
    qsizetype at = key + 8;
    auto skipSpace = [&] {
        while (at < end
            && (declaration[at] == ' ' || declaration[at] == '\t' || declaration[at] == '\r'
                || declaration[at] == '\n')) {
            ++at;
        }
    };
    skipSpace();
    if (at >= end || declaration[at] != '=') {
        return {};
    }
    ++at;
    skipSpace();
    if (at >= end || (declaration[at] != '"' && declaration[at] != '\'')) {
        return {};
    }
    // The closing quote must match the opening one. For <?xml version="1.0"
    // encoding="windows-1251"?> key is 20, at is 29 and close is 42, so the 12 characters between
    // are taken.
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0 || close > end) {
        return {};
    }
    const QString name = QString::fromLatin1(declaration.mid(at + 1, close - at - 1));
    if (name.compare(QLatin1StringView("UTF-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1StringView("UTF8"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    return name;
}

} // namespace memoral::questionfile
