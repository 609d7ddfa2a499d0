#include "core/bank/fastreader.h"

#include "core/bank/questionfile_p.h"
#include "core/system/progress.h"

#include <QFile>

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
// with a large catalogue. The program's own files have one fixed shape, so their bytes can
// go straight into the texts. Every byte is checked on the way: a raw byte in a value is one
// the writer leaves as it is (every one of them is a character XML allows, read back as the
// same byte), and whatever the writer would have escaped declines.

constexpr std::string_view Prolog
    = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>";
constexpr std::string_view SectionOpen = "<t Name=\"";
constexpr std::string_view SizeAttribute = "\" Size=\"";
constexpr std::string_view EnabledAttribute = "\" Enabled=\"";
constexpr std::string_view RootAttribute = "\" Root=\"";
constexpr std::string_view SectionEmptyEnd = "\"/>";
constexpr std::string_view SectionStartEnd = "\">";
constexpr std::string_view SectionClose = "</t>";
constexpr std::string_view QuestionOpen = "<q Que=\"";
constexpr std::string_view AnsAttribute = "\" Ans=\"";
constexpr std::string_view ScoAttribute = "\" Sco=\"";
constexpr std::string_view EnaAttribute = "\" Ena=\"";
constexpr std::string_view EnaTrueEnd = "True\"/>";
constexpr std::string_view EnaFalseEnd = "False\"/>";
constexpr std::string_view Epilog = "</Interrogation>\n";

// The shortest question element there is: no section claims more questions than this
// many bytes of the file could hold, so its Size can be reserved without trusting it.
constexpr size_t ShortestQuestion = QuestionOpen.size() + AnsAttribute.size() + ScoAttribute.size()
    + 1 + EnaAttribute.size() + EnaTrueEnd.size();

// The first reads go in blocks of this size; a block grows only for an element larger
// than itself.
constexpr size_t BlockSize = 256 * 1024;

enum class Step
{
    Done,
    Short, // the bytes so far are right, but the element goes on past them
    Bad, // not the writer's shape: decline
};

// A byte that may not stand for itself inside a value of the writer's: the closing quote,
// the start of an escape, or one the writer always escapes (the control bytes, '<', '>',
// 0x98).
inline bool Special(unsigned char b)
{
    return b < 0x20 || b == '"' || b == '&' || b == '<' || b == '>' || b == 0x98;
}

// The first special byte in [p, end), or end.
inline const char* FindSpecial(const char* p, const char* const end)
{
#if defined(__SSE2__)
    const __m128i controls = _mm_set1_epi8(0x1F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i unassigned = _mm_set1_epi8(static_cast<char>(0x98));
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, controls), v); // v <= 0x1F
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, quote));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, amp));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, lt));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, gt));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, unassigned));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#endif
    while (p < end && !Special(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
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
        if (!Run([&](const char*& p) { return Literal(p, Prolog); })) {
            return false;
        }
        for (;;) {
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
            if (empty != (size == 0) || !Reserve(theme, size)) {
                return false;
            }
            for (int32_t k = 0; k < size; ++k) {
                TTest& test = theme.Tests.emplace_back();
                if (!Run([&](const char*& p) { return Question(p, test); })) {
                    return false;
                }
                theme.EnabledCount += test.Ena ? 1 : 0;
            }
            if (!empty && !Run([this](const char*& p) { return Literal(p, SectionClose); })) {
                return false;
            }
        }
        if (built.empty() || !Run([this](const char*& p) { return Literal(p, Epilog); })
            || !AtEnd()) {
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

    Step Literal(const char*& p, std::string_view s) const
    {
        const size_t have = static_cast<size_t>(end_ - p);
        if (have < s.size()) {
            return have == 0 || std::memcmp(p, s.data(), have) == 0 ? Step::Short : Step::Bad;
        }
        if (std::memcmp(p, s.data(), s.size()) != 0) {
            return Step::Bad;
        }
        p += s.size();
        return Step::Done;
    }

    // A decimal integer as the writer writes it: "0", or an optional '-' and digits without
    // a leading zero, within 32 bits; it ends at the quote after it.
    Step Integer(const char*& p, int32_t& value) const
    {
        const char* q = p;
        const bool negative = q < end_ && *q == '-';
        q += negative ? 1 : 0;
        const char* const digits = q;
        int64_t magnitude = 0;
        while (q < end_ && *q >= '0' && *q <= '9') {
            magnitude = magnitude * 10 + (*q - '0');
            if (++q - digits > 10) {
                return Step::Bad;
            }
        }
        if (q == end_) {
            return Step::Short;
        }
        const auto count = q - digits;
        if (*q != '"' || count == 0 || (digits[0] == '0' && (count > 1 || negative))) {
            return Step::Bad;
        }
        const int64_t v = negative ? -magnitude : magnitude;
        if (v < INT32_MIN || v > INT32_MAX) {
            return Step::Bad;
        }
        value = static_cast<int32_t>(v);
        p = q;
        return Step::Done;
    }

    // The byte an escape at p ('&') stands for; p moves past it.
    Step Escape(const char*& p, char& byte) const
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
        // A decimal character reference of those the writer writes: TAB, LF, CR, U+0098, and
        // U+E000 + b for the other control bytes b (the reader maps all 32 back).
        const char* q = p + 2;
        uint32_t code = 0;
        while (q < end_ && *q >= '0' && *q <= '9') {
            code = code * 10 + static_cast<uint32_t>(*q - '0');
            if (++q - p > 2 + 5) {
                return Step::Bad;
            }
        }
        if (q == end_) {
            return Step::Short;
        }
        if (*q != ';' || q == p + 2 || p[2] == '0') {
            return Step::Bad;
        }
        if (code == 0x09 || code == 0x0A || code == 0x0D || code == 0x98) {
            byte = static_cast<char>(code);
        } else if (code >= ControlEscapeBase && code < ControlEscapeBase + 0x20) {
            byte = static_cast<char>(code - ControlEscapeBase);
        } else {
            return Step::Bad;
        }
        p = q + 1;
        return Step::Done;
    }

    // A text up to its closing quote, which is left at p.
    Step Text(const char*& p, std::string& out)
    {
        const char* hit = FindSpecial(p, end_);
        if (hit == end_) {
            return Step::Short;
        }
        if (*hit == '"') {
            // Most texts hold no escape: one allocation of their size.
            out.assign(p, static_cast<size_t>(hit - p));
            p = hit;
            return Step::Done;
        }
        scratch_.assign(p, static_cast<size_t>(hit - p));
        for (;;) {
            if (*hit != '&') {
                return Step::Bad;
            }
            char byte = 0;
            const char* q = hit;
            if (const Step s = Escape(q, byte); s != Step::Done) {
                return s;
            }
            scratch_.push_back(byte);
            hit = FindSpecial(q, end_);
            if (hit == end_) {
                return Step::Short;
            }
            scratch_.append(q, static_cast<size_t>(hit - q));
            if (*hit == '"') {
                out.assign(scratch_);
                p = hit;
                return Step::Done;
            }
        }
    }

    Step SectionStart(const char*& p, TTheme& theme, int32_t& size, bool& empty)
    {
        int32_t unused = 0;
        int32_t root = 0;
        Step s = Step::Done;
        if ((s = Literal(p, SectionOpen)) != Step::Done || (s = Text(p, theme.Name)) != Step::Done
            || (s = Literal(p, SizeAttribute)) != Step::Done || (s = Integer(p, size)) != Step::Done
            || (s = Literal(p, EnabledAttribute)) != Step::Done
            || (s = Integer(p, unused)) != Step::Done // written, never read
            || (s = Literal(p, RootAttribute)) != Step::Done
            || (s = Integer(p, root)) != Step::Done) {
            return s;
        }
        if (size < 0) {
            return Step::Bad;
        }
        theme.Root = root < 0 ? 0 : root;
        if (static_cast<size_t>(end_ - p) < SectionEmptyEnd.size()) {
            return Step::Short;
        }
        empty = p[1] == '/';
        return Literal(p, empty ? SectionEmptyEnd : SectionStartEnd);
    }

    Step Question(const char*& p, TTest& test)
    {
        Step s = Step::Done;
        if ((s = Literal(p, QuestionOpen)) != Step::Done || (s = Text(p, test.Que)) != Step::Done
            || (s = Literal(p, AnsAttribute)) != Step::Done || (s = Text(p, test.Ans)) != Step::Done
            || (s = Literal(p, ScoAttribute)) != Step::Done
            || (s = Integer(p, test.Sco)) != Step::Done
            || (s = Literal(p, EnaAttribute)) != Step::Done) {
            return s;
        }
        if (p == end_) {
            return Step::Short;
        }
        test.Ena = *p == 'T';
        return Literal(p, test.Ena ? EnaTrueEnd : EnaFalseEnd);
    }

    QFile* file_ = nullptr;
    size_t capacity_ = 0;
    std::unique_ptr<char[]> block_;
    const char* block_start_ = nullptr; // where done_ was counted to
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    size_t done_ = 0; // bytes before block_start_
    size_t total_ = 0; // bytes of the input, as far as known at the start
    std::string scratch_; // a text with escapes, decoded
};

} // namespace

bool ReadOwnFile(QFile& file, Sections& loadBuffer)
{
    return Scanner(file).Read(loadBuffer);
}

bool ReadOwnBytes(std::string_view bytes, Sections& loadBuffer)
{
    return Scanner(bytes).Read(loadBuffer);
}

} // namespace memoral::questionfile
