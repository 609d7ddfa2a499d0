#pragma once

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace memoral {

// The width of a line of text as Qt lays it out, from its characters' advances and the
// kerning of each pair of neighbours, both measured once: shaping a short name costs
// microseconds, the sum nanoseconds. Advances come in 1/64 pixel, so the sums are exact
// wherever the font only kerns pairs, as it does for the letters a name holds. Text that
// shapes otherwise (tabs, line breaks, marks, format characters, letters that join into
// one glyph, more distinct characters than the table keeps) is left to Qt.
class NameMeasure
{
public:
    explicit NameMeasure(const QFont& font);

    const QFont& Font() const { return font_; }

    // The width QFontMetricsF::horizontalAdvance gives text, or nothing for text left to
    // Qt.
    std::optional<qreal> Width(const QString& text);

private:
    // The scripts whose runs Qt shapes apart; a name holds no other.
    enum Script : uint8_t
    {
        Common, // blanks, digits, signs: of the run they stand in
        Latin,
        Cyrillic,
        Scripts
    };
    static constexpr int Kept = 254; // slots 1 to 254, beside Unshaped
    static constexpr uint8_t Unshaped = 0xFF;
    static constexpr float Unknown = -1e30f;
    static constexpr float Joined = 1e30f; // the pair shapes as one glyph

    // The table's place for a character, -1 for one left to Qt.
    int Slot(QChar c);
    // The change in width of two neighbours in one run of the script, Joined for a pair
    // that becomes one glyph.
    float Kerning(int first, int second, Script script);

    QFont font_;
    QFontMetricsF metrics_;
    std::vector<uint8_t> slots_; // 0 unseen, Unshaped, or the place in advances_ plus 1
    std::vector<qreal> advances_;
    std::vector<QChar> characters_;
    std::vector<Script> scripts_;
    std::vector<float> kerning_; // (script * Kept + first) * Kept + second
};

} // namespace memoral
