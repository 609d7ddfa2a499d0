// The bytes the question file writer writes, pinned for a table of catalogues: small ones,
// every byte in every text, texts far larger than any block the writer writes in, and large
// catalogues of mixed texts. A change of any byte of any of these files fails here.

#include "core/bank/questionfile.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace memoral {
namespace {

TTheme Section(std::string name, int32_t root, std::vector<TTest> tests = {})
{
    TTheme t;
    t.Name = std::move(name);
    t.Root = root;
    t.Tests = std::move(tests);
    for (const TTest& q : t.Tests)
        t.EnabledCount += q.Ena ? 1 : 0;
    return t;
}

// A fixed sequence of numbers, the same on every machine.
class Numbers
{
public:
    uint32_t Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }

private:
    uint64_t state_ = 42;
};

// Texts of Windows-1251 letters and blanks, with now and then a byte that needs an escape.
std::string Text(Numbers& numbers, int length)
{
    static const std::string escaped = "&<>\"\t\n\r\x01\x1F\x98";
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const uint32_t n = numbers.Next();
        if (n % 23 == 0)
            text += escaped[n / 23 % escaped.size()];
        else if (n % 7 == 0)
            text += ' ';
        else
            text += static_cast<char>(0xC0 + n % 64);
    }
    return text;
}

Sections RootOnly()
{
    return { Section("\xC2\xF1\xE5", 0) };
}

// Every byte in a question, an answer and a name; the extreme scores.
Sections EveryByte()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string reversed(all.rbegin(), all.rend());
    return { Section(all, 0,
                 { { all, reversed, INT32_MIN, false }, { reversed, all, INT32_MAX, true } }),
        Section(reversed, 0, { { "", "", 0, true } }) };
}

// Single texts of several MiB, with no escape at all and with an escape in every byte, so
// that every block boundary falls inside a text and inside an escape.
Sections HugeTexts()
{
    std::string plain(3 * 1024 * 1024 + 3, 'a');
    std::string escapes;
    for (int i = 0; i < 400001; ++i)
        escapes += "&\x01<\n\x98"[i % 5];
    return { Section("\xC2\xF1\xE5", 0,
        { { plain, escapes, -1, true }, { escapes, plain, 1, false }, { "", plain, 0, true } }) };
}

// Many sections, empty and full, deep and shallow, out of order too.
Sections ManySections()
{
    Numbers numbers;
    Sections sections { Section("\xC2\xF1\xE5", 0) };
    for (int i = 1; i < 3000; ++i) {
        std::vector<TTest> tests;
        for (uint32_t q = numbers.Next() % 4; q > 0; --q) {
            tests.push_back({ Text(numbers, static_cast<int>(numbers.Next() % 40)),
                Text(numbers, static_cast<int>(numbers.Next() % 20)),
                static_cast<int32_t>(numbers.Next() % 41) - 20, numbers.Next() % 3 != 0 });
        }
        sections.push_back(Section(Text(numbers, 1 + static_cast<int>(numbers.Next() % 30)),
            static_cast<int32_t>(numbers.Next() % static_cast<uint32_t>(i + 5)), std::move(tests)));
    }
    return sections;
}

// A large catalogue of realistic lengths: some 9 MiB in all.
Sections LargeCatalogue()
{
    Numbers numbers;
    Sections sections;
    for (int s = 0; s < 40; ++s) {
        std::vector<TTest> tests;
        for (int q = 0; q < 1500; ++q) {
            tests.push_back({ Text(numbers, 30 + static_cast<int>(numbers.Next() % 90)),
                Text(numbers, 5 + static_cast<int>(numbers.Next() % 55)),
                static_cast<int32_t>(numbers.Next() % 21) - 10, numbers.Next() % 4 != 0 });
        }
        sections.push_back(Section(Text(numbers, 12), s == 0 ? 0 : s - 1, std::move(tests)));
    }
    return sections;
}

struct Pinned
{
    const char* name;
    Sections (*catalogue)();
    qint64 size;
    const char* sha256;
};

void PrintTo(const Pinned& pinned, std::ostream* out)
{
    *out << pinned.name;
}

class WrittenBytes : public testing::TestWithParam<Pinned>
{
};

TEST_P(WrittenBytes, AreThoseOfTheFileFormat)
{
    test::TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const QString path = folder.Path(QStringLiteral("questions.qls"));
    SaveBank(GetParam().catalogue(), path);
    const QByteArray bytes = test::ReadBytes(path);
    EXPECT_EQ(bytes.size(), GetParam().size);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
        GetParam().sha256);
    EXPECT_EQ(folder.Entries(), QStringList { "questions.qls" });
}

INSTANTIATE_TEST_SUITE_P(Catalogues, WrittenBytes,
    testing::Values(Pinned { "RootOnly", RootOnly, 123,
                        "183255b17961bc46c4fd75801d4bea73424409af971a00a12f4e83494327add0" },
        Pinned { "EveryByte", EveryByte, 3239,
            "85834dc4087756a011b6a2654403dcf47c7a838d3edbf351b7fc7392b7c2e4b8" },
        Pinned { "HugeTexts", HugeTexts, 13917442,
            "29da842e492d70ba3db0c2dc55f341b6cd49af6f0c40117608303d4a15a05dc8" },
        Pinned { "ManySections", ManySections, 528027,
            "0e10737f0c0dad7d3c03511d04f8c5c6e44007c997f20255391da24e456608c4" },
        Pinned { "LargeCatalogue", LargeCatalogue, 9909516,
            "71be0033eb002f72bdbe532f899ff8b4b34bd53ed86107ec74310e6914b5a48b" }),
    [](const testing::TestParamInfo<Pinned>& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral
