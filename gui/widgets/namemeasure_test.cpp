#include "gui/widgets/namemeasure.h"

#include "core/system/cp1251.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace memoral {
namespace {

// A name of the characters a question file can hold, in runs that make words of them.
QString RandomName(std::mt19937& rng)
{
    std::string bytes;
    const int length = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < length; ++i) {
        switch (rng() % 4) {
        case 0: // Cyrillic
            bytes += static_cast<char>(0xC0 + rng() % 64);
            break;
        case 1: // Latin, where most fonts kern and join letters
            bytes += "AVWTYfilkrtoaeyFLPj.,"[rng() % 21];
            break;
        case 2:
            bytes += ' ';
            break;
        default: // anything printable
            bytes += static_cast<char>(0x20 + rng() % 0xE0);
            break;
        }
    }
    return FromCp1251(bytes);
}

struct FontCase
{
    const char* family; // nullptr for the application's
    int pointSize;
    bool bold;
    bool italic;
};

class NameMeasureExact : public ::testing::TestWithParam<FontCase>
{
};

// Where it gives a width, it is the width Qt's own shaping gives, to the last fraction.
TEST_P(NameMeasureExact, GivesWhatQtShapes)
{
    const FontCase param = GetParam();
    QFont font = QApplication::font();
    if (param.family)
        font.setFamily(QString::fromLatin1(param.family));
    font.setPointSize(param.pointSize);
    font.setBold(param.bold);
    font.setItalic(param.italic);
    NameMeasure measure(font);
    const QFontMetricsF metrics(font);
    std::mt19937 rng(static_cast<unsigned>(param.pointSize * 7 + param.bold));
    int given = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString name = RandomName(rng);
        if (const std::optional<qreal> width = measure.Width(name)) {
            ++given;
            ASSERT_EQ(*width, metrics.horizontalAdvance(name)) << name.toStdString();
        }
    }
    EXPECT_GT(given, 1000); // most names are summed, not left to Qt
}

INSTANTIATE_TEST_SUITE_P(Fonts, NameMeasureExact,
    ::testing::Values(FontCase { nullptr, 9, false, false }, FontCase { nullptr, 14, true, false },
        FontCase { "DejaVu Serif", 11, false, true }, FontCase { "Nimbus Sans", 10, false, false },
        FontCase { "URW Bookman", 12, true, false }, FontCase { "C059", 16, false, false }));

// Text whose shape hangs on more than its neighbours is left to Qt.
TEST(NameMeasure, LeavesToQtWhatDoesNotShapeByPairs)
{
    NameMeasure measure(QApplication::font());
    for (const QString& text : { QString(), QStringLiteral("a\tb"), QStringLiteral("a\nb"),
             QStringLiteral("a\rb"), QStringLiteral("пере\u00ADнос"), QStringLiteral("e\u0301"),
             QStringLiteral("a\u2028b"), QStringLiteral("\uE00D") })
        EXPECT_FALSE(measure.Width(text).has_value()) << text.toStdString();
    const QFontMetricsF metrics(QApplication::font());
    for (const QString& text : { QStringLiteral(" Раздел"), QStringLiteral("Раздел  "),
             QStringLiteral("a\u00A0"), QStringLiteral("№ 12") })
        EXPECT_EQ(measure.Width(text), metrics.horizontalAdvance(text)) << text.toStdString();
    // More distinct characters than its table keeps.
    QString many;
    for (char16_t c = 0x4E00; c < 0x4E00 + 300; ++c)
        many += QChar(c);
    EXPECT_FALSE(measure.Width(many).has_value());
    EXPECT_TRUE(measure.Width(QStringLiteral("Раздел")).has_value());
}

} // namespace
} // namespace memoral
