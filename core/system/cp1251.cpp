#include "core/system/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace memoral {

namespace {

// Upper half of Windows-1251 (0x80..0xFF); the lower half is ASCII. 0x98 is unassigned in
// the code page and keeps its own value so that every byte survives a round trip.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

struct ReverseEntry
{
    char16_t ch;
    unsigned char byte;
};

// Unicode -> byte for the upper half, sorted by character for a binary search. The
// letters А..я (0x0410..0x044F -> 0xC0..0xFF) take a shortcut before the search.
constexpr std::array<ReverseEntry, 128> MakeReverse()
{
    std::array<ReverseEntry, 128> table {};
    for (int i = 0; i < 128; ++i) {
        table[i] = { UpperHalf[i], static_cast<unsigned char>(0x80 + i) };
    }
    std::sort(table.begin(), table.end(),
        [](const ReverseEntry& a, const ReverseEntry& b) { return a.ch < b.ch; });
    return table;
}

constexpr std::array<ReverseEntry, 128> Reverse = MakeReverse();

inline int UpperToByte(char32_t ch)
{
    if (ch >= 0x0410 && ch <= 0x044F) {
        return static_cast<int>(0xC0 + (ch - 0x0410));
    }
    if (ch > 0xFFFF) {
        return -1;
    }
    const auto it = std::lower_bound(Reverse.begin(), Reverse.end(), ch,
        [](const ReverseEntry& e, char32_t c) { return e.ch < c; });
    if (it != Reverse.end() && it->ch == ch) {
        return it->byte;
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        // Every partner of a Windows-1251 byte lies in the Basic Multilingual Plane.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

} // namespace

char32_t Cp1251ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(UpperHalf[byte - 0x80]);
}

int UnicodeToCp1251(char32_t ch)
{
    return ch < 0x80 ? static_cast<int>(ch) : UpperToByte(ch);
}

QString FromCp1251(std::string_view text)
{
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char c : text) {
        *out++ = QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c))));
    }
    return result;
}

namespace {

// Each character without a byte becomes '?'; with exact set, the conversion stops there
// and returns false.
bool ConvertToCp1251(const QString& text, std::string& result, bool exact)
{
    result.resize(static_cast<size_t>(text.size()));
    size_t n = 0;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end) {
        const char16_t u = p->unicode();
        ++p;
        if (u < 0x80) {
            result[n++] = static_cast<char>(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && p < end && p->isLowSurrogate()) {
            ++p; // a character outside the BMP has no byte; it becomes one '?'
            if (exact) {
                return false;
            }
            result[n++] = '?';
            continue;
        }
        const int b = UpperToByte(u); // lone surrogates find no entry either
        if (b < 0 && exact) {
            return false;
        }
        result[n++] = b < 0 ? '?' : static_cast<char>(b);
    }
    result.resize(n);
    return true;
}

} // namespace

std::string ToCp1251(const QString& text)
{
    std::string result;
    ConvertToCp1251(text, result, false);
    return result;
}

std::optional<std::string> ToCp1251Exactly(const QString& text)
{
    std::string result;
    if (!ConvertToCp1251(text, result, true)) {
        return std::nullopt;
    }
    return result;
}

std::string Cp1251ToUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size() * 2);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            result.push_back(c);
        } else {
            AppendUtf8(result, UpperHalf[b - 0x80]);
        }
    }
    return result;
}

std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string result;
    result.resize(utf8.size()); // never longer than its UTF-8 form
    size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            result[n++] = static_cast<char>(b0);
            ++p;
            continue;
        }
        // Decode one sequence; a malformed one yields '?' and resumes at the next byte that
        // could start a sequence, so no input can read past the end.
        char32_t ch = 0;
        int len = 0;
        char32_t min = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            ch = b0 & 0x1F;
            len = 2;
            min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            ch = b0 & 0x0F;
            len = 3;
            min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            ch = b0 & 0x07;
            len = 4;
            min = 0x10000;
        }
        int i = 1;
        if (len > 0) {
            for (; i < len && p + i < end && (p[i] & 0xC0) == 0x80; ++i) {
                ch = (ch << 6) | (p[i] & 0x3F);
            }
        }
        if (len == 0 || i < len || ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            result[n++] = '?';
            p += (len == 0) ? 1 : i;
            continue;
        }
        p += len;
        const int b = UpperToByte(ch);
        result[n++] = b < 0 ? '?' : static_cast<char>(b);
    }
    result.resize(n);
    return result;
}

} // namespace memoral
