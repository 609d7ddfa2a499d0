#include "core/bank/questionfilescan.h"

#include <cstdint>
#include <cstring>

namespace memoral::questionfile {

namespace {

// The file's characters, one unit each (a byte, or a UTF-16 or UCS-4 code unit in its byte
// order): only the ASCII ones matter to the markup, and no unit of another character is
// ever one of them.
class Bytes
{
public:
    Bytes(const char* data, size_t size)
        : data_(reinterpret_cast<const unsigned char*>(data))
        , size_(size)
    {
    }
    size_t Size() const { return size_; }
    char32_t operator[](size_t i) const { return data_[i]; }
    size_t Find(size_t from, char c) const
    {
        if (from >= size_) {
            return size_;
        }
        const void* at = std::memchr(data_ + from, c, size_ - from);
        return at ? static_cast<const unsigned char*>(at) - data_ : size_;
    }

private:
    const unsigned char* data_;
    size_t size_;
};

template<int Width, bool BigEndian> class Units
{
public:
    Units(const char* data, size_t size)
        : data_(reinterpret_cast<const unsigned char*>(data))
        , size_(size / Width)
    {
    }
    size_t Size() const { return size_; }
    char32_t operator[](size_t i) const
    {
        const unsigned char* p = data_ + i * Width;
        char32_t unit = 0;
        for (int b = 0; b < Width; ++b) {
            unit |= char32_t(p[BigEndian ? Width - 1 - b : b]) << (8 * b);
        }
        return unit;
    }
    size_t Find(size_t from, char c) const
    {
        while (from < size_ && (*this)[from] != char32_t(c)) {
            ++from;
        }
        return from;
    }

private:
    const unsigned char* data_;
    size_t size_;
};

template<typename Text> class Scanner
{
public:
    explicit Scanner(const Text& text)
        : t_(text)
        , n_(text.Size())
    {
    }

    // The unit where the first crowded element starts, or Size().
    size_t Run() const
    {
        size_t i = 0;
        while ((i = t_.Find(i, '<')) < n_) {
            const size_t j = i + 1;
            if (Is(j, '?')) {
                i = Past(j + 1, "?>");
            } else if (Is(j, '!')) {
                if (Matches(j + 1, "--")) {
                    i = Past(j + 3, "-->");
                } else if (Matches(j + 1, "[CDATA[")) {
                    i = Past(j + 8, "]]>");
                } else {
                    i = PastDeclaration(j + 1);
                }
            } else if (Is(j, '/')) {
                i = t_.Find(j, '>');
            } else {
                size_t end = 0;
                if (Crowded(j, end)) {
                    return i;
                }
                i = end;
            }
        }
        return n_;
    }

private:
    bool Is(size_t i, char c) const { return i < n_ && t_[i] == char32_t(c); }
    bool IsSpace(size_t i) const
    {
        const char32_t u = t_[i];
        return u == ' ' || u == '\t' || u == '\n' || u == '\r';
    }
    bool Matches(size_t i, const char* text) const
    {
        for (; *text != 0; ++i, ++text) {
            if (!Is(i, *text)) {
                return false;
            }
        }
        return true;
    }
    // Just after the first text at or after from, or the end.
    size_t Past(size_t from, const char* text) const
    {
        const size_t length = std::strlen(text);
        for (size_t at = t_.Find(from, text[0]); at < n_; at = t_.Find(at + 1, text[0])) {
            if (Matches(at, text)) {
                return at + length;
            }
        }
        return n_;
    }
    // Just after a quoted literal opening at i.
    size_t PastLiteral(size_t i) const
    {
        const size_t close = t_.Find(i + 1, char(t_[i]));
        return close < n_ ? close + 1 : n_;
    }
    // A declaration after its "<!": quoted literals and an internal subset are passed over.
    size_t PastDeclaration(size_t i) const
    {
        while (i < n_) {
            if (Is(i, '"') || Is(i, '\'')) {
                i = PastLiteral(i);
            } else if (Is(i, '[')) {
                i = PastInternalSubset(i + 1);
            } else if (Is(i, '>')) {
                return i + 1;
            } else {
                ++i;
            }
        }
        return n_;
    }
    size_t PastInternalSubset(size_t i) const
    {
        while (i < n_) {
            if (Is(i, ']')) {
                return i + 1;
            }
            if (!Is(i, '<')) {
                ++i;
            } else if (Matches(i + 1, "!--")) {
                i = Past(i + 4, "-->");
            } else if (Is(i + 1, '?')) {
                i = Past(i + 2, "?>");
            } else if (Is(i + 1, '!')) {
                i = PastMarkup(i + 2);
            } else {
                ++i;
            }
        }
        return n_;
    }
    // A markup declaration inside the subset: up to its '>', literals passed over.
    size_t PastMarkup(size_t i) const
    {
        while (i < n_) {
            if (Is(i, '"') || Is(i, '\'')) {
                i = PastLiteral(i);
            } else if (Is(i, '>')) {
                return i + 1;
            } else {
                ++i;
            }
        }
        return n_;
    }
    bool EndsName(size_t i) const
    {
        return IsSpace(i) || Is(i, '>') || Is(i, '/') || Is(i, '<') || Is(i, '=') || Is(i, '"')
            || Is(i, '\'');
    }
    // Counts the attributes of the start tag whose name begins at i, as libxml2 reads them:
    // each after a blank, a name, '=' and a quoted value. Where libxml2 would stop reading
    // the tag's attributes, so does this; end is where the scan goes on.
    bool Crowded(size_t i, size_t& end) const
    {
        while (i < n_ && !EndsName(i)) {
            ++i;
        }
        int count = 0;
        for (;;) {
            const size_t before = i;
            while (i < n_ && IsSpace(i)) {
                ++i;
            }
            if (i >= n_ || i == before || Is(i, '>') || Is(i, '/') || Is(i, '<')) {
                break;
            }
            while (i < n_ && !EndsName(i)) {
                ++i;
            }
            while (i < n_ && IsSpace(i)) {
                ++i;
            }
            if (!Is(i, '=')) {
                break;
            }
            ++i;
            while (i < n_ && IsSpace(i)) {
                ++i;
            }
            if (!Is(i, '"') && !Is(i, '\'')) {
                break;
            }
            const size_t close = t_.Find(i + 1, char(t_[i]));
            if (close >= n_) {
                break;
            }
            if (++count > MaxAttributes) {
                return true;
            }
            i = close + 1;
        }
        end = i;
        return false;
    }

    const Text& t_;
    const size_t n_;
};

template<typename Text> int LineOfCrowded(const Text& text)
{
    const size_t at = Scanner<Text>(text).Run();
    if (at >= text.Size()) {
        return 0;
    }
    // Lines as libxml2 counts them: one more for each line feed before.
    int line = 1;
    for (size_t i = text.Find(0, '\n'); i < at; i = text.Find(i + 1, '\n')) {
        ++line;
    }
    return line;
}

bool StartsWith(const QByteArray& data, const char* bytes, qsizetype size)
{
    return data.size() >= size && std::memcmp(data.constData(), bytes, size_t(size)) == 0;
}

} // namespace

int LineOfCrowdedElement(const QByteArray& data)
{
    // The first bytes as libxml2 judges them.
    const char* p = data.constData();
    const auto size = static_cast<size_t>(data.size());
    if (StartsWith(data, "\0\0\0<", 4)) {
        return LineOfCrowded(Units<4, true>(p, size));
    }
    if (StartsWith(data, "<\0\0\0", 4)) {
        return LineOfCrowded(Units<4, false>(p, size));
    }
    if (StartsWith(data, "\0\0<\0", 4) || StartsWith(data, "\0<\0\0", 4)
        || StartsWith(data, "\x4C\x6F\xA7\x94", 4)) {
        return 0;
    }
    if (StartsWith(data, "<\0?\0", 4)) {
        return LineOfCrowded(Units<2, false>(p, size));
    }
    if (StartsWith(data, "\0<\0?", 4)) {
        return LineOfCrowded(Units<2, true>(p, size));
    }
    if (StartsWith(data, "\xFE\xFF", 2)) {
        return LineOfCrowded(Units<2, true>(p + 2, size - 2));
    }
    if (StartsWith(data, "\xFF\xFE", 2)) {
        return LineOfCrowded(Units<2, false>(p + 2, size - 2));
    }
    return LineOfCrowded(Bytes(p, size));
}

} // namespace memoral::questionfile
