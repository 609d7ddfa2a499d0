#include "bank/questionfile.h"

#include "platform/cp1251.h"
#include "platform/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How texts travel through the file
// ---------------------------------
// Texts are Windows-1251 bytes and the file is windows-1251, so most bytes are written as
// they are. XML 1.0 cannot carry most control characters at all (not even as character
// references), and attribute-value normalisation turns literal TAB, LF and CR into spaces.
// So, per byte of a text:
//   - TAB, LF, CR: the references &#9; &#10; &#13;, so every line break style comes back
//     intact;
//   - the other control bytes 0x00..0x1F: a reference to the private-use character
//     U+E000 + byte (&#57345; for 0x01); the reader maps U+E000..U+E01F back to 0x00..0x1F;
//   - 0x98, unassigned in Windows-1251: &#152; (U+0098), which the reader maps back; a raw
//     0x98 byte would be refused by most windows-1251 decoders;
//   - "&", "<", ">", '"': &amp; &lt; &gt; &quot;; every other byte as it is.
// On reading, the declared encoding is honoured (libxml2 converts to UTF-8) and characters
// without a Windows-1251 byte become '?'.
//
// The reader refuses any entity or attribute-list declaration: the program never writes a
// document type declaration, and refusing them rules out entity expansion bombs, external
// entities and attribute defaults multiplied over thousands of elements in one stroke.

namespace memoral {

namespace {

constexpr char32_t ControlEscapeBase = 0xE000;

// ---- Windows-1251 <-> UTF-8 for libxml2 ---------------------------------------------------

// Lookup tables for the two hot conversions of reading, built once from the codec.
struct ReaderTables
{
    // Byte -> its UTF-8 form (1 to 3 bytes), for libxml2's input decoder.
    std::array<std::array<unsigned char, 4>, 256> utf8 {}; // [3] holds the length
    // Character below U+0800 -> byte, or -1; the rest goes through the codec.
    std::array<int16_t, 0x800> belowU800 {};
};

const ReaderTables& Tables()
{
    static const ReaderTables tables = [] {
        ReaderTables t;
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(b));
            auto& f = t.utf8[static_cast<size_t>(b)];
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
        for (char32_t ch = 0; ch < 0x800; ++ch) {
            t.belowU800[ch] = static_cast<int16_t>(UnicodeToCp1251(ch));
        }
        return t;
    }();
    return tables;
}

// Byte for a character of U+0800 or above read from a file, or -1 when it has none.
inline int ReaderByteAbove800(char32_t ch)
{
    if (ch >= ControlEscapeBase && ch < ControlEscapeBase + 0x20) {
        return static_cast<int>(ch - ControlEscapeBase);
    }
    return UnicodeToCp1251(ch);
}

// Appends the Windows-1251 form of UTF-8 text from libxml2 (always valid UTF-8).
void AppendReaderText(const unsigned char* p, size_t n, std::string& out)
{
    const auto& belowU800 = Tables().belowU800;
    const size_t start = out.size();
    out.resize(start + n); // never longer than its UTF-8 form
    char* dst = out.data() + start;
    const unsigned char* const end = p + n;
    while (p < end) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            *dst++ = static_cast<char>(b0);
            ++p;
            continue;
        }
        int b;
        if (b0 < 0xE0 && p + 1 < end) {
            b = belowU800[(static_cast<unsigned>(b0 & 0x1F) << 6) | (p[1] & 0x3F)];
            p += 2;
        } else if (b0 < 0xF0 && p + 2 < end) {
            b = ReaderByteAbove800(
                (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            // Outside the Basic Multilingual Plane (or cut short): no byte for it.
            ++p;
            while (p < end && (*p & 0xC0) == 0x80) {
                ++p;
            }
            b = -1;
        }
        *dst++ = b < 0 ? '?' : static_cast<char>(b);
    }
    out.resize(static_cast<size_t>(dst - out.data()));
}

// libxml2 encoding handler, input side: windows-1251 bytes -> UTF-8. Unlike the system's
// converter it accepts 0x98 (as U+0098), which files written elsewhere may hold raw.
int DecodeCp1251(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    const auto& utf8 = Tables().utf8;
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + *outlen;
    const unsigned char* const inStart = in;
    const unsigned char* const inEnd = in + *inlen;
    while (in < inEnd) {
        const auto& f = utf8[*in];
        if (outEnd - out < 3) {
            // Near the end of the room: write only what fits whole.
            if (outEnd - out < f[3]) {
                break;
            }
        }
        out[0] = f[0];
        if (f[3] > 1) {
            out[1] = f[1];
            if (f[3] > 2) {
                out[2] = f[2];
            }
        }
        out += f[3];
        ++in;
    }
    *outlen = static_cast<int>(out - outStart);
    *inlen = static_cast<int>(in - inStart);
    return *outlen;
}

void InitXml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        Tables();
        // Registered handlers are looked up (by upper-cased name) before the system's
        // converters; these two names are the ones question files use.
        xmlNewCharEncodingHandler("WINDOWS-1251", DecodeCp1251, nullptr);
        xmlNewCharEncodingHandler("CP1251", DecodeCp1251, nullptr);
    });
}

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

// ---- Writing ------------------------------------------------------------------------------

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

// A growing byte buffer written through a cursor: each piece costs a bounds check and a
// copy, not a call into std::string.
class Output
{
public:
    explicit Output(size_t capacity) { bytes_.resize(capacity); }

    // Room for at least n more bytes at Cursor().
    char* Room(size_t n)
    {
        if (bytes_.size() - used_ < n) {
            bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        }
        return bytes_.data() + used_;
    }
    void Advance(char* cursor) { used_ = static_cast<size_t>(cursor - bytes_.data()); }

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

    std::string Take()
    {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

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

    std::string bytes_;
    size_t used_ = 0;
};

std::string Serialise(const Sections& sections)
{
    size_t estimate = 128;
    for (const TTheme& theme : sections) {
        estimate += theme.Name.size() + 64;
        for (const TTest& test : theme.Tests) {
            estimate += test.Que.size() + test.Ans.size() + 48;
        }
    }
    Output out(estimate + estimate / 8);
    out.Append("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Interrogation>");
    for (const TTheme& theme : sections) {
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
    return out.Take();
}

// ---- Reading ------------------------------------------------------------------------------

struct ParseState
{
    QString firstError;
    int firstErrorLine = 0;
    bool declarationRefused = false;
};

ParseState& StateOf(void* ctx)
{
    return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void CollectError(void* ctx, xmlErrorPtr error)
{
    if (error == nullptr || error->level < XML_ERR_ERROR) {
        return;
    }
    ParseState& state = StateOf(ctx);
    if (state.firstError.isEmpty()) {
        state.firstError = QString::fromUtf8(error->message ? error->message : "").trimmed();
        state.firstErrorLine = error->line;
    }
}

void RefuseDeclaration(xmlParserCtxtPtr ctxt)
{
    StateOf(ctxt).declarationRefused = true;
    xmlStopParser(ctxt);
}

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    RefuseDeclaration(static_cast<xmlParserCtxtPtr>(ctx));
}

void RefuseUnparsedEntityDecl(
    void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    RefuseDeclaration(static_cast<xmlParserCtxtPtr>(ctx));
}

void RefuseAttributeDecl(
    void* ctx, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree)
{
    xmlFreeEnumeration(tree); // the handler owns it
    RefuseDeclaration(static_cast<xmlParserCtxtPtr>(ctx));
}

struct ContextDeleter
{
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};
struct DocDeleter
{
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};

bool IsBlankText(const xmlNode* node)
{
    if (node->type != XML_TEXT_NODE) {
        return false;
    }
    for (const xmlChar* p = node->content; p != nullptr && *p != 0; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
            return false;
        }
    }
    return true;
}

// The child nodes that count: whitespace-only text between elements is not one.
const xmlNode* NextCounted(const xmlNode* node)
{
    while (node != nullptr && IsBlankText(node)) {
        node = node->next;
    }
    return node;
}

QString NodeKindName(const xmlNode* node)
{
    switch (node->type) {
    case XML_COMMENT_NODE:
        return QStringLiteral("комментарий");
    case XML_TEXT_NODE:
        return QStringLiteral("текст");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("раздел CDATA");
    case XML_PI_NODE:
        return QStringLiteral("инструкция обработки");
    case XML_ENTITY_REF_NODE:
        return QStringLiteral("ссылка на сущность");
    default:
        return QStringLiteral("узел типа %1").arg(static_cast<int>(node->type));
    }
}

// A value cut for a message, at a character boundary.
QString Shown(std::string_view utf8)
{
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (s.size() > 40) {
        s = s.left(40) + QStringLiteral("…");
    }
    return s;
}

class BankReader
{
public:
    BankReader(const QString& path, Sections& out)
        : path_(path)
        , out_(out)
    {
    }

    void Read(const xmlNode* root)
    {
        size_t n = 0;
        for (const xmlNode* c = NextCounted(root->children); c; c = NextCounted(c->next)) {
            ++n;
        }
        out_.clear();
        out_.resize(n);
        size_t i = 0;
        for (const xmlNode* c = NextCounted(root->children); c; c = NextCounted(c->next), ++i) {
            section_ = static_cast<int>(i) + 1;
            question_ = 0;
            ReadSection(c, out_[i]);
        }
    }

private:
    enum Attr
    {
        Name,
        Size,
        Root,
        Que,
        Ans,
        Sco,
        Ena,
        AttrCount
    };
    static constexpr std::array<const char*, AttrCount> AttrNames
        = { "Name", "Size", "Root", "Que", "Ans", "Sco", "Ena" };

    void ReadSection(const xmlNode* node, TTheme& theme)
    {
        RequireElement(node);
        Attributes(node, Name, Root);
        theme.Name.clear();
        Text(node, Name, theme.Name);
        const int32_t size = Integer(node, Size);
        const int32_t root = Integer(node, Root);
        theme.Root = root < 0 ? 0 : root;
        theme.EnabledCount = 0;
        theme.Tests.clear();
        if (size < 0) {
            Fail(node, QStringLiteral("отрицательное число вопросов (Size=\"%1\")").arg(size));
        }
        // Count the children before trusting Size with an allocation.
        int32_t children = 0;
        for (const xmlNode* c = NextCounted(node->children); c && children < size;
             c = NextCounted(c->next)) {
            ++children;
        }
        if (children < size) {
            Fail(node,
                QStringLiteral("указано вопросов: %1, а дочерних узлов только %2")
                    .arg(size)
                    .arg(children));
        }
        theme.Tests.resize(static_cast<size_t>(size));
        const xmlNode* c = NextCounted(node->children);
        for (int32_t k = 0; k < size; ++k, c = NextCounted(c->next)) {
            question_ = k + 1;
            TTest& test = theme.Tests[static_cast<size_t>(k)];
            RequireElement(c);
            Attributes(c, Que, Ena);
            Text(c, Que, test.Que);
            Text(c, Ans, test.Ans);
            test.Sco = Integer(c, Sco);
            test.Ena = Boolean(c, Ena);
            if (test.Ena) {
                ++theme.EnabledCount;
            }
        }
        question_ = 0;
    }

    void RequireElement(const xmlNode* node)
    {
        if (node->type != XML_ELEMENT_NODE) {
            Fail(node,
                QStringLiteral("вместо элемента %1 — %2")
                    .arg(question_ ? QStringLiteral("вопроса") : QStringLiteral("раздела"),
                        NodeKindName(node)));
        }
    }

    // Finds the attributes first..last of node in one pass over its attribute list.
    void Attributes(const xmlNode* node, Attr first, Attr last)
    {
        for (int a = first; a <= last; ++a) {
            found_[a] = nullptr;
        }
        for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
            if (attr->ns != nullptr) {
                continue; // a prefixed attribute is not the one asked for
            }
            const char* name = reinterpret_cast<const char*>(attr->name);
            for (int a = first; a <= last; ++a) {
                if (std::strcmp(name, AttrNames[a]) == 0) {
                    found_[a] = attr;
                    break;
                }
            }
        }
    }

    // The value of a found attribute as UTF-8; libxml2 keeps it as one text node.
    std::string_view Value(const xmlNode* node, Attr a)
    {
        const xmlAttr* attr = found_[a];
        if (attr == nullptr) {
            Fail(node, QStringLiteral("нет атрибута «%1»").arg(QLatin1StringView(AttrNames[a])));
        }
        const xmlNode* text = attr->children;
        if (text == nullptr) {
            return {};
        }
        if (text->next == nullptr && text->type == XML_TEXT_NODE) {
            const auto* s = reinterpret_cast<const char*>(text->content);
            return s ? std::string_view(s) : std::string_view();
        }
        // Several pieces: only entity references make these, and entities are refused.
        joined_.clear();
        for (; text; text = text->next) {
            if (text->type != XML_TEXT_NODE) {
                Fail(node,
                    QStringLiteral("значение атрибута «%1» содержит %2")
                        .arg(QLatin1StringView(AttrNames[a]), NodeKindName(text)));
            }
            if (text->content) {
                joined_ += reinterpret_cast<const char*>(text->content);
            }
        }
        return joined_;
    }

    void Text(const xmlNode* node, Attr a, std::string& out)
    {
        const std::string_view v = Value(node, a);
        out.clear();
        AppendReaderText(reinterpret_cast<const unsigned char*>(v.data()), v.size(), out);
    }

    int32_t Integer(const xmlNode* node, Attr a)
    {
        const std::string_view v = Value(node, a);
        int32_t value = 0;
        if (!ParseInteger(v, value)) {
            Fail(node,
                QStringLiteral("значение «%1» атрибута «%2» не является целым числом")
                    .arg(Shown(v), QLatin1StringView(AttrNames[a])));
        }
        return value;
    }

    bool Boolean(const xmlNode* node, Attr a)
    {
        const std::string_view v = Value(node, a);
        if (v.size() == 4
            && QByteArrayView(v.data(), 4).compare("true", Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (v.size() == 5
            && QByteArrayView(v.data(), 5).compare("false", Qt::CaseInsensitive) == 0) {
            return false;
        }
        // Any integer: 0 is false, every other number true.
        std::string_view digits = v;
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            digits.remove_prefix(1);
        }
        bool isZero = true;
        for (const char ch : digits) {
            if (ch < '0' || ch > '9') {
                digits = {};
                break;
            }
            isZero = isZero && ch == '0';
        }
        if (digits.empty()) {
            Fail(node,
                QStringLiteral("значение «%1» атрибута «%2» не является логическим (True, False "
                               "или число)")
                    .arg(Shown(v), QLatin1StringView(AttrNames[a])));
        }
        return !isZero;
    }

    static bool ParseInteger(std::string_view v, int32_t& value)
    {
        // An optional sign and decimal digits, nothing else; from_chars takes no '+'.
        bool negative = false;
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            negative = v[0] == '-';
            v.remove_prefix(1);
        }
        if (v.empty() || v[0] < '0' || v[0] > '9') {
            return false;
        }
        int64_t magnitude = 0;
        for (const char ch : v) {
            if (ch < '0' || ch > '9') {
                return false;
            }
            magnitude = magnitude * 10 + (ch - '0');
            if (magnitude > int64_t(INT32_MAX) + 1) {
                return false;
            }
        }
        const int64_t signedValue = negative ? -magnitude : magnitude;
        if (signedValue > INT32_MAX) {
            return false;
        }
        value = static_cast<int32_t>(signedValue);
        return true;
    }

    [[noreturn]] void Fail(const xmlNode* node, const QString& what)
    {
        QString where = QStringLiteral("раздел %1").arg(section_);
        if (question_ > 0) {
            where += QStringLiteral(", вопрос %1").arg(question_);
        }
        const long line = xmlGetLineNo(node);
        if (line > 0) {
            where += QStringLiteral(", строка %1").arg(line);
        }
        memoral::Fail(
            QStringLiteral("Ошибка в файле опросов %1 (%2): %3.").arg(Quoted(path_), where, what));
    }

    QString path_;
    Sections& out_;
    int section_ = 0;
    int question_ = 0;
    std::array<const xmlAttr*, AttrCount> found_ {};
    std::string joined_;
};

} // namespace

void SaveBank(const Sections& sections, const QString& path)
{
    if (sections.empty() || path.isEmpty()) {
        return;
    }
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir()) {
        return;
    }
    const std::string bytes = Serialise(sections);

    // QSaveFile writes beside the target and renames only after a complete write, so a
    // failure at any step leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("Не удалось записать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size()))
        != static_cast<qint64>(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(QStringLiteral("Не удалось записать файл %1: %2").arg(Quoted(path), reason));
    }
    if (!file.commit()) {
        Fail(QStringLiteral("Не удалось записать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
}

void LoadBankFile(const QString& path, Sections& loadBuffer)
{
    if (!QFileInfo(path).isFile()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(Quoted(path), file.errorString()));
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: %2")
                 .arg(Quoted(path), file.errorString()));
    }
    file.close();
    if (data.size() > INT_MAX) {
        Fail(QStringLiteral("Файл %1 слишком велик.").arg(Quoted(path)));
    }

    InitXml();
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: нехватка памяти.").arg(Quoted(path)));
    }
    ParseState state;
    ctxt->_private = &state;
    xmlSAXHandler* sax = ctxt->sax;
    sax->serror = CollectError;
    sax->entityDecl = RefuseEntityDecl;
    sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
    sax->attributeDecl = RefuseAttributeDecl;
    sax->externalSubset = nullptr; // never loaded
    sax->resolveEntity = nullptr;

    // No NOENT, DTDLOAD or XINCLUDE: nothing outside the file is ever read. HUGE lifts only
    // the size limits on single texts (a long enciphered answer must read back); the
    // entity limits it relaxes do not matter since entity declarations are refused.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT | XML_PARSE_HUGE
        | XML_PARSE_BIG_LINES;
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlCtxtReadMemory(
        ctxt.get(), data.constData(), static_cast<int>(data.size()), nullptr, nullptr, options));

    if (state.declarationRefused) {
        Fail(QStringLiteral("Файл %1 не является файлом опросов: он объявляет сущности или "
                            "атрибуты в DTD, а такие объявления не поддерживаются.")
                 .arg(Quoted(path)));
    }
    if (!doc || !ctxt->wellFormed || !state.firstError.isEmpty()) {
        QString reason = state.firstError;
        if (reason.isEmpty()) {
            reason = QStringLiteral("документ не разобран");
        }
        QString line;
        if (state.firstErrorLine > 0) {
            line = QStringLiteral(" (строка %1)").arg(state.firstErrorLine);
        }
        Fail(QStringLiteral("Файл %1 не является правильным XML-документом%2: %3")
                 .arg(Quoted(path), line, reason));
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr) {
        Fail(QStringLiteral("Файл %1 не содержит корневого элемента.").arg(Quoted(path)));
    }
    BankReader(path, loadBuffer).Read(root);
}

} // namespace memoral
