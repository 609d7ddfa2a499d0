#include "gui/widgets/namemeasure.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace memoral {

namespace {

// How many glyphs Qt shapes text into.
qsizetype Glyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes().size();
    return glyphs;
}

} // namespace

NameMeasure::NameMeasure(const QFont& font)
    : font_(font)
    , metrics_(font)
    , slots_(0x10000, 0)
    , kerning_(static_cast<std::size_t>(Scripts) * Kept * Kept, Unknown)
{
}

std::optional<qreal> NameMeasure::Width(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Qt shapes a text in runs of one script, a common character going with the run before
    // it (at the start, with the first run); only neighbours in one run kern.
    Script run = Common;
    for (const QChar c : text) {
        const int slot = Slot(c);
        if (slot < 0)
            return std::nullopt;
        if (scripts_[static_cast<std::size_t>(slot)] != Common) {
            run = scripts_[static_cast<std::size_t>(slot)];
            break;
        }
    }
    qreal width = 0;
    int previous = -1;
    Script previousRun = run;
    for (const QChar c : text) {
        const int slot = Slot(c);
        if (slot < 0)
            return std::nullopt;
        const Script script = scripts_[static_cast<std::size_t>(slot)];
        if (script != Common)
            run = script;
        width += advances_[static_cast<std::size_t>(slot)];
        if (previous >= 0 && run == previousRun) {
            const float kern = Kerning(previous, slot, run);
            if (kern == Joined)
                return std::nullopt;
            width += kern;
        }
        previous = slot;
        previousRun = run;
    }
    return width;
}

int NameMeasure::Slot(QChar c)
{
    uint8_t& slot = slots_[c.unicode()];
    if (slot != 0)
        return slot == Unshaped ? -1 : slot - 1;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        slot = Unshaped;
        return -1;
    default:
        break;
    }
    Script script = Common;
    switch (c.script()) {
    case QChar::Script_Common:
        break;
    case QChar::Script_Latin:
        script = Latin;
        break;
    case QChar::Script_Cyrillic:
        script = Cyrillic;
        break;
    default:
        slot = Unshaped;
        return -1;
    }
    if (advances_.size() >= static_cast<std::size_t>(Kept))
        return -1;
    // A character that is no glyph of its own on its own is left to Qt.
    if (Glyphs(QString(c), font_) != 1) {
        slot = Unshaped;
        return -1;
    }
    advances_.push_back(metrics_.horizontalAdvance(QString(c)));
    characters_.push_back(c);
    scripts_.push_back(script);
    slot = static_cast<uint8_t>(advances_.size());
    return slot - 1;
}

float NameMeasure::Kerning(int first, int second, Script script)
{
    float& kern
        = kerning_[(static_cast<std::size_t>(script) * Kept + static_cast<std::size_t>(first))
                * Kept
            + static_cast<std::size_t>(second)];
    if (kern != Unknown)
        return kern;
    const auto at = [](int slot) { return static_cast<std::size_t>(slot); };
    const QString pair = QString(characters_[at(first)]) + characters_[at(second)];
    if (script == Common || scripts_[at(first)] == script || scripts_[at(second)] == script) {
        // On its own the pair makes a run of the same script.
        kern = Glyphs(pair, font_) != 2 ? Joined
                                        : static_cast<float>(metrics_.horizontalAdvance(pair)
                                            - advances_[at(first)] - advances_[at(second)]);
    } else {
        // Two common characters in a run of another script: after a letter of it.
        const QChar letter = script == Latin ? QChar(u'n') : QChar(u'н');
        const QString lead = QString(letter) + characters_[at(first)];
        kern = Glyphs(letter + pair, font_) != 3
            ? Joined
            : static_cast<float>(metrics_.horizontalAdvance(letter + pair)
                - metrics_.horizontalAdvance(lead) - advances_[at(second)]);
    }
    return kern;
}

} // namespace memoral
