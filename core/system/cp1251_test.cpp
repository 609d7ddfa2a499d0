// Tests of the Windows-1251 codec.

#include "core/system/cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <string>

namespace memoral {
namespace {

// The counter is an int because an unsigned char would wrap from 255 to 0 and never end the loop.
// The string starts with the NUL byte, so its users must go by size, not by a terminator.
std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

TEST(Cp1251, EveryByteRoundTripsThroughQString)
{
    const std::string bytes = AllBytes();
    const QString text = FromCp1251(bytes);
    // Exactly one UTF-16 unit per byte: no byte is dropped, NUL included, and none needs a
    // surrogate pair.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1251(text), bytes);
}

TEST(Cp1251, EveryByteRoundTripsThroughUtf8)
{
    const std::string bytes = AllBytes();
    const std::string utf8 = Cp1251ToUtf8(bytes);
    // The length is passed because the text begins with NUL. Comparing with FromCp1251 ties the
    // two decoders together; a round trip alone would miss an error made the same way in both
    // directions.
    EXPECT_EQ(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), FromCp1251(bytes));
    EXPECT_EQ(Utf8ToCp1251(utf8), bytes);
}

TEST(Cp1251, EveryByteRoundTripsOneByOne)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(b));
        // The result is compared as a number from 0 to 255, so 0xFF must come back as 255 and not
        // as -1, the value for "no byte".
        EXPECT_EQ(UnicodeToCp1251(ch), b);
    }
}

// The system's converter is an independent copy of the code page; it leaves 0x98 undefined.
TEST(Cp1251, TableAgreesWithTheSystemConverter)
{
    // Naming the byte order keeps iconv from writing a byte order mark, which would fill the four
    // bytes meant for the character.
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        // A failed conversion would trip the ASSERT below and end the test here, leaving the 103
        // bytes after this one unchecked.
        if (b == 0x98) {
            continue;
        }
        SCOPED_TRACE(b);
        char in = static_cast<char>(b);
        // iconv moves both pointers and lowers both counts, so they are set up anew for each byte.
        char* inp = &in;
        size_t inLeft = 1;
        unsigned char out[4] = {};
        char* outp = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << errno;
        // The lowest byte comes first: 0xC0 gives 10 04 00 00, which makes 0x0410. The top byte is
        // widened before its shift so that it cannot run into the sign bit of an int.
        const char32_t expected
            = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
        EXPECT_EQ(Cp1251ToUnicode(static_cast<unsigned char>(b)), expected);
    }
    iconv_close(cd);
}

TEST(Cp1251, KnownCharacters)
{
    struct Case
    {
        unsigned char byte;
        char32_t ch;
        const char* utf8;
    };
    // The cases cover UTF-8 forms of one, two and three bytes; the euro sign, for one, takes
    // three.
    const Case cases[] = {
        { 0xC0, U'А', "А" },
        { 0xFF, U'я', "я" },
        { 0xA8, U'Ё', "Ё" },
        { 0xB8, U'ё', "ё" },
        { 0xB9, U'№', "№" },
        { 0x88, U'€', "€" },
        { 0x98, 0x0098, "\xC2\x98" },
        { 0x00, 0x0000, "" },
        { 'A', U'A', "A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.ch);
        EXPECT_EQ(UnicodeToCp1251(c.ch), c.byte);
        const std::string byte(1, static_cast<char>(c.byte));
        // A string built from a pointer stops at the first NUL, so the one-NUL string has to be
        // built by count.
        const std::string utf8 = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
        EXPECT_EQ(Cp1251ToUtf8(byte), utf8);
        EXPECT_EQ(Utf8ToCp1251(utf8), byte);
        EXPECT_EQ(FromCp1251(byte), QString(QChar(static_cast<char16_t>(c.ch))));
    }
}

TEST(Cp1251, RussianWord)
{
    EXPECT_EQ(Utf8ToCp1251("Все"), "\xC2\xF1\xE5");
    EXPECT_EQ(Cp1251ToUtf8("\xC2\xF1\xE5"), "Все");
    // The expected literal is split before the 5 because a hex escape takes every hex digit after
    // it: \xB95 would be one number too large for a char.
    EXPECT_EQ(ToCp1251(QStringLiteral("Ёжик №5")),
        "\xA8\xE6\xE8\xEA \xB9"
        "5");
}

TEST(Cp1251, UnmappableCharactersBecomeQuestionMarks)
{
    // -1 lies outside the byte range, so a caller can tell a missing character from a real '?'
    // (0x3F). Only the string conversions put in the question mark.
    EXPECT_EQ(UnicodeToCp1251(U'中'), -1);
    EXPECT_EQ(UnicodeToCp1251(0x1F600), -1);
    EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");
    EXPECT_EQ(ToCp1251(QStringLiteral("a中b")), "a?b");
    // A character outside the BMP is one character: one '?', not two.
    EXPECT_EQ(Utf8ToCp1251("x\xF0\x9F\x98\x80y"), "x?y");
    // In the QString this character is a surrogate pair, so two units must be read together to
    // give one '?'.
    EXPECT_EQ(ToCp1251(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");
    // A lone surrogate in a QString.
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xD800));
    lone.append(QChar(u'b'));
    // The 'b' after the lone surrogate must survive: it is not the missing half of a pair.
    EXPECT_EQ(ToCp1251(lone), "a?b");
}

TEST(Cp1251, AnExactConversionRefusesCharactersWithoutAByte)
{
    // The text holds a question mark of its own, so exactness cannot be judged by looking for '?'
    // in the result.
    EXPECT_EQ(ToCp1251Exactly(QStringLiteral("Ёжик №5 ?")), ToCp1251(QStringLiteral("Ёжик №5 ?")));
    // Empty text converts exactly to an empty string, which is a value and differs from nullopt.
    EXPECT_EQ(ToCp1251Exactly(QString()), std::string());
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xD800));
    for (const QString& text :
        { QStringLiteral("a中b"), QString::fromUtf8("x\xF0\x9F\x98\x80"), lone })
        EXPECT_EQ(ToCp1251Exactly(text), std::nullopt) << text.toStdString();
}

TEST(Cp1251, InvalidUtf8BecomesQuestionMarks)
{
    struct Case
    {
        const char* name;
        std::string input;
        std::string expected;
    };
    // A byte that cannot start a sequence costs one '?' by itself, so C0 AF gives two. A sequence
    // of full length with a forbidden value costs one in all: ED A0 80 would be U+D800, F4 90 80
    // 80 would be 0x110000. A cut sequence also costs one, and the ASCII letter after it is kept.
    const Case cases[] = {
        { "lone continuation",
            "a\x80"
            "b",
            "a?b" },
        { "truncated at end", "a\xD0", "a?" },
        { "truncated three-byte at end", "\xE2\x84", "?" },
        { "truncated before ASCII",
            "\xD0"
            "A",
            "?A" },
        { "overlong slash", "\xC0\xAF", "??" },
        { "overlong three-byte", "\xE0\x80\xAF", "?" },
        { "surrogate", "\xED\xA0\x80", "?" },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", "?" },
        { "invalid lead", "\xFF\xFE", "??" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCp1251(c.input), c.expected);
    }
}

TEST(Cp1251, EmbeddedNulSurvives)
{
    // The explicit length of 3 keeps the bytes from the NUL onwards.
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(ToCp1251(FromCp1251(bytes)), bytes);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(bytes)), bytes);
}

} // namespace
} // namespace memoral
