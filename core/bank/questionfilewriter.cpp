#include "core/bank/questionfile_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace memoral::questionfile {

namespace {

// The document is serialised here rather than by libxml2's writer: the texts are already
// Windows-1251 bytes, so escaping a few bytes is all there is to do. libxml2's writer would
// take every text through UTF-8 and an output encoder, more than ten times slower, and the
// working file is rewritten after most changes. What this writes is plain XML that libxml2
// (and any other parser) reads back; see the scheme above.
struct EscapeTable
{
    std::array<std::array<char, 8>, 256> text {};
    std::array<unsigned char, 256> length {}; // 0: the byte stands for itself
};

constexpr EscapeTable MakeEscapes()
{
    EscapeTable t {};
    auto set = [&t](unsigned byte, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) {
            t.text[byte][i] = s[i];
        }
        t.length[byte] = static_cast<unsigned char>(s.size());
    };
    auto reference = [&t](unsigned byte, unsigned code) {
        char digits[8] = {};
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + code % 10);
            code /= 10;
        } while (code != 0);
        auto& out = t.text[byte];
        int k = 0;
        out[k++] = '&';
        out[k++] = '#';
        while (n > 0) {
            out[k++] = digits[--n];
        }
        out[k++] = ';';
        t.length[byte] = static_cast<unsigned char>(k);
    };
    for (unsigned b = 0; b < 0x20; ++b) {
        const bool lineOrTab = b == 0x09 || b == 0x0A || b == 0x0D;
        reference(b, lineOrTab ? b : ControlEscapeBase + b);
    }
    reference(0x98, 0x98);
    set('&', "&amp;");
    set('<', "&lt;");
    set('>', "&gt;");
    set('"', "&quot;");
    return t;
}

constexpr EscapeTable Escapes = MakeEscapes();

inline bool NeedsEscape(char c)
{
    return Escapes.length[static_cast<unsigned char>(c)] != 0;
}

#if defined(__SSE2__)
// One bit per byte of the 16 at p that needs an escape.
inline unsigned EscapeMask(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v); // v <= 0x1F
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0x98))));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// The first byte in [p, end) that needs an escape, or end; begin..end is the whole text.
// Most texts need none, so the scan looks at 16 bytes at a time where SSE2 is there.
const char* FindEscape(const char* const begin, const char* p, const char* const end)
{
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = EscapeMask(p); mask != 0) {
            return p + __builtin_ctz(mask);
        }
    }
    if (p < end && end - begin >= 16) {
        // The last 16 bytes of the text, without those before p that were looked at.
        const char* const last = end - 16;
        const unsigned mask = EscapeMask(last) & (0xFFFFu << (p - last));
        return mask != 0 ? last + __builtin_ctz(mask) : end;
    }
#else
    (void)begin;
#endif
    while (p < end && !NeedsEscape(*p)) {
        ++p;
    }
    return p;
}

// A growing byte buffer written through a cursor: each piece costs a bounds check and a
// copy, not a call into std::string.
class Output
{
public:
    explicit Output(size_t capacity) { bytes_.resize(capacity); }

    // Room for at least n more bytes at Cursor().
    char* Room(size_t n)
    {
        if (bytes_.size() - used_ < n) {
            bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        }
        return bytes_.data() + used_;
    }
    void Advance(char* cursor) { used_ = static_cast<size_t>(cursor - bytes_.data()); }

    void Append(std::string_view s)
    {
        char* dst = Room(s.size());
        std::memcpy(dst, s.data(), s.size());
        Advance(dst + s.size());
    }

    void Escaped(std::string_view text)
    {
        // Worst case every byte becomes an 8-byte reference; long texts go in slices so that
        // the room asked for stays small.
        constexpr size_t Slice = 4096;
        for (size_t at = 0; at < text.size(); at += Slice) {
            EscapedSlice(text.substr(at, Slice));
        }
    }

    void Number(int32_t value)
    {
        char* dst = Room(12);
        Advance(std::to_chars(dst, dst + 12, value).ptr);
    }

    std::string Take()
    {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

private:
    void EscapedSlice(std::string_view text)
    {
        char* dst = Room(text.size() * 8);
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        const char* p = begin;
        for (;;) {
            const char* const hit = FindEscape(begin, p, end);
            std::memcpy(dst, p, static_cast<size_t>(hit - p));
            dst += hit - p;
            if (hit == end) {
                break;
            }
            const auto byte = static_cast<unsigned char>(*hit);
            std::memcpy(dst, Escapes.text[byte].data(), 8); // all 8, then keep what counts
            dst += Escapes.length[byte];
            p = hit + 1;
        }
        Advance(dst);
    }

    std::string bytes_;
    size_t used_ = 0;
};

} // namespace

std::string Serialise(const Sections& sections)
{
    size_t estimate = 128;
    for (const TTheme& theme : sections) {
        estimate += theme.Name.size() + 64;
        for (const TTest& test : theme.Tests) {
            estimate += test.Que.size() + test.Ans.size() + 48;
        }
    }
    Output out(estimate + estimate / 8);
    out.Append("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>");
    for (const TTheme& theme : sections) {
        out.Append("<t Name=\"");
        out.Escaped(theme.Name);
        out.Append("\" Size=\"");
        out.Number(theme.Size());
        out.Append("\" Enabled=\"");
        out.Number(theme.EnabledCount);
        out.Append("\" Root=\"");
        out.Number(theme.Root);
        if (theme.Tests.empty()) {
            out.Append("\"/>");
            continue;
        }
        out.Append("\">");
        for (const TTest& test : theme.Tests) {
            out.Append("<q Que=\"");
            out.Escaped(test.Que);
            out.Append("\" Ans=\"");
            out.Escaped(test.Ans);
            out.Append("\" Sco=\"");
            out.Number(test.Sco);
            out.Append(test.Ena ? "\" Ena=\"True\"/>" : "\" Ena=\"False\"/>");
        }
        out.Append("</t>");
    }
    out.Append("</Interrogation>\n");
    return out.Take();
}

} // namespace memoral::questionfile
