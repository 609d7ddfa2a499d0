#include "core/bank/fastreader.h"

#include "core/bank/questionfile_p.h"
#include "core/system/cp1251.h"
#include "core/system/progress.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace memoral::questionfile {

namespace {

// Why a fast path at all: libxml2 first decodes the whole file to UTF-8 and then takes its
// attribute values character by character, which on Cyrillic text is most of the start-up
// with a large catalogue. A question file has three kinds of elements with fixed attributes,
// so their bytes can go straight into the texts, whoever wrote the file. Every byte is
// checked on the way and taken as libxml2 takes it: a raw byte from 0x20 up stands for
// itself (the program's codec maps each to a character XML allows, 0x98 to U+0098, and the
// reader maps it back), a literal TAB, LF or CR becomes a space (CR LF one space), a
// reference becomes the byte the libxml2 reader makes of its character, and whatever
// libxml2 would refuse declines.

constexpr std::string_view RootName = "Interrogation";

// The attributes of a section and of a question: each exactly once, in any order.
constexpr std::array<std::string_view, 4> SectionAttributes = { "Name", "Size", "Enabled", "Root" };
constexpr std::array<std::string_view, 4> QuestionAttributes = { "Que", "Ans", "Sco", "Ena" };
constexpr unsigned AllFour = 0xF; // a bit for each

// The shortest question element there is: no section claims more questions than this
// many bytes of the file could hold, so its Size can be reserved without trusting it.
constexpr size_t ShortestQuestion = std::string_view("<q Que='' Ans='' Sco='0' Ena='1'/>").size();

// The longest attribute name looked for, and the longest value of the declaration's
// version, encoding and standalone that can match.
constexpr size_t LongestName = 7;
constexpr size_t LongestDeclarationValue = 12;

// The most digits of a hexadecimal reference taken here.
constexpr ptrdiff_t MaxHexDigits = 10;

// The first reads go in blocks of this size; a block grows only for an element larger
// than itself.
constexpr size_t BlockSize = 256 * 1024;

enum class Step
{
    Done,
    Short, // the bytes so far are right, but the construct goes on past them
    Bad, // not a spelling taken here: decline
};

// XML's white space.
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A byte that may not stand for itself inside a value between quote characters: the closing
// quote, the start of a reference, '<', and the control bytes (TAB, LF and CR become a
// space; the others are no characters of XML).
inline bool Special(unsigned char b, char quote)
{
    return b < 0x20 || b == static_cast<unsigned char>(quote) || b == '&' || b == '<';
}

// The first special byte in [p, end), or end.
inline const char* FindSpecial(const char* p, const char* const end, char quote)
{
#if defined(__SSE2__)
    const __m128i controls = _mm_set1_epi8(0x1F);
    const __m128i closing = _mm_set1_epi8(quote);
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, controls), v); // v <= 0x1F
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, closing));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, amp));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, lt));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#endif
    while (p < end && !Special(static_cast<unsigned char>(*p), quote)) {
        ++p;
    }
    return p;
}

// A character XML 1.0 allows; a reference to any other is an error.
inline bool IsXmlCharacter(uint32_t code)
{
    return code == 0x09 || code == 0x0A || code == 0x0D || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The byte the libxml2 reader makes of a character: U+E000 + b is the control byte b, a
// character without a Windows-1251 byte (or outside the Basic Multilingual Plane) is '?'.
inline char ReaderByte(uint32_t code)
{
    if (code < 0x80) {
        return static_cast<char>(code);
    }
    if (code >= ControlEscapeBase && code < ControlEscapeBase + 0x20) {
        return static_cast<char>(code - ControlEscapeBase);
    }
    if (code >= 0x10000) {
        return '?';
    }
    const int b = UnicodeToCp1251(static_cast<char32_t>(code));
    return b < 0 ? '?' : static_cast<char>(b);
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether n bytes at p are those of s: the words compared are a few bytes long, shorter
// than a call of memcmp takes.
inline bool Same(const char* p, std::string_view s, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != s[i]) {
            return false;
        }
    }
    return true;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Scanner
{
public:
    // Bytes in memory, all there is.
    explicit Scanner(std::string_view bytes)
        : block_start_(bytes.data())
        , cur_(bytes.data())
        , end_(bytes.data() + bytes.size())
        , total_(bytes.size())
    {
    }

    // The rest of an open file, read in blocks as the scan goes.
    explicit Scanner(QFile& file)
        : file_(&file)
        , capacity_(BlockSize)
        , block_(new char[BlockSize])
    {
        const qint64 size = file.size() - file.pos();
        total_ = size > 0 ? static_cast<size_t>(size) : 0;
        block_start_ = cur_ = end_ = block_.get();
    }

    bool Read(Sections& out)
    {
        Sections built;
        if (!Run([this](const char*& p) { return Declaration(p); })) {
            return false;
        }
        SkipBlanks();
        if (!Run([this](const char*& p) { return RootStart(p); })) {
            return false;
        }
        for (;;) {
            SkipBlanks();
            if (!Available(2)) {
                return false;
            }
            if (cur_[1] == '/') {
                break; // the end of the root, or declined there
            }
            TTheme& theme = built.emplace_back();
            int32_t size = 0;
            bool empty = false;
            if (!Run([&](const char*& p) { return SectionStart(p, theme, size, empty); })) {
                return false;
            }
            if ((empty && size != 0) || !Reserve(theme, size)) {
                return false;
            }
            for (int32_t k = 0; k < size; ++k) {
                SkipBlanks();
                TTest& test = theme.Tests.emplace_back();
                bool open = false;
                if (!Run([&](const char*& p) { return Question(p, test, open); })) {
                    return false;
                }
                if (open && !EndTag("q")) {
                    return false;
                }
                theme.EnabledCount += test.Ena ? 1 : 0;
            }
            if (!empty && !EndTag("t")) {
                return false;
            }
        }
        if (built.empty() || !EndTag(RootName)) {
            return false;
        }
        SkipBlanks();
        if (!AtEnd()) {
            return false;
        }
        out = std::move(built);
        return true;
    }

private:
    // Runs one step of the scan on the bytes at hand; a step that runs past them runs again
    // from its start once more bytes are there. False: declined.
    template<typename StepFunction> bool Run(StepFunction step)
    {
        for (;;) {
            const char* p = cur_;
            switch (step(p)) {
            case Step::Done:
                cur_ = p;
                return true;
            case Step::Bad:
                return false;
            case Step::Short:
                if (!More()) {
                    return false;
                }
                break;
            }
        }
    }

    // Reads the next block behind the bytes not scanned yet. False at the end of the file
    // and on a read error.
    bool More()
    {
        if (file_ == nullptr) {
            return false;
        }
        done_ += static_cast<size_t>(cur_ - block_start_);
        // A block at a time: a cancel of a large read is heard here.
        ReportReadProgress(static_cast<qint64>(done_), static_cast<qint64>(total_));
        const size_t kept = static_cast<size_t>(end_ - cur_);
        char* block = block_.get();
        if (kept == capacity_) {
            auto larger = std::make_unique<char[]>(capacity_ * 2);
            std::memcpy(larger.get(), cur_, kept);
            block_ = std::move(larger);
            capacity_ *= 2;
            block = block_.get();
        } else if (cur_ != block) {
            std::memmove(block, cur_, kept);
        }
        const qint64 n = file_->read(block + kept, static_cast<qint64>(capacity_ - kept));
        cur_ = block;
        block_start_ = block;
        end_ = block + kept + (n > 0 ? n : 0);
        return n > 0;
    }

    // At least n bytes at the cursor, reading more if need be.
    bool Available(size_t n)
    {
        while (static_cast<size_t>(end_ - cur_) < n) {
            if (!More()) {
                return false;
            }
        }
        return true;
    }

    // Moves the cursor over white space, reading on as far as it goes (a run of any length
    // never makes a block grow).
    void SkipBlanks()
    {
        for (;;) {
            while (cur_ < end_ && IsBlank(*cur_)) {
                ++cur_;
            }
            if (cur_ < end_ || !More()) {
                return;
            }
        }
    }

    // Nothing after the cursor, and the file read to its end without an error.
    bool AtEnd()
    {
        if (cur_ != end_) {
            return false;
        }
        if (file_ == nullptr) {
            return true;
        }
        if (More()) {
            return false;
        }
        return file_->error() == QFileDevice::NoError;
    }

    // Bytes of the file behind p.
    size_t Remaining(const char* p) const
    {
        const size_t consumed = done_ + static_cast<size_t>(p - block_start_);
        return consumed < total_ ? total_ - consumed : 0;
    }

    bool Reserve(TTheme& theme, int32_t size)
    {
        if (static_cast<uint64_t>(size) * ShortestQuestion > Remaining(cur_)) {
            return false;
        }
        theme.Tests.reserve(static_cast<size_t>(size));
        return true;
    }

    // White space, and after it the end tag of name: "</name", white space, ">".
    bool EndTag(std::string_view name)
    {
        SkipBlanks();
        return Run([this, name](const char*& p) {
            Step s = Step::Done;
            size_t blanks = 0;
            if ((s = Literal(p, "</")) != Step::Done || (s = Literal(p, name)) != Step::Done
                || (s = Blanks(p, blanks)) != Step::Done) {
                return s;
            }
            return Literal(p, ">");
        });
    }

    Step Literal(const char*& p, std::string_view s) const
    {
        const size_t have = static_cast<size_t>(end_ - p);
        if (have < s.size()) {
            return Same(p, s, have) ? Step::Short : Step::Bad;
        }
        if (std::memcmp(p, s.data(), s.size()) != 0) {
            return Step::Bad;
        }
        p += s.size();
        return Step::Done;
    }

    // White space at p, count of its bytes in count; Short when it reaches the end of the
    // bytes at hand, since whatever follows it decides.
    Step Blanks(const char*& p, size_t& count) const
    {
        const char* const start = p;
        while (p < end_ && IsBlank(*p)) {
            ++p;
        }
        count = static_cast<size_t>(p - start);
        return p == end_ ? Step::Short : Step::Done;
    }

    // White space, '=', white space and the opening quote character, which goes to quote.
    Step Equals(const char*& p, char& quote) const
    {
        size_t blanks = 0;
        Step s = Step::Done;
        if ((s = Blanks(p, blanks)) != Step::Done || (s = Literal(p, "=")) != Step::Done
            || (s = Blanks(p, blanks)) != Step::Done) {
            return s;
        }
        if (*p != '"' && *p != '\'') {
            return Step::Bad;
        }
        quote = *p++;
        return Step::Done;
    }

    // A pseudo-attribute of the declaration, name, white space, '=' and white space before
    // it, and its quoted value, which may only be one of a few short words.
    Step DeclarationValue(const char*& p, std::string_view name, std::string_view& value) const
    {
        Step s = Step::Done;
        char quote = 0;
        if ((s = Literal(p, name)) != Step::Done || (s = Equals(p, quote)) != Step::Done) {
            return s;
        }
        const char* q = p;
        while (q < end_ && *q != quote) {
            if (static_cast<size_t>(++q - p) > LongestDeclarationValue) {
                return Step::Bad;
            }
        }
        if (q == end_) {
            return Step::Short;
        }
        value = std::string_view(p, static_cast<size_t>(q - p));
        p = q + 1;
        return Step::Done;
    }

    // The XML declaration at the very start: version 1.0, encoding windows-1251 (a name
    // libxml2 takes in any letter case), standalone or not, with any white space XML allows
    // in it.
    Step Declaration(const char*& p) const
    {
        Step s = Step::Done;
        size_t blanks = 0;
        std::string_view value;
        if ((s = Literal(p, "<?xml")) != Step::Done || (s = Blanks(p, blanks)) != Step::Done) {
            return s;
        }
        if (blanks == 0) {
            return Step::Bad;
        }
        if ((s = DeclarationValue(p, "version", value)) != Step::Done) {
            return s;
        }
        if (value != "1.0") {
            return Step::Bad;
        }
        if ((s = Blanks(p, blanks)) != Step::Done) {
            return s;
        }
        if (blanks == 0) {
            return Step::Bad;
        }
        if ((s = DeclarationValue(p, "encoding", value)) != Step::Done) {
            return s;
        }
        if (!EqualsIgnoringCase(value, "windows-1251")) {
            return Step::Bad;
        }
        if ((s = Blanks(p, blanks)) != Step::Done) {
            return s;
        }
        if (blanks > 0 && *p == 's') {
            if ((s = DeclarationValue(p, "standalone", value)) != Step::Done) {
                return s;
            }
            if (value != "yes" && value != "no") {
                return Step::Bad;
            }
            if ((s = Blanks(p, blanks)) != Step::Done) {
                return s;
            }
        }
        return Literal(p, "?>");
    }

    // The root's start tag, without attributes.
    Step RootStart(const char*& p) const
    {
        Step s = Step::Done;
        size_t blanks = 0;
        if ((s = Literal(p, "<")) != Step::Done || (s = Literal(p, RootName)) != Step::Done
            || (s = Blanks(p, blanks)) != Step::Done) {
            return s;
        }
        return Literal(p, ">");
    }

    // A decimal integer as the libxml2 reader takes it: an optional sign and digits, within
    // 32 bits; it ends at the closing quote, which is left at p. Anything else (a reference
    // or white space among them) declines.
    Step Integer(const char*& p, int32_t& value, char quote) const
    {
        const char* q = p;
        if (q == end_) {
            return Step::Short;
        }
        const bool negative = *q == '-';
        q += *q == '-' || *q == '+' ? 1 : 0;
        const char* const digits = q;
        int64_t magnitude = 0;
        while (q < end_ && IsDigit(*q)) {
            magnitude = magnitude * 10 + (*q - '0');
            if (magnitude > int64_t(INT32_MAX) + 1) {
                return Step::Bad;
            }
            ++q;
        }
        if (q == end_) {
            return Step::Short;
        }
        if (*q != quote || q == digits) {
            return Step::Bad;
        }
        const int64_t v = negative ? -magnitude : magnitude;
        if (v > INT32_MAX) {
            return Step::Bad;
        }
        value = static_cast<int32_t>(v);
        p = q;
        return Step::Done;
    }

    // "True" or "False" in any letter case, or an integer of any length (0 is false); the
    // closing quote is left at p.
    Step Boolean(const char*& p, bool& value, char quote) const
    {
        // The writer's words first.
        const size_t have = static_cast<size_t>(end_ - p);
        if (have > 5 && Same(p, "True", 4) && p[4] == quote) {
            value = true;
            p += 4;
            return Step::Done;
        }
        if (have > 5 && Same(p, "False", 5) && p[5] == quote) {
            value = false;
            p += 5;
            return Step::Done;
        }
        const char* q = p;
        while (q < end_ && *q != quote
            && ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || IsDigit(*q) || *q == '+'
                || *q == '-')) {
            ++q;
        }
        if (q == end_) {
            return Step::Short;
        }
        if (*q != quote) {
            return Step::Bad;
        }
        std::string_view v(p, static_cast<size_t>(q - p));
        if (EqualsIgnoringCase(v, "true") || EqualsIgnoringCase(v, "false")) {
            value = v.size() == 4;
            p = q;
            return Step::Done;
        }
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            v.remove_prefix(1);
        }
        if (v.empty()) {
            return Step::Bad;
        }
        bool zero = true;
        for (const char c : v) {
            if (!IsDigit(c)) {
                return Step::Bad;
            }
            zero = zero && c == '0';
        }
        value = !zero;
        p = q;
        return Step::Done;
    }

    // The byte a reference at p ('&') stands for; p moves past it.
    Step Reference(const char*& p, char& byte) const
    {
        struct Entity
        {
            std::string_view text;
            char byte;
        };
        static constexpr Entity Entities[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' },
            { "&quot;", '"' }, { "&apos;", '\'' } };
        const size_t have = static_cast<size_t>(end_ - p);
        if (have < 2) {
            return Step::Short;
        }
        if (p[1] != '#') {
            for (const Entity& e : Entities) {
                if (have >= e.text.size() && std::memcmp(p, e.text.data(), e.text.size()) == 0) {
                    byte = e.byte;
                    p += e.text.size();
                    return Step::Done;
                }
            }
            // Only a prefix of one of them may still grow into it.
            for (const Entity& e : Entities) {
                if (have < e.text.size() && std::memcmp(p, e.text.data(), have) == 0) {
                    return Step::Short;
                }
            }
            return Step::Bad;
        }
        // A character reference: "&#" and decimal digits, or "&#x" and hexadecimal digits
        // (a capital X is no reference), leading zeros allowed, then ';'.
        const char* q = p + 2;
        if (q == end_) {
            return Step::Short;
        }
        const bool hex = *q == 'x';
        q += hex ? 1 : 0;
        const char* const digits = q;
        uint32_t code = 0;
        for (; q < end_; ++q) {
            uint32_t digit = 0;
            if (IsDigit(*q)) {
                digit = static_cast<uint32_t>(*q - '0');
            } else if (hex && *q >= 'a' && *q <= 'f') {
                digit = static_cast<uint32_t>(*q - 'a' + 10);
            } else if (hex && *q >= 'A' && *q <= 'F') {
                digit = static_cast<uint32_t>(*q - 'A' + 10);
            } else {
                break;
            }
            // Past the last character: the value no longer matters.
            code = std::min<uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (q == end_) {
            return Step::Short;
        }
        // libxml2 refuses a hexadecimal letter at the 11th digit of a reference (and at
        // every 11th after it), whatever its value: longer ones are left to it.
        if (*q != ';' || q == digits || (hex && q - digits > MaxHexDigits)
            || !IsXmlCharacter(code)) {
            return Step::Bad;
        }
        byte = ReaderByte(code);
        p = q + 1;
        return Step::Done;
    }

    // A text up to its closing quote, which is left at p.
    Step Text(const char*& p, std::string& out, char quote)
    {
        const char* hit = FindSpecial(p, end_, quote);
        if (hit == end_) {
            return Step::Short;
        }
        if (*hit == quote) {
            // Most texts hold no reference: one allocation of their size.
            out.assign(p, static_cast<size_t>(hit - p));
            p = hit;
            return Step::Done;
        }
        scratch_.assign(p, static_cast<size_t>(hit - p));
        for (;;) {
            const char* q = hit;
            if (*q == '&') {
                char byte = 0;
                if (const Step s = Reference(q, byte); s != Step::Done) {
                    return s;
                }
                scratch_.push_back(byte);
            } else if (*q == '\t' || *q == '\n') {
                scratch_.push_back(' ');
                ++q;
            } else if (*q == '\r') {
                // A line end, CR LF or CR alone, is one LF before it becomes a space.
                if (q + 1 == end_) {
                    return Step::Short;
                }
                q += q[1] == '\n' ? 2 : 1;
                scratch_.push_back(' ');
            } else {
                return Step::Bad; // '<' or a control byte
            }
            hit = FindSpecial(q, end_, quote);
            if (hit == end_) {
                return Step::Short;
            }
            scratch_.append(q, static_cast<size_t>(hit - q));
            if (*hit == quote) {
                out.assign(scratch_);
                p = hit;
                return Step::Done;
            }
        }
    }

    // A start tag: open ("<" and the element's name), its attributes, and its end ("/>" or
    // ">"; empty tells which). Each of names is there once, in any order, and no other;
    // each value goes to value(index, p, quote), which leaves p at the closing quote.
    template<typename Value>
    Step StartTag(const char*& p, std::string_view open,
        const std::array<std::string_view, 4>& names, bool& empty, Value value)
    {
        Step s = Literal(p, open);
        if (s != Step::Done) {
            return s;
        }
        unsigned seen = 0;
        for (size_t read = 0;; ++read) {
            size_t index = names.size();
            char quote = 0;
            // The writer's own spelling first: one space, the next name in its order, '='
            // and a double quote.
            if (read < names.size()) {
                const std::string_view next = names[read];
                if (static_cast<size_t>(end_ - p) > next.size() + 3 && p[0] == ' '
                    && Same(p + 1, next, next.size()) && p[next.size() + 1] == '='
                    && p[next.size() + 2] == '"') {
                    index = read;
                    quote = '"';
                    p += next.size() + 3;
                }
            }
            if (index == names.size()) {
                size_t blanks = 0;
                if ((s = Blanks(p, blanks)) != Step::Done) {
                    return s;
                }
                if (*p == '/' || *p == '>') {
                    empty = *p == '/';
                    if (seen != AllFour) {
                        return Step::Bad;
                    }
                    return Literal(p, empty ? "/>" : ">");
                }
                if (blanks == 0) {
                    return Step::Bad; // attributes are apart
                }
                const char* const name = p;
                while (p < end_ && *p != '=' && !IsBlank(*p)) {
                    if (static_cast<size_t>(++p - name) > LongestName) {
                        return Step::Bad;
                    }
                }
                if (p == end_) {
                    return Step::Short;
                }
                const std::string_view found(name, static_cast<size_t>(p - name));
                index = 0;
                while (index < names.size() && names[index] != found) {
                    ++index;
                }
                if (index == names.size()) {
                    return Step::Bad; // not the format's
                }
                if ((s = Equals(p, quote)) != Step::Done) {
                    return s;
                }
            }
            if ((seen & (1u << index)) != 0) {
                return Step::Bad; // twice
            }
            seen |= 1u << index;
            if ((s = value(index, p, quote)) != Step::Done) {
                return s;
            }
            ++p; // the closing quote
        }
    }

    Step SectionStart(const char*& p, TTheme& theme, int32_t& size, bool& empty)
    {
        int32_t unused = 0;
        int32_t root = 0;
        const Step s = StartTag(
            p, "<t", SectionAttributes, empty, [&](size_t index, const char*& v, char q) {
                switch (index) {
                case 0:
                    return Text(v, theme.Name, q);
                case 1:
                    return Integer(v, size, q);
                case 2:
                    return Integer(v, unused, q); // written, never read
                default:
                    return Integer(v, root, q);
                }
            });
        if (s != Step::Done) {
            return s;
        }
        if (size < 0) {
            return Step::Bad;
        }
        theme.Root = root < 0 ? 0 : root;
        return Step::Done;
    }

    // A question as the writer spells it, straight through: the tag of the most of the
    // elements of a large file. Bad as soon as the spelling differs.
    Step WrittenQuestion(const char*& p, TTest& test)
    {
        Step s = Step::Done;
        if ((s = Literal(p, "<q Que=\"")) != Step::Done
            || (s = Text(p, test.Que, '"')) != Step::Done
            || (s = Literal(p, "\" Ans=\"")) != Step::Done
            || (s = Text(p, test.Ans, '"')) != Step::Done
            || (s = Literal(p, "\" Sco=\"")) != Step::Done
            || (s = Integer(p, test.Sco, '"')) != Step::Done
            || (s = Literal(p, "\" Ena=\"")) != Step::Done
            || (s = Boolean(p, test.Ena, '"')) != Step::Done) {
            return s;
        }
        return Literal(p, "\"/>");
    }

    // A question's tag; open: it is a start tag, and its end tag follows.
    Step Question(const char*& p, TTest& test, bool& open)
    {
        const char* const start = p;
        if (const Step s = WrittenQuestion(p, test); s != Step::Bad) {
            open = false;
            return s;
        }
        p = start;
        bool empty = false;
        const Step s = StartTag(
            p, "<q", QuestionAttributes, empty, [&](size_t index, const char*& v, char q) {
                switch (index) {
                case 0:
                    return Text(v, test.Que, q);
                case 1:
                    return Text(v, test.Ans, q);
                case 2:
                    return Integer(v, test.Sco, q);
                default:
                    return Boolean(v, test.Ena, q);
                }
            });
        open = !empty;
        return s;
    }

    QFile* file_ = nullptr;
    size_t capacity_ = 0;
    std::unique_ptr<char[]> block_;
    const char* block_start_ = nullptr; // where done_ was counted to
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    size_t done_ = 0; // bytes before block_start_
    size_t total_ = 0; // bytes of the input, as far as known at the start
    std::string scratch_; // a text with references, decoded
};

} // namespace

bool FastRead(QFile& file, Sections& loadBuffer)
{
    return Scanner(file).Read(loadBuffer);
}

bool FastRead(std::string_view bytes, Sections& loadBuffer)
{
    return Scanner(bytes).Read(loadBuffer);
}

} // namespace memoral::questionfile
