#include "core/bank/questionfilenarrow.h"

#include "core/bank/questionfile_p.h"
#include "core/system/cp1251.h"

#include <array>
#include <cstring>

namespace memoral::questionfile {

namespace {

// The byte for a one- or two-byte UTF-8 character, '?' when it has none: [b] for ASCII b,
// [0x80 + c] for a character c below U+0800. Above that, the codec decides.
using NarrowTable = std::array<char, 0x80 + 0x800>;

const NarrowTable& Narrow()
{
    static const NarrowTable table = [] {
        NarrowTable t {};
        for (char32_t ch = 0; ch < 0x80; ++ch) {
            t[ch] = static_cast<char>(ch);
        }
        for (char32_t ch = 0; ch < 0x800; ++ch) {
            const int b = UnicodeToCp1251(ch);
            t[0x80 + ch] = b < 0 ? '?' : static_cast<char>(b);
        }
        return t;
    }();
    return table;
}

// Byte for a character of U+0800 or above read from a file, or -1 when it has none.
inline int ReaderByteAbove800(char32_t ch)
{
    if (ch >= ControlEscapeBase && ch < ControlEscapeBase + 0x20) {
        return static_cast<int>(ch - ControlEscapeBase);
    }
    return UnicodeToCp1251(ch);
}

} // namespace

void AssignReaderText(const unsigned char* p, const unsigned char* const end, std::string& out)
{
    // One byte per character: counting the characters first allocates the text once, at
    // its size (a Cyrillic text is half as long as its UTF-8 form).
    size_t characters = 0;
    for (const unsigned char* c = p; c < end; ++c) {
        characters += (*c & 0xC0) != 0x80;
    }
    out.resize(characters);
    // Every byte written below stands for a byte counted above, so the text never
    // overruns, even if the input were not the valid UTF-8 libxml2 hands over.
    const auto& narrow = Narrow();
    char* dst = out.data();
    while (p < end) {
        const unsigned b0 = *p;
        if (b0 < 0x80 && b0 != '&') {
            *dst++ = static_cast<char>(b0);
            ++p;
            continue;
        }
        if (b0 < 0xC0 && b0 >= 0x80) {
            ++p; // a stray continuation byte: no character
            continue;
        }
        if (b0 >= 0xC0 && b0 < 0xE0 && end - p >= 2) {
            *dst++ = narrow[0x80 + (((b0 & 0x1F) << 6) | (p[1] & 0x3F))];
            p += 2;
            continue;
        }
        if (b0 == '&') {
            if (static_cast<size_t>(end - p) >= AmpersandReference.size()
                && std::memcmp(p, AmpersandReference.data(), AmpersandReference.size()) == 0) {
                p += AmpersandReference.size() - 1;
            }
            *dst++ = '&';
            ++p;
            continue;
        }
        int b = -1;
        if (b0 < 0xF0 && end - p >= 3) {
            b = ReaderByteAbove800(
                (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            // Outside the Basic Multilingual Plane (or cut short): no byte for it.
            ++p;
            while (p < end && (*p & 0xC0) == 0x80) {
                ++p;
            }
        }
        *dst++ = b < 0 ? '?' : static_cast<char>(b);
    }
    out.resize(static_cast<size_t>(dst - out.data()));
}

} // namespace memoral::questionfile
