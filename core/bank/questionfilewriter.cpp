#include "core/bank/questionfile_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace memoral::questionfile {

namespace {

// The document is serialised here rather than by libxml2's writer: the texts are already
// Windows-1251 bytes, so escaping a few bytes is all there is to do. libxml2's writer would
// take every text through UTF-8 and an output encoder, more than ten times slower, and the
// working file is rewritten after most changes. What this writes is plain XML that libxml2
// (and any other parser) reads back; see the scheme above.
struct EscapeTable
{
    std::array<std::array<char, 8>, 256> text {};
    std::array<unsigned char, 256> length {}; // 0: the byte stands for itself
};

constexpr EscapeTable MakeEscapes()
{
    EscapeTable t {};
    auto set = [&t](unsigned byte, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) {
            t.text[byte][i] = s[i];
        }
        t.length[byte] = static_cast<unsigned char>(s.size());
    };
    auto reference = [&t](unsigned byte, unsigned code) {
        char digits[8] = {};
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + code % 10);
            code /= 10;
        } while (code != 0);
        auto& out = t.text[byte];
        int k = 0;
        out[k++] = '&';
        out[k++] = '#';
        while (n > 0) {
            out[k++] = digits[--n];
        }
        out[k++] = ';';
        t.length[byte] = static_cast<unsigned char>(k);
    };
    for (unsigned b = 0; b < 0x20; ++b) {
        const bool lineOrTab = b == 0x09 || b == 0x0A || b == 0x0D;
        reference(b, lineOrTab ? b : ControlEscapeBase + b);
    }
    reference(0x98, 0x98);
    set('&', "&amp;");
    set('<', "&lt;");
    set('>', "&gt;");
    set('"', "&quot;");
    return t;
}

constexpr EscapeTable Escapes = MakeEscapes();

inline bool NeedsEscape(char c)
{
    return Escapes.length[static_cast<unsigned char>(c)] != 0;
}

#if defined(__SSE2__)
// One bit per byte of the 16 at p that needs an escape.
inline unsigned EscapeMask(const char* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v); // v <= 0x1F
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0x98))));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// The first byte in [p, end) that needs an escape, or end; begin..end is the whole text.
// Most texts need none, so the scan looks at 16 bytes at a time where SSE2 is there.
const char* FindEscape(const char* const begin, const char* p, const char* const end)
{
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = EscapeMask(p); mask != 0) {
            return p + __builtin_ctz(mask);
        }
    }
    if (p < end && end - begin >= 16) {
        // The last 16 bytes of the text, without those before p that were looked at.
        const char* const last = end - 16;
        const unsigned mask = EscapeMask(last) & (0xFFFFu << (p - last));
        return mask != 0 ? last + __builtin_ctz(mask) : end;
    }
#else
    (void)begin;
#endif
    while (p < end && !NeedsEscape(*p)) {
        ++p;
    }
    return p;
}

// Hands blocks to the sink on a thread of its own, so that each block is written while the
// next one is made: a large file then costs about the longer of the two, not their sum.
class WritingThread
{
public:
    explicit WritingThread(const BlockSink& sink)
        : sink_(sink)
        , thread_([this] { Run(); })
    {
    }
    ~WritingThread()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;

    // Waits until the block handed over last is written; false once the sink refused one.
    bool Wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return block_.empty(); });
        return ok_;
    }
    // The block must stay as it is until the next Wait returns.
    void Hand(std::string_view block)
    {
        {
            const std::lock_guard lock(mutex_);
            block_ = block;
        }
        changed_.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !block_.empty(); });
            if (block_.empty()) {
                return;
            }
            const std::string_view block = block_;
            bool ok = ok_;
            lock.unlock();
            ok = ok && sink_(block);
            lock.lock();
            ok_ = ok;
            block_ = {};
            changed_.notify_all();
        }
    }

    const BlockSink& sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view block_; // handed over and not written yet
    bool ok_ = true;
    bool stop_ = false;
    std::thread thread_;
};

// Bytes written through a cursor into a block that goes to the sink whenever it is full:
// each piece costs a bounds check and a copy, not a call into std::string, and the file is
// never whole in memory. The block stays in the cache while it is filled and written. In
// the background mode two blocks take turns: one is filled while a thread writes the other.
class Output
{
public:
    static constexpr size_t BlockSize = 256 * 1024;

    Output(const BlockSink& sink, bool background)
        : sink_(sink)
        , background_(background)
    {
        blocks_[0] = std::make_unique_for_overwrite<char[]>(BlockSize);
        bytes_ = blocks_[0].get();
    }

    // Room for at least n more bytes at the cursor (n at most BlockSize).
    char* Room(size_t n)
    {
        if (BlockSize - used_ < n) {
            Flush();
        }
        return bytes_ + used_;
    }
    void Advance(char* cursor) { used_ = static_cast<size_t>(cursor - bytes_); }

    void Append(std::string_view s)
    {
        char* dst = Room(s.size());
        std::memcpy(dst, s.data(), s.size());
        Advance(dst + s.size());
    }

    void Escaped(std::string_view text)
    {
        // Worst case every byte becomes an 8-byte reference; long texts go in slices so that
        // the room asked for stays small.
        constexpr size_t Slice = 4096;
        for (size_t at = 0; at < text.size(); at += Slice) {
            EscapedSlice(text.substr(at, Slice));
        }
    }

    void Number(int32_t value)
    {
        char* dst = Room(12);
        Advance(std::to_chars(dst, dst + 12, value).ptr);
    }

    // Hands what the block holds to the sink. Once the sink has refused a block, the later
    // ones are dropped.
    void Flush()
    {
        if (used_ > 0 && ok_) {
            const std::string_view block(bytes_, used_);
            if (!background_) {
                ok_ = sink_(block);
            } else {
                if (!thread_) {
                    blocks_[1] = std::make_unique_for_overwrite<char[]>(BlockSize);
                    thread_.emplace(sink_);
                }
                // The other block was written by the time its write is waited for.
                ok_ = thread_->Wait();
                if (ok_) {
                    thread_->Hand(block);
                    current_ ^= 1;
                    bytes_ = blocks_[current_].get();
                }
            }
        }
        used_ = 0;
    }
    // The last block handed over, and written.
    bool Finish()
    {
        if (background_ && !thread_) {
            // All of it in one block: no thread to start.
            background_ = false;
        }
        Flush();
        if (thread_) {
            ok_ = thread_->Wait() && ok_;
        }
        return ok_;
    }
    bool Ok() const { return ok_; }

private:
    void EscapedSlice(std::string_view text)
    {
        char* dst = Room(text.size() * 8);
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        const char* p = begin;
        for (;;) {
            const char* const hit = FindEscape(begin, p, end);
            std::memcpy(dst, p, static_cast<size_t>(hit - p));
            dst += hit - p;
            if (hit == end) {
                break;
            }
            const auto byte = static_cast<unsigned char>(*hit);
            std::memcpy(dst, Escapes.text[byte].data(), 8); // all 8, then keep what counts
            dst += Escapes.length[byte];
            p = hit + 1;
        }
        Advance(dst);
    }

    const BlockSink& sink_;
    bool background_;
    std::array<std::unique_ptr<char[]>, 2> blocks_;
    int current_ = 0;
    char* bytes_ = nullptr; // the block being filled
    size_t used_ = 0;
    bool ok_ = true;
    // Declared last, so that it ends before the blocks it may be writing go.
    std::optional<WritingThread> thread_;
};

} // namespace

bool Serialise(const Sections& sections, const BlockSink& sink, bool background)
{
    Output out(sink, background);
    out.Append("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>");
    for (const TTheme& theme : sections) {
        if (!out.Ok()) {
            return false;
        }
        out.Append("<t Name=\"");
        out.Escaped(theme.Name);
        out.Append("\" Size=\"");
        out.Number(theme.Size());
        out.Append("\" Enabled=\"");
        out.Number(theme.EnabledCount);
        out.Append("\" Root=\"");
        out.Number(theme.Root);
        if (theme.Tests.empty()) {
            out.Append("\"/>");
            continue;
        }
        out.Append("\">");
        for (const TTest& test : theme.Tests) {
            if (!out.Ok()) {
                return false;
            }
            out.Append("<q Que=\"");
            out.Escaped(test.Que);
            out.Append("\" Ans=\"");
            out.Escaped(test.Ans);
            out.Append("\" Sco=\"");
            out.Number(test.Sco);
            out.Append(test.Ena ? "\" Ena=\"True\"/>" : "\" Ena=\"False\"/>");
        }
        out.Append("</t>");
    }
    out.Append("</Interrogation>\n");
    return out.Finish();
}

std::string Serialise(const Sections& sections)
{
    std::string bytes;
    Serialise(
        sections,
        [&bytes](std::string_view block) {
            bytes += block;
            return true;
        },
        false);
    return bytes;
}

} // namespace memoral::questionfile
