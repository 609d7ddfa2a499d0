#include "core/system/cp1251xml.h"

#include "core/system/cp1251.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>

#include <array>
#include <cstring>
#include <mutex>

namespace memoral {

namespace {

// Byte -> its UTF-8 form (1 to 3 bytes); [3] holds the length.
using Utf8Table = std::array<std::array<unsigned char, 4>, 256>;

const Utf8Table& Utf8Forms()
{
    static const Utf8Table table = [] {
        Utf8Table t {};
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(b));
            auto& f = t[static_cast<size_t>(b)];
            if (ch < 0x80) {
                f = { static_cast<unsigned char>(ch), 0, 0, 1 };
            } else if (ch < 0x800) {
                f = { static_cast<unsigned char>(0xC0 | (ch >> 6)),
                    static_cast<unsigned char>(0x80 | (ch & 0x3F)), 0, 2 };
            } else {
                f = { static_cast<unsigned char>(0xE0 | (ch >> 12)),
                    static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F)),
                    static_cast<unsigned char>(0x80 | (ch & 0x3F)), 3 };
            }
        }
        return t;
    }();
    return table;
}

// libxml2 encoding handler, input side: windows-1251 bytes -> UTF-8.
int DecodeCp1251(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    const auto& utf8 = Utf8Forms();
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* const inStart = in;
    const unsigned char* const inEnd = in + *inlen;
    // While there is room for 4 bytes, all 4 of a byte's form are stored (the last is its
    // length) and the cursor moves by the length: no branch per byte.
    while (in < inEnd && outEnd - out >= 4) {
        const auto& f = utf8[*in++];
        std::memcpy(out, f.data(), 4);
        out += f[3];
    }
    // Near the end of the room: write only what fits whole.
    while (in < inEnd) {
        const auto& f = utf8[*in];
        if (outEnd - out < f[3]) {
            break;
        }
        std::memcpy(out, f.data(), f[3]);
        out += f[3];
        ++in;
    }
    *outlen = static_cast<int>(out - outStart);
    *inlen = static_cast<int>(in - inStart);
    return *outlen;
}

} // namespace

void RegisterCp1251XmlEncoding()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        Utf8Forms();
        // Registered handlers are looked up (by upper-cased name) before the system's
        // converters; these two names are the ones question files use.
        xmlNewCharEncodingHandler("WINDOWS-1251", DecodeCp1251, nullptr);
        xmlNewCharEncodingHandler("CP1251", DecodeCp1251, nullptr);
    });
}

} // namespace memoral
