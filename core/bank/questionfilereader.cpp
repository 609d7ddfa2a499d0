#include "core/bank/questionfile_p.h"
#include "core/bank/questionfileencoding.h"
#include "core/bank/questionfilemessages.h"
#include "core/bank/questionfilenarrow.h"
#include "core/bank/questionfilescan.h"

#include "core/system/cp1251xml.h"
#include "core/system/progress.h"

#include <QByteArray>

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace memoral::questionfile {

namespace {

// The reader follows libxml2's SAX2 events as the file streams by; no document tree is
// built, which saves much of the time and most of the memory a large catalogue takes.
// It still gives the outcome of a walk over a tree built with NOBLANKS:
//   - the child nodes that count are elements, comments, processing instructions, CDATA
//     sections, entity references and text that is not whitespace only, merged and
//     dropped as the tree builder did it (see TreeChildren);
//   - the parse always runs to the end, and an error in the catalogue is raised only when
//     the whole file is well-formed XML, since a tree walk would only start then;
//   - a section's questions are checked only once it is known to have Size child nodes,
//     so a section claiming more than it holds fails on its count first, as when the tree
//     walk counted the children before reading them.
// Questions are appended as they come, so nothing is ever allocated from Size.
//
// Ampersands in attribute values: without XML_PARSE_NOENT libxml2 hands an ampersand that
// came from "&amp;" or "&#38;" over as the five characters "&#38;" (for a tree builder to
// parse the value again), and every other reference is already replaced. Since entity
// declarations are refused, every '&' in a delivered value starts exactly "&#38;", and
// AssignReaderText turns those back into '&'. This keeps entity substitution off (the
// parser runs as it did under the tree builder) instead of relying on NOENT being safe.

enum class NodeKind
{
    Element,
    Text,
    Comment,
    Cdata,
    Instruction,
    EntityReference,
};

QString KindName(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Comment:
        return QStringLiteral("комментарий");
    case NodeKind::Text:
        return QStringLiteral("текст");
    case NodeKind::Cdata:
        return QStringLiteral("раздел CDATA");
    case NodeKind::Instruction:
        return QStringLiteral("инструкция обработки");
    case NodeKind::EntityReference:
        return QStringLiteral("ссылка на сущность");
    case NodeKind::Element:
        break;
    }
    return QStringLiteral("элемент");
}

inline bool IsBlank(const xmlChar* p, int n)
{
    for (const xmlChar* const end = p + n; p < end; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
            return false;
        }
    }
    return true;
}

// A value for a message: "&#38;" back to '&', cut at a character boundary.
QString Shown(std::string_view raw)
{
    std::string utf8(raw);
    for (size_t at = 0; (at = utf8.find(AmpersandReference, at)) != std::string::npos; ++at) {
        utf8.replace(at, AmpersandReference.size(), 1, '&');
    }
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (s.size() > 40) {
        s = s.left(40) + QStringLiteral("…");
    }
    return s;
}

// The format needs three levels of elements (the root, sections, questions); a little
// room is left for what a question might hold, which is not read.
constexpr int MaxElementDepth = 16;

// An element with more attributes than the format has: refused before libxml2 has compared
// them all with one another, which takes the square of their number.
[[noreturn]] void FailCrowded(const QString& path, int line)
{
    Fail(QStringLiteral("Файл %1 не является файлом опросов (строка %2): у элемента больше %3 "
                        "атрибутов, а у элементов файла опросов их не больше четырёх.")
             .arg(Quoted(path), QString::number(line), QString::number(MaxAttributes)));
}

struct ContextDeleter
{
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

// A fault in the catalogue, raised inside the reader and caught before control returns
// to libxml2: no exception may cross its C frames.
struct Failure
{
    QString message;
};

class BankReader
{
public:
    // markedOver: see XmlErrorText.
    // size: the file's, for the progress.
    BankReader(
        xmlParserCtxtPtr ctxt, const QString& path, Sections& out, QString markedOver, qint64 size)
        : ctxt_(ctxt)
        , path_(path)
        , out_(out)
        , markedOver_(std::move(markedOver))
        , fileSize_(size)
    {
    }

    // Points the parser's handler at this reader; ctxt->_private must be this reader.
    static void Install(xmlSAXHandler& sax)
    {
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = OnStartElement;
        sax.endElementNs = OnEndElement;
        // The same handler for both makes libxml2 deliver every whitespace run as
        // characters, without guessing whether it is ignorable.
        sax.characters = OnCharacters;
        sax.ignorableWhitespace = OnCharacters;
        sax.comment = OnComment;
        sax.processingInstruction = OnInstruction;
        sax.cdataBlock = OnCdata;
        sax.reference = OnReference;
        sax.serror = OnError;
        // Only the five predefined entities exist: every declaration is refused.
        sax.getEntity = [](void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); };
        sax.getParameterEntity = [](void*, const xmlChar*) -> xmlEntityPtr { return nullptr; };
        // Nothing outside the file is ever read: no external subset is loaded (no handler
        // for it), and any external entity a libxml2 routine might ask for is refused.
        sax.resolveEntity
            = [](void*, const xmlChar*, const xmlChar*) -> xmlParserInputPtr { return nullptr; };
        sax.entityDecl = OnEntityDecl;
        sax.unparsedEntityDecl = OnUnparsedEntityDecl;
        sax.attributeDecl = OnAttributeDecl;
        sax.elementDecl = OnElementDecl;
    }

    // After the parse: raises the error the file earned, or returns with out filled
    // (and only then: on an error out is left half overwritten).
    void Finish()
    {
        if (exception_) {
            std::rethrow_exception(exception_);
        }
        if (crowdedLine_ > 0) {
            FailCrowded(path_, crowdedLine_);
        }
        if (tooDeepLine_ > 0) {
            questionfile::Fail(QStringLiteral("Файл %1 не является файлом опросов (строка %2): "
                                              "элементы вложены глубже %3 уровней, а в файле "
                                              "опросов их только три.")
                                   .arg(Quoted(path_))
                                   .arg(tooDeepLine_)
                                   .arg(MaxElementDepth));
        }
        if (declarationRefused_) {
            questionfile::Fail(
                QStringLiteral("Файл %1 не является файлом опросов: он объявляет сущности или "
                               "атрибуты в DTD, а такие объявления не поддерживаются.")
                    .arg(Quoted(path_)));
        }
        if (!ctxt_->wellFormed || !xmlError_.isEmpty()) {
            QString reason = xmlError_;
            if (reason.isEmpty()) {
                reason = QStringLiteral("документ не разобран");
            }
            QString line;
            if (xmlErrorLine_ > 0) {
                line = QStringLiteral(" (строка %1)").arg(xmlErrorLine_);
            }
            questionfile::Fail(QStringLiteral("Файл %1 не является правильным XML-документом%2: %3")
                                   .arg(Quoted(path_), line, reason));
        }
        if (!rootSeen_) {
            questionfile::Fail(
                QStringLiteral("Файл %1 не содержит корневого элемента.").arg(Quoted(path_)));
        }
        if (failed_) {
            questionfile::Fail(failure_);
        }
        out_.resize(filledSections_);
    }

private:
    // The attributes of a section (Name..Root) and of a question (Que..Ena); "Enabled" is
    // written but never read.
    enum Attr
    {
        Name,
        Size,
        Enabled,
        Root,
        Que,
        Ans,
        Sco,
        Ena,
        AttrCount
    };
    static constexpr std::array<const char*, AttrCount> AttrNames
        = { "Name", "Size", "Enabled", "Root", "Que", "Ans", "Sco", "Ena" };

    // ---- Handlers: each runs its part under Guarded ---------------------------------------

    static BankReader& Of(void* ctx)
    {
        return *static_cast<BankReader*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    }

    template<typename Step> static void Guarded(void* ctx, Step step)
    {
        BankReader& reader = Of(ctx);
        try {
            step(reader);
        } catch (Failure& f) {
            // The first fault in document order is the one reported; the parse goes on,
            // as a file that is not well-formed reports that instead.
            reader.failed_ = true;
            reader.failure_ = std::move(f.message);
        } catch (...) {
            reader.exception_ = std::current_exception();
            xmlStopParser(reader.ctxt_);
        }
    }

    static void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*,
        int nbNamespaces, const xmlChar**, int nbAttributes, int nbDefaulted,
        const xmlChar** attributes)
    {
        Guarded(ctx, [&](BankReader& r) {
            // Defaulted attributes come from a DTD and are not the file's own; a tree
            // builder leaves them out too.
            r.StartElement(localname, attributes, nbAttributes - nbDefaulted, nbNamespaces);
        });
    }

    static void OnEndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Guarded(ctx, [](BankReader& r) { r.EndElement(); });
    }

    static void OnCharacters(void* ctx, const xmlChar* ch, int len)
    {
        Guarded(ctx, [&](BankReader& r) { r.Characters(ch, len); });
    }

    static void OnComment(void* ctx, const xmlChar*)
    {
        Guarded(ctx, [](BankReader& r) { r.OtherNode(NodeKind::Comment); });
    }

    static void OnInstruction(void* ctx, const xmlChar*, const xmlChar*)
    {
        Guarded(ctx, [](BankReader& r) { r.OtherNode(NodeKind::Instruction); });
    }

    static void OnCdata(void* ctx, const xmlChar*, int)
    {
        Guarded(ctx, [](BankReader& r) { r.OtherNode(NodeKind::Cdata); });
    }

    static void OnReference(void* ctx, const xmlChar*)
    {
        Guarded(ctx, [](BankReader& r) { r.OtherNode(NodeKind::EntityReference); });
    }

    static void OnError(void* ctx, xmlErrorPtr error)
    {
        if (error == nullptr || error->level < XML_ERR_ERROR) {
            return;
        }
        Guarded(ctx, [&](BankReader& r) {
            if (r.xmlError_.isEmpty()) {
                r.xmlError_ = XmlErrorText(*error, r.markedOver_);
                // Errors of the encoder come without a line: the parser's own then.
                r.xmlErrorLine_ = error->line > 0 ? error->line : r.Line();
            }
        });
    }

    // Declarations are refused by stopping the parse: see the top of this file.
    void RefuseDeclaration()
    {
        declarationRefused_ = true;
        xmlStopParser(ctxt_);
    }

    static void OnEntityDecl(
        void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
    {
        Of(ctx).RefuseDeclaration();
    }

    static void OnUnparsedEntityDecl(
        void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Of(ctx).RefuseDeclaration();
    }

    static void OnAttributeDecl(
        void* ctx, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree)
    {
        xmlFreeEnumeration(tree); // the handler owns it
        Of(ctx).RefuseDeclaration();
    }

    // A tree builder checks two things beyond well-formedness and reports them as errors,
    // so they fail a file here too: an element declared twice, and an xml:id that is not
    // a name or repeats one before it.
    static void OnElementDecl(void* ctx, const xmlChar* name, int type, xmlElementContentPtr)
    {
        Guarded(ctx, [&](BankReader& r) {
            const auto* n = reinterpret_cast<const char*>(name);
            if (!r.declaredElements_.emplace(n, type).second) {
                // Named without its prefix, as libxml2 names it.
                const char* colon = n[0] == ':' ? nullptr : std::strchr(n, ':');
                r.XmlError(QStringLiteral("элемент «%1» объявлен дважды")
                               .arg(QString::fromUtf8(colon ? colon + 1 : n)));
            }
        });
    }

    void CheckXmlId(const xmlChar* value, const xmlChar* end)
    {
        // The value as delivered, "&#38;" and all, is what libxml2 checks and records.
        std::string id(reinterpret_cast<const char*>(value), static_cast<size_t>(end - value));
        const QString shown = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
        if (xmlValidateNCName(reinterpret_cast<const xmlChar*>(id.c_str()), 1) != 0) {
            XmlError(QStringLiteral("значение «%1» атрибута xml:id не является именем").arg(shown));
        }
        if (!ids_.insert(std::move(id)).second) {
            XmlError(QStringLiteral("идентификатор «%1» уже определён").arg(shown));
        }
    }

    // Records an error where libxml2's tree builder would report one: the first one wins.
    void XmlError(const QString& message)
    {
        if (xmlError_.isEmpty()) {
            xmlError_ = message;
            xmlErrorLine_ = Line();
        }
    }

    // ---- Following the document -----------------------------------------------------------

    int Line() const { return xmlSAX2GetLineNumber(ctxt_); }

    // The child list a tree builder would give the root or the open section, as far as
    // the reading depends on it. The tree was built with NOBLANKS, under which libxml2
    // drops some whitespace-only text (see DropsBlank), and adjacent CDATA sections
    // become one node; both change which child nodes there are and their line numbers.
    struct TreeChildren
    {
        NodeKind last = NodeKind::Element;
        bool any = false; // has a child at all (last is meaningless without one)
        bool firstIsText = false;
        bool textCounted = false; // the last child is text that has counted already
        bool textKept = false; // libxml2 kept character data here (its xml:space -2)
        int mixed = -1; // declared content: 0 elements only, 1 mixed or any, -1 none
        int line = 0; // the element's own line
        int lastLine = 0; // line of the last child, 0 when it has none of its own
        int textLine = 0; // line of the last text child
    };

    // The children of the root (depth 1) or of the open section (depth 2).
    TreeChildren& At(int depth) { return depth == 1 ? root_ : section_; }
    TreeChildren& Open() { return At(depth_); }

    // What xmlIsMixedElement says of an element: only the internal subset declares.
    int Mixed(const xmlChar* localname) const
    {
        const auto d = declaredElements_.find(reinterpret_cast<const char*>(localname));
        if (d == declaredElements_.end()) {
            return -1;
        }
        return d->second == XML_ELEMENT_TYPE_ELEMENT ? 0 : 1;
    }

    // A new child, with the line xmlGetLineNo gives it (0: it has none of its own).
    static void Child(TreeChildren& c, NodeKind kind, int line)
    {
        c.last = kind;
        c.any = true;
        c.lastLine = line;
    }

    void StartElement(
        const xmlChar* localname, const xmlChar** attributes, int count, int namespaces)
    {
        // Now and then: how far the parse is, and whether it is still wanted (a cancel
        // throws, which stops the parser as any exception of a handler does).
        if (++elements_ % 16384 == 0)
            ReportReadProgress(xmlByteConsumed(ctxt_), fileSize_);
        // A file the look before the parse could not read (its encoding) is held to the
        // same limit here, once libxml2 has read the element.
        if (count + namespaces > MaxAttributes) {
            crowdedLine_ = Line();
            xmlStopParser(ctxt_);
            return;
        }
        // HUGE lifts libxml2's own depth limit too, and every open level costs memory:
        // the parse stops here, long before a deeply nested file could fill the memory.
        if (depth_ >= MaxElementDepth) {
            tooDeepLine_ = Line();
            xmlStopParser(ctxt_);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const xmlChar** attr = attributes + 5 * i;
            if (attr[1] == ctxt_->str_xml
                && std::strcmp(reinterpret_cast<const char*>(attr[0]), "id") == 0) {
                CheckXmlId(attr[3], attr[4]);
            }
        }
        const int parentDepth = depth_++;
        if (failed_ || parentDepth > 2) {
            return;
        }
        const int line = Line();
        if (parentDepth == 0) {
            rootSeen_ = true;
            root_ = { .mixed = Mixed(localname), .line = line };
            // The root has no attributes of its own.
            if (const xmlChar** unknown = Find(attributes, count, Name, Name - 1)) {
                nodeLine_ = line;
                FailRoot(QStringLiteral("неизвестный атрибут «%1» у корневого элемента (у него "
                                        "атрибутов не бывает)")
                             .arg(AttributeName(unknown)));
            }
            return;
        }
        Child(At(parentDepth), NodeKind::Element, line);
        nodeLine_ = line;
        if (parentDepth == 1) {
            section_ = { .mixed = Mixed(localname), .line = line };
            OpenSection(attributes, count);
        } else {
            SectionChild(NodeKind::Element, attributes, count);
        }
    }

    void EndElement()
    {
        if (--depth_ == 1 && !failed_) {
            CloseSection();
        }
    }

    void Characters(const xmlChar* ch, int len)
    {
        if (failed_ || (depth_ != 1 && depth_ != 2)) {
            return;
        }
        TreeChildren& c = Open();
        // Where the text comes from decides how a tree builder takes it. The scanner of
        // character data hands over pieces of the input itself, or (for text it has to
        // decode) copies of it; a character reference arrives as one decoded character,
        // just after its ';', and is never judged for blankness.
        const xmlParserInputPtr in = ctxt_->input;
        const std::less<const xmlChar*> before; // the pointers may be into unrelated buffers
        const bool inInput = !before(ch, in->base) && before(ch, in->end);
        const xmlChar* const next = inInput ? ch + len : in->cur;
        const bool reference = !inInput && in->cur > in->base && in->cur[-1] == ';'
            && len
                == (ch[0] < 0x80       ? 1
                        : ch[0] < 0xE0 ? 2
                        : ch[0] < 0xF0 ? 3
                                       : 4);
        const bool blank = IsBlank(ch, len);
        if (blank && !reference && DropsBlank(c, next)) {
            return;
        }
        if (!reference && *ctxt_->space == -1 && (!inInput || IsBlank(ch, 1))) {
            c.textKept = true;
        }
        if (!c.any || c.last != NodeKind::Text) {
            if (!c.any) {
                c.firstIsText = true;
            }
            Child(c, NodeKind::Text, Line());
            c.textLine = c.lastLine;
            c.textCounted = false;
        }
        // Text counts as a node once any of it is not whitespace.
        if (!blank && !c.textCounted) {
            c.textCounted = true;
            Counted(NodeKind::Text, c.textLine);
        }
    }

    // libxml2's areBlanks() as it ran under the tree builder: whether whitespace-only
    // text, followed by next in the input, was dropped instead of becoming a text node.
    bool DropsBlank(const TreeChildren& c, const xmlChar* next) const
    {
        if (*ctxt_->space == 1 || c.textKept) {
            return false; // xml:space="preserve", or text already kept in this element
        }
        if (c.mixed != -1) {
            return c.mixed == 0;
        }
        if (next[0] != '<' && next[0] != '\r') {
            return false;
        }
        if (!c.any && next[0] == '<' && next[1] == '/') {
            return false; // the only content of an element
        }
        return !(c.any && (c.last == NodeKind::Text || c.firstIsText));
    }

    void OtherNode(NodeKind kind)
    {
        if (failed_ || (depth_ != 1 && depth_ != 2)) {
            return;
        }
        TreeChildren& c = Open();
        if (kind == NodeKind::Cdata || kind == NodeKind::EntityReference) {
            if (kind == NodeKind::Cdata && c.any && c.last == NodeKind::Cdata) {
                return; // one CDATA node with the section before
            }
            // These nodes have no line of their own: xmlGetLineNo gives the line of the
            // node before them, or of their parent.
            const int line = c.any && c.lastLine > 0 ? c.lastLine : c.line;
            Child(c, kind, 0);
            Counted(kind, line);
            return;
        }
        const int line = Line();
        Child(c, kind, line);
        Counted(kind, line);
    }

    // A child node that counts, other than an element, inside the root or a section.
    void Counted(NodeKind kind, int line)
    {
        nodeLine_ = line;
        if (depth_ == 1) {
            ++sectionNumber_;
            question_ = 0;
            Fail(QStringLiteral("вместо элемента раздела — %1").arg(KindName(kind)));
        }
        SectionChild(kind, nullptr, 0);
    }

    // The buffer's sections and questions are overwritten in place and only cut to size
    // at the end: a load into a buffer that held a catalogue then reuses its memory
    // instead of freeing a few hundred thousand texts and allocating them again.
    TTheme& NextSection()
    {
        if (filledSections_ == out_.size()) {
            out_.emplace_back();
        }
        TTheme& theme = out_[filledSections_++];
        theme.EnabledCount = 0;
        filledQuestions_ = 0;
        return theme;
    }

    void OpenSection(const xmlChar** attributes, int count)
    {
        ++sectionNumber_;
        question_ = 0;
        if (const xmlChar** unknown = Find(attributes, count, Name, Root)) {
            Fail(QStringLiteral("неизвестный атрибут «%1» (у раздела бывают только Name, Size, "
                                "Enabled и Root)")
                     .arg(AttributeName(unknown)));
        }
        TTheme& theme = NextSection();
        Text(Name, theme.Name);
        size_ = Integer(Size);
        const int32_t root = Integer(Root);
        theme.Root = root < 0 ? 0 : root;
        if (size_ < 0) {
            Fail(QStringLiteral("отрицательное число вопросов (Size=\"%1\")").arg(size_));
        }
        children_ = 0;
        pending_.reset();
    }

    // The next child node of the open section: one of its first Size is a question,
    // the rest are not looked at.
    void SectionChild(NodeKind kind, const xmlChar** attributes, int count)
    {
        if (children_ >= size_) {
            return;
        }
        ++children_;
        if (!pending_) {
            question_ = children_;
            try {
                if (kind != NodeKind::Element) {
                    Fail(QStringLiteral("вместо элемента вопроса — %1").arg(KindName(kind)));
                }
                ReadQuestion(attributes, count);
            } catch (Failure& f) {
                // Reported only once the section proves to hold Size child nodes.
                pending_ = std::move(f.message);
            }
            question_ = 0;
        }
        if (children_ == size_ && pending_) {
            throw Failure { std::move(*pending_) };
        }
    }

    void CloseSection()
    {
        out_[filledSections_ - 1].Tests.resize(filledQuestions_);
        if (children_ < size_) {
            nodeLine_ = section_.line;
            Fail(QStringLiteral("указано вопросов: %1, а дочерних узлов только %2")
                     .arg(size_)
                     .arg(children_));
        }
    }

    void ReadQuestion(const xmlChar** attributes, int count)
    {
        if (const xmlChar** unknown = Find(attributes, count, Que, Ena)) {
            Fail(QStringLiteral("неизвестный атрибут «%1» (у вопроса бывают только Que, Ans, Sco "
                                "и Ena)")
                     .arg(AttributeName(unknown)));
        }
        TTheme& theme = out_[filledSections_ - 1];
        if (filledQuestions_ == theme.Tests.size()) {
            theme.Tests.emplace_back();
        }
        TTest& test = theme.Tests[filledQuestions_++];
        Text(Que, test.Que);
        Text(Ans, test.Ans);
        test.Sco = Integer(Sco);
        test.Ena = Boolean(Ena);
        if (test.Ena) {
            ++theme.EnabledCount;
        }
    }

    // ---- Attribute values -----------------------------------------------------------------

    // Finds the attributes first..last among those of an element, in one pass; gives the
    // first attribute that is neither one of them nor one of XML's own, or nullptr. Each
    // attribute is five pointers: local name, prefix, URI, value, end of value.
    const xmlChar** Find(const xmlChar** attributes, int count, int first, int last)
    {
        for (int a = first; a <= last; ++a) {
            found_[a] = nullptr;
        }
        const xmlChar** unknown = nullptr;
        for (int i = 0; i < count; ++i) {
            const xmlChar** attr = attributes + 5 * i;
            const char* name = reinterpret_cast<const char*>(attr[0]);
            bool known = false;
            if (attr[1] == ctxt_->str_xml) {
                known = std::strcmp(name, "space") == 0 || std::strcmp(name, "lang") == 0
                    || std::strcmp(name, "id") == 0 || std::strcmp(name, "base") == 0;
            } else if (attr[1] == nullptr) {
                for (int a = first; a <= last; ++a) {
                    if (std::strcmp(name, AttrNames[a]) == 0) {
                        found_[a] = attr;
                        known = true;
                        break;
                    }
                }
            }
            if (!known && unknown == nullptr) {
                unknown = attr;
            }
        }
        return unknown;
    }

    // An attribute's name as the file gives it, prefix and all.
    static QString AttributeName(const xmlChar** attr)
    {
        const QString local = QString::fromUtf8(reinterpret_cast<const char*>(attr[0]));
        if (attr[1] == nullptr) {
            return local;
        }
        return QString::fromUtf8(reinterpret_cast<const char*>(attr[1])) + u':' + local;
    }

    // The raw value of a found attribute: UTF-8, with "&#38;" for '&'.
    std::string_view Value(Attr a)
    {
        const xmlChar** attr = found_[a];
        if (attr == nullptr) {
            Fail(QStringLiteral("нет атрибута «%1»").arg(QLatin1StringView(AttrNames[a])));
        }
        return { reinterpret_cast<const char*>(attr[3]), static_cast<size_t>(attr[4] - attr[3]) };
    }

    void Text(Attr a, std::string& out)
    {
        const std::string_view v = Value(a);
        const auto* p = reinterpret_cast<const unsigned char*>(v.data());
        AssignReaderText(p, p + v.size(), out);
    }

    // Integers and booleans never hold an ampersand, so the raw value is checked as it is;
    // a message shows it decoded.
    int32_t Integer(Attr a)
    {
        const std::string_view v = Value(a);
        int32_t value = 0;
        if (!ParseInteger(v, value)) {
            Fail(QStringLiteral("значение «%1» атрибута «%2» не является целым числом")
                     .arg(Shown(v), QLatin1StringView(AttrNames[a])));
        }
        return value;
    }

    bool Boolean(Attr a)
    {
        const std::string_view v = Value(a);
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
            Fail(QStringLiteral("значение «%1» атрибута «%2» не является логическим (True, False "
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

    // Raises a fault of the node being read (sectionNumber_, question_, nodeLine_).
    [[noreturn]] void Fail(const QString& what) const
    {
        QString where = QStringLiteral("раздел %1").arg(sectionNumber_);
        if (question_ > 0) {
            where += QStringLiteral(", вопрос %1").arg(question_);
        }
        if (nodeLine_ > 0) {
            where += QStringLiteral(", строка %1").arg(nodeLine_);
        }
        throw Failure {
            QStringLiteral("Ошибка в файле опросов %1 (%2): %3.").arg(Quoted(path_), where, what)
        };
    }

    // Raises a fault of the root element.
    [[noreturn]] void FailRoot(const QString& what) const
    {
        throw Failure { QStringLiteral("Ошибка в файле опросов %1 (строка %2): %3.")
                            .arg(Quoted(path_), QString::number(nodeLine_), what) };
    }

    xmlParserCtxtPtr ctxt_;
    QString path_;
    Sections& out_;
    QString markedOver_;
    qint64 fileSize_ = 0;
    qint64 elements_ = 0;
    size_t filledSections_ = 0; // of out_, by this read
    size_t filledQuestions_ = 0; // of the open section

    // What the parser reported.
    QString xmlError_; // the first error, without warnings
    int xmlErrorLine_ = 0;
    bool declarationRefused_ = false;
    int tooDeepLine_ = 0; // line of the element past MaxElementDepth
    int crowdedLine_ = 0; // line of an element with more than MaxAttributes
    std::exception_ptr exception_; // out of memory in a handler, say

    // Where the document is.
    int depth_ = 0; // elements open: 1 inside the root, 2 inside a section
    bool rootSeen_ = false;
    TreeChildren root_;
    TreeChildren section_; // of the open section

    // The section being read.
    int sectionNumber_ = 0; // its number among the root's child nodes, from 1
    int question_ = 0; // the question being read, from 1; 0 for the section itself
    int nodeLine_ = 0; // line of the node being read
    int32_t size_ = 0;
    int32_t children_ = 0; // its child nodes so far, up to size_
    std::optional<QString> pending_; // the first fault among its questions

    bool failed_ = false;
    QString failure_;
    std::array<const xmlChar**, AttrCount> found_ {};

    std::unordered_map<std::string, int> declaredElements_; // name -> content type
    std::unordered_set<std::string> ids_;
};

} // namespace

void Parse(QByteArray data, const QString& path, Sections& loadBuffer)
{
    if (const int line = LineOfCrowdedElement(data); line > 0) {
        FailCrowded(path, line);
    }

    // The whole file is handed over as one memory input, as xmlCtxtReadMemory makes it.
    // Reading it piece by piece would save memory, but libxml2 would then cut text at
    // other places, and where it cuts decides which whitespace a tree builder keeps (see
    // DropsBlank). The input holds a copy of the bytes, so this one goes before the parse.
    RegisterCp1251XmlEncoding();
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: нехватка памяти.").arg(Quoted(path)));
    }
    const bool marked = HasByteOrderMark(data);
    const qint64 size = data.size();
    QString markedOver = EncodingUnderUtf8Mark(data);
    xmlParserInputBufferPtr bytes = xmlParserInputBufferCreateMem(
        data.constData(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
    data = QByteArray();
    xmlParserInputPtr input
        = bytes ? xmlNewIOInputStream(ctxt.get(), bytes, XML_CHAR_ENCODING_NONE) : nullptr;
    if (input == nullptr) {
        xmlFreeParserInputBuffer(bytes);
        Fail(QStringLiteral("Не удалось прочитать файл %1: нехватка памяти.").arg(Quoted(path)));
    }
    // A new context's input stack has room, so the first push does not fail; from here on
    // the context owns the input.
    if (inputPush(ctxt.get(), input) < 0) {
        Fail(QStringLiteral("Не удалось прочитать файл %1: нехватка памяти.").arg(Quoted(path)));
    }
    BankReader reader(ctxt.get(), path, loadBuffer, std::move(markedOver), size);
    BankReader::Install(*ctxt->sax);
    ctxt->_private = &reader; // the handlers' ctx is the context: userData stays at it

    // No NOENT, DTDLOAD or XINCLUDE: nothing outside the file is ever read. HUGE is for the
    // size limits on single texts (a long enciphered answer must read back); the entity
    // limits it relaxes do not matter since entity declarations are refused, and the depth
    // limit it lifts is kept by the reader itself (MaxElementDepth).
    // NOBLANKS is left out: these handlers see all whitespace and judge it themselves.
    // A byte-order mark outweighs the declaration: a file an editor saved as Unicode keeps
    // the encoding="windows-1251" it was written with. libxml2 reads the mark by itself and
    // then, without IGNORE_ENC, switches to the declared encoding half way.
    xmlCtxtUseOptions(
        ctxt.get(), XML_PARSE_NONET | XML_PARSE_HUGE | (marked ? XML_PARSE_IGNORE_ENC : 0));
    xmlParseDocument(ctxt.get());
    // No startDocument handler, so no document; free one all the same if there is.
    xmlFreeDoc(std::exchange(ctxt->myDoc, nullptr));
    reader.Finish();
}

} // namespace memoral::questionfile
