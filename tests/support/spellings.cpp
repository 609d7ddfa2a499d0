/*
 * Writes a question catalogue as XML in forms that differ from the program's own but mean the
 * same. Relined takes finished bytes and puts each tag on a line of its own, while SpelledAtRandom
 * builds a new document from the sections. The random speller appends to one buffer and draws from
 * one seeded generator, so a draw added, removed or moved changes what later draws give for the
 * same seed.
 */
#include "tests/support/spellings.h"

#include "core/system/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace memoral::test {

// Copies the tags and drops whatever stands between them, so the input must keep its data in
// attributes. With an indent of two spaces, a section inside the root gets two, a question in it
// four, and the section's end tag two again.
std::string Relined(std::string_view ownBytes, std::string_view lineEnd, std::string_view indent)
{
    // The writer escapes '<' and '>' in every value, so each raw one starts or ends a tag.
    std::string out;
    out.reserve(ownBytes.size() + ownBytes.size() / 8);
    int depth = 0;
    size_t at = 0;
    // The first tag is taken for the XML declaration. It ends in "?>", not "/>", so without this
    // flag it would count as an open element and push everything after it one level in.
    bool declaration = true;
    while ((at = ownBytes.find('<', at)) != std::string_view::npos) {
        const size_t end = ownBytes.find('>', at);
        // A '<' without a '>' ends the walk, and the rest of the input is left out.
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view tag = ownBytes.substr(at, end + 1 - at);
        const bool closing = tag.starts_with("</");
        // An end tag lowers the depth before its indent is written, so it lines up with its start
        // tag; a start tag raises the depth only after its own line.
        depth -= closing ? 1 : 0;
        for (int level = 0; level < depth && !declaration; ++level) {
            out += indent;
        }
        out += tag;
        out += lineEnd;
        depth += !closing && !declaration && !tag.ends_with("/>") ? 1 : 0;
        declaration = false;
        at = end + 1;
    }
    return out;
}

namespace {

// Good for a single Spell, which moves the finished buffer out.
class RandomSpeller
{
public:
    explicit RandomSpeller(uint32_t seed)
        : rng_(seed)
    {
    }

    std::string Spell(const Sections& sections)
    {
        // XML allows nothing before the declaration, so the first optional blanks come after it.
        Declaration();
        Blanks(0);
        out_ += "<Interrogation";
        Blanks(0);
        out_ += ">";
        for (const TTheme& theme : sections) {
            Blanks(0);
            Section(theme);
        }
        Blanks(0);
        out_ += "</Interrogation";
        Blanks(0);
        out_ += ">";
        Blanks(0);
        return std::move(out_);
    }

private:
    // True for about one draw in outOf, which must not be 0.
    bool Chance(unsigned outOf) { return rng_() % outOf == 0; }

    // At least min bytes of white space, and now and then a few more.
    void Blanks(int min)
    {
        // The space is listed twice and so is drawn twice as often as each other run. "\r\n" is
        // one run of two bytes.
        static constexpr std::array<std::string_view, 6> Runs
            = { " ", " ", "\t", "\n", "\r\n", "\r" };
        // Half the time exactly min runs, otherwise min plus 0 to 2.
        const int count = min + (Chance(2) ? 0 : static_cast<int>(rng_() % 3));
        for (int i = 0; i < count; ++i) {
            out_ += Runs[rng_() % Runs.size()];
        }
    }

    char Quote() { return Chance(2) ? '"' : '\''; }

    // name, '=' with white space around it, and value between quotes; the value is written
    // by write(quote).
    template<typename Write> void Attribute(std::string_view name, Write write)
    {
        // XML requires white space before an attribute's name but not around its '='.
        Blanks(1);
        out_ += name;
        Blanks(0);
        out_ += '=';
        Blanks(0);
        // The value's writer is told the quote, because that character must not stand raw inside
        // the value.
        const char quote = Quote();
        out_ += quote;
        write(quote);
        out_ += quote;
    }

    void Declaration()
    {
        out_ += "<?xml";
        Attribute("version", [this](char) { out_ += "1.0"; });
        static constexpr std::array<std::string_view, 3> Encodings
            = { "windows-1251", "WINDOWS-1251", "Windows-1251" };
        Attribute("encoding", [this](char) { out_ += Encodings[rng_() % Encodings.size()]; });
        if (Chance(3)) {
            Attribute("standalone", [this](char) { out_ += Chance(2) ? "yes" : "no"; });
        }
        Blanks(0);
        out_ += "?>";
    }

    // Adds 0 to 2 leading zeros. Code 0xE001, for example, can come out as "&#57345;", "&#xE001;"
    // or "&#x0e001;"; the x itself has to be lower case.
    void Reference(uint32_t code)
    {
        char digits[16];
        const bool hex = Chance(2);
        std::snprintf(digits, sizeof digits, hex ? (Chance(2) ? "%X" : "%x") : "%u", code);
        out_ += hex ? "&#x" : "&#";
        out_.append(rng_() % 3, '0');
        out_ += digits;
        out_ += ';';
    }

    void Text(const std::string& text, char quote)
    {
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            // Literal TAB, LF and CR would become spaces, the other control bytes are no
            // XML: a reference, to U+E000 + b for the others.
            if (b < 0x20) {
                Reference(b == '\t' || b == '\n' || b == '\r' ? b : 0xE000 + b);
                continue;
            }
            // One draw settles the form: 0 gives a numeric reference, 1 to 3 the predefined entity
            // if there is one, and 4 to 7 the raw byte unless it has to be escaped.
            const unsigned pick = rng_() % 8;
            if (pick == 0) {
                // A reference names a Unicode code point, not a byte of the file's encoding, so
                // bytes from 0x80 up are converted first.
                Reference(b < 0x80 ? b : static_cast<uint32_t>(Cp1251ToUnicode(b)));
                continue;
            }
            const char* entity = c == '&' ? "&amp;"
                : c == '<'                ? "&lt;"
                : c == '>'                ? "&gt;"
                : c == '"'                ? "&quot;"
                : c == '\''               ? "&apos;"
                                          : nullptr;
            // In an attribute value '&', '<' and the surrounding quote must be escaped; '>' and
            // the other quote may stand raw.
            if (entity != nullptr && (pick < 4 || c == quote || c == '&' || c == '<')) {
                out_ += entity;
                continue;
            }
            out_ += c;
        }
    }

    void Integer(int32_t value)
    {
        // The sign is taken off and written again last, so that zeros land between it and the
        // digits: -5 may become "-005". Working on the text avoids negating the value, which would
        // overflow for the smallest int32_t.
        std::string digits = std::to_string(value);
        const bool negative = value < 0;
        if (negative) {
            digits.erase(0, 1);
        }
        if (Chance(6)) {
            digits.insert(0, rng_() % 3 + 1, '0');
        }
        if (negative) {
            out_ += '-';
        } else if (Chance(8)) {
            out_ += '+';
        }
        out_ += digits;
    }

    void Boolean(bool value)
    {
        // Three of the six draws fall to the default. The numeric form writes 1 to 1000 for true
        // and 0 for false, and through Integer it may also get zeros or a plus sign.
        switch (rng_() % 6) {
        case 0:
            Integer(value ? static_cast<int32_t>(rng_() % 1000) + 1 : 0);
            return;
        case 1:
            out_ += value ? "true" : "FALSE";
            return;
        case 2:
            out_ += value ? "TRUE" : "false";
            return;
        default:
            out_ += value ? "True" : "False";
        }
    }

    // An element with attributes in an order drawn anew; with empty, also its end, as an
    // empty-element tag or as an end tag right after it.
    template<size_t N, typename Write>
    void Tag(std::string_view name, const std::array<std::string_view, N>& attributes, bool empty,
        Write write)
    {
        // Only the order of writing is shuffled. The writer receives the attribute's place in the
        // given array, so the callers' switches match their Names whatever the order.
        std::array<size_t, N> order {};
        for (size_t i = 0; i < N; ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), rng_);
        out_ += '<';
        out_ += name;
        for (const size_t index : order) {
            Attribute(attributes[index], [&](char quote) { write(index, quote); });
        }
        Blanks(0);
        if (empty && Chance(2)) {
            out_ += "/>";
            return;
        }
        out_ += '>';
        if (empty) {
            End(name);
        }
    }

    void End(std::string_view name)
    {
        Blanks(0);
        out_ += "</";
        out_ += name;
        Blanks(0);
        out_ += '>';
    }

    void Section(const TTheme& theme)
    {
        static constexpr std::array<std::string_view, 4> Names
            = { "Name", "Size", "Enabled", "Root" };
        // Tag ends an element without questions by itself, so End below is called only for a
        // section that has some.
        const bool empty = theme.Tests.empty();
        Tag("t", Names, empty, [&](size_t index, char quote) {
            switch (index) {
            case 0:
                Text(theme.Name, quote);
                break;
            case 1:
                Integer(static_cast<int32_t>(theme.Tests.size()));
                break;
            case 2:
                // Half the time this is any number from 0 to 99, so a reader that took its count
                // from here would disagree with the catalogue.
                Integer(Chance(2) ? theme.EnabledCount : static_cast<int32_t>(rng_() % 100));
                break;
            default:
                Integer(theme.Root);
            }
        });
        for (const TTest& test : theme.Tests) {
            Blanks(0);
            Question(test);
        }
        if (!empty) {
            End("t");
        }
    }

    void Question(const TTest& test)
    {
        static constexpr std::array<std::string_view, 4> Names = { "Que", "Ans", "Sco", "Ena" };
        Tag("q", Names, true, [&](size_t index, char quote) {
            switch (index) {
            case 0:
                Text(test.Que, quote);
                break;
            case 1:
                Text(test.Ans, quote);
                break;
            case 2:
                Integer(test.Sco);
                break;
            default:
                Boolean(test.Ena);
            }
        });
    }

    std::mt19937 rng_;
    std::string out_;
};

} // namespace

// Each call has a speller of its own, so no generator state carries over from an earlier call.
std::string SpelledAtRandom(const Sections& sections, uint32_t seed)
{
    return RandomSpeller(seed).Spell(sections);
}

} // namespace memoral::test
