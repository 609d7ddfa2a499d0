// libFuzzer target for the question file reader against a walk over the tree libxml2
// builds (xmlReadMemory, whitespace-only text dropped): for any bytes both give the same
// catalogue, or both refuse the file for the same reason, and a fault in the catalogue
// with the same message. The reader follows libxml2's events without building a tree, so
// which child nodes count, and their lines, are re-created by hand there; this walk takes
// them from the tree itself.

#include "core/bank/questionfile_p.h"
#include "core/bank/questionfilescan.h"
#include "core/system/cp1251.h"
#include "core/system/cp1251xml.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using namespace memoral;

// No file is opened under this name. It only goes into the messages, and both sides must use the
// same one, since the messages of faults are compared as whole strings.
const QString Path = QStringLiteral("/fuzz/input.xml");

void Require(bool condition, const char* what)
{
    memoral::fuzz::Require(condition, "treewalk_fuzz", what);
}

// Why a file was refused, as far as the two readers can be compared.
enum class Kind
{
    Read,
    NotWellFormed, // an error libxml2 reported
    TooDeep,
    Crowded, // an element with more attributes than the format's
    Declarations,
    NoRoot,
    Fault, // in the catalogue: the messages are compared
    // FromReader also gives this kind to a refusal whose wording it does not recognise, and the
    // entry point then compares nothing. A reworded message in the reader therefore needs the same
    // change in FromReader.
    OutOfMemory,
};

// Sections are filled only when kind is Read. The reader's side keeps a message for every refusal,
// the tree's side only for a Fault, so messages can be compared for that kind alone.
struct Outcome
{
    Kind kind = Kind::Read;
    Sections sections;
    std::string message;
};

Outcome FromReader(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    try {
        questionfile::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), Path,
            outcome.sections);
        return outcome;
    } catch (const Error& error) {
        outcome.message = error.what();
    }
    // Parse fills the sections it is given as an out parameter and may throw midway; clearing them
    // keeps a refused file from carrying part of a catalogue into the comparison.
    outcome.sections.clear();
    const QString m = QString::fromStdString(outcome.message);
    const QString file = questionfile::Quoted(Path);
    // All refusals arrive as the same Error type, so the kind is told from the wording. The fault
    // prefix is tested first: a fault can quote text out of the file itself, and that text might
    // contain one of the phrases searched for further down.
    if (m.startsWith(QStringLiteral("Ошибка в файле опросов "))) {
        outcome.kind = Kind::Fault;
    } else if (m.startsWith(
                   QStringLiteral("Файл %1 не является правильным XML-документом").arg(file))) {
        outcome.kind = Kind::NotWellFormed;
    } else if (m.contains(QStringLiteral("элементы вложены глубже"))) {
        outcome.kind = Kind::TooDeep;
    } else if (m.contains(QStringLiteral("атрибутов, а у элементов файла опросов"))) {
        outcome.kind = Kind::Crowded;
    } else if (m.contains(QStringLiteral("объявляет сущности или атрибуты"))) {
        outcome.kind = Kind::Declarations;
    } else if (m.contains(QStringLiteral("не содержит корневого элемента"))) {
        outcome.kind = Kind::NoRoot;
    } else {
        outcome.kind = Kind::OutOfMemory;
    }
    return outcome;
}

// ---- The walk over the tree ---------------------------------------------------------------

struct Fault
{
    // Thrown by Walk and caught in FromTree. The message is the complete sentence, file name and
    // position included, ready to be compared with the reader's.
    QString message;
};

// A global, because OnError does not use its context argument. FromTree clears it before each
// parse; otherwise one broken input would mark every later one as broken.
bool errorSeen = false;

void OnError(void*, xmlErrorPtr error)
{
    // Warnings lie below XML_ERR_ERROR and do not make a file broken.
    if (error != nullptr && error->level >= XML_ERR_ERROR) {
        errorSeen = true;
    }
}

// These words end up inside compared messages, so they must be the reader's own, letter for
// letter.
QString KindName(const xmlNode* node)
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
        return QStringLiteral("элемент");
    }
}

// Whitespace-only text the tree builder kept (after a character reference, say) is no child
// node that counts either: the format says such text is dropped.
bool IsBlankText(const xmlNode* node)
{
    // A CDATA section has a node type of its own, so it counts as a child even when it holds only
    // blanks. A text node with null or empty content is blank.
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

// The search begins at the given node itself, so callers pass the first child or child->next;
// passing child would return the same node again. Null gives null, which ends the loops.
const xmlNode* NextCounted(const xmlNode* node)
{
    while (node != nullptr && IsBlankText(node)) {
        node = node->next;
    }
    return node;
}

// The attribute of node that is neither one of names nor one of XML's own, as the file
// names it; empty when there is none.
QString UnknownAttribute(const xmlNode* node, std::initializer_list<const char*> names)
{
    // Attributes are taken in the order of the list, and the first unknown one is returned, since
    // only one can appear in the message.
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        const char* name = reinterpret_cast<const char*>(a->name);
        if (a->ns == nullptr) {
            if (std::none_of(names.begin(), names.end(),
                    [&](const char* known) { return std::strcmp(name, known) == 0; })) {
                return QString::fromUtf8(name);
            }
            continue;
        }
        // A prefixed attribute is never matched against names: a:Name is unknown even where Name
        // is allowed, and is reported with its prefix. Only space, lang, id and base under the xml
        // prefix pass.
        const char* prefix = reinterpret_cast<const char*>(a->ns->prefix);
        const bool xml = prefix != nullptr && std::strcmp(prefix, "xml") == 0;
        if (!xml
            || (std::strcmp(name, "space") != 0 && std::strcmp(name, "lang") != 0
                && std::strcmp(name, "id") != 0 && std::strcmp(name, "base") != 0)) {
            return QString::fromUtf8(prefix ? prefix : "") + u':' + QString::fromUtf8(name);
        }
    }
    return {};
}

// Reads a catalogue out of a finished tree and stops at the first fault. The members hold the
// position of the node being read, so Fail can name it without being told; they must be set before
// any check of that node. The order of the checks matters as much as their wording, because with
// two faults in a file the one met first decides the message that is compared.
class Walk
{
public:
    Sections Read(const xmlNode* root)
    {
        // This message is built by hand because no section has been entered yet: Fail would name
        // section 0.
        if (const QString unknown = UnknownAttribute(root, {}); !unknown.isEmpty()) {
            throw Fault { QStringLiteral("Ошибка в файле опросов %1 (строка %2): неизвестный "
                                         "атрибут «%3» у корневого элемента (у него атрибутов "
                                         "не бывает).")
                              .arg(questionfile::Quoted(Path), QString::number(xmlGetLineNo(root)),
                                  unknown) };
        }
        Sections out;
        for (const xmlNode* child = NextCounted(root->children); child != nullptr;
             child = NextCounted(child->next)) {
            // The number goes up before the node type is checked, so a comment standing in place
            // of the second section is reported as section 2.
            ++section_;
            question_ = 0;
            line_ = static_cast<int>(xmlGetLineNo(child));
            if (child->type != XML_ELEMENT_NODE) {
                Fail(QStringLiteral("вместо элемента раздела — %1").arg(KindName(child)));
            }
            out.push_back(Section(child));
        }
        return out;
    }

private:
    TTheme Section(const xmlNode* node)
    {
        TTheme theme;
        // Enabled is accepted here but its value is not read; the count of enabled questions comes
        // from the questions' own Ena.
        if (const QString unknown = UnknownAttribute(node, { "Name", "Size", "Enabled", "Root" });
            !unknown.isEmpty()) {
            Fail(QStringLiteral("неизвестный атрибут «%1» (у раздела бывают только Name, Size, "
                                "Enabled и Root)")
                     .arg(unknown));
        }
        theme.Name = Text(node, "Name");
        const int32_t size = Integer(node, "Size");
        const int32_t root = Integer(node, "Root");
        // A negative Root is no fault and is read as 0, whereas a negative Size is refused just
        // below.
        theme.Root = root < 0 ? 0 : root;
        if (size < 0) {
            Fail(QStringLiteral("отрицательное число вопросов (Size=\"%1\")").arg(size));
        }
        // Children are counted before any question is read, so a section with too few of them is
        // refused for that and not for a fault in its first question. The count also guarantees
        // that child is not null anywhere in the loop below. Surplus children are ignored: with
        // Size 2 and three children, the first two are read and the third is not looked at.
        int32_t children = 0;
        for (const xmlNode* c = NextCounted(node->children); c != nullptr;
             c = NextCounted(c->next)) {
            ++children;
        }
        if (children < size) {
            Fail(QStringLiteral("указано вопросов: %1, а дочерних узлов только %2")
                     .arg(size)
                     .arg(children));
        }
        const xmlNode* child = NextCounted(node->children);
        for (int32_t k = 0; k < size; ++k, child = NextCounted(child->next)) {
            // Position first, checks after: question numbers in messages start at 1, and the line
            // is that of the question and no longer that of the section.
            question_ = k + 1;
            line_ = static_cast<int>(xmlGetLineNo(child));
            if (child->type != XML_ELEMENT_NODE) {
                Fail(QStringLiteral("вместо элемента вопроса — %1").arg(KindName(child)));
            }
            if (const QString unknown = UnknownAttribute(child, { "Que", "Ans", "Sco", "Ena" });
                !unknown.isEmpty()) {
                Fail(QStringLiteral("неизвестный атрибут «%1» (у вопроса бывают только Que, "
                                    "Ans, Sco и Ena)")
                         .arg(unknown));
            }
            TTest test;
            test.Que = Text(child, "Que");
            test.Ans = Text(child, "Ans");
            test.Sco = Integer(child, "Sco");
            test.Ena = Boolean(child, "Ena");
            theme.EnabledCount += test.Ena ? 1 : 0;
            theme.Tests.push_back(std::move(test));
        }
        // Back to 0, which Fail takes as being outside any question.
        question_ = 0;
        return theme;
    }

    // The value of an attribute without a namespace, as UTF-8.
    std::string Value(const xmlNode* node, const char* name) const
    {
        for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            if (a->ns == nullptr
                && std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0) {
                // libxml2 allocates this string, so it is copied into s and then released with
                // xmlFree, which accepts null as well.
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
                std::string s = value ? reinterpret_cast<const char*>(value) : "";
                xmlFree(value);
                return s;
            }
        }
        // Fail does not return, so no value is needed after it. An attribute that is present but
        // empty does not get here; it gives an empty string.
        Fail(QStringLiteral("нет атрибута «%1»").arg(QLatin1StringView(name)));
    }

    // Keeps messages short: a value of 41 UTF-16 units is shown as its first 40 and an ellipsis,
    // one of 40 is shown whole. The cut has to fall where the reader's does.
    static QString Shown(const std::string& v)
    {
        QString s = QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
        return s.size() > 40 ? s.left(40) + QStringLiteral("…") : s;
    }

    std::string Text(const xmlNode* node, const char* name) const
    {
        std::string out;
        // Going through code points makes each character exactly one byte: a character outside the
        // basic plane becomes one question mark, where its two UTF-16 halves would become two.
        for (const char32_t ch : QString::fromStdString(Value(node, name)).toUcs4()) {
            int b = -1;
            // Control bytes are stored as characters from ControlEscapeBase upwards, so
            // ControlEscapeBase + 9 gives byte 9, a tab. This range is tested before the CP1251
            // conversion, and what neither of them knows becomes a question mark.
            if (ch >= questionfile::ControlEscapeBase
                && ch < questionfile::ControlEscapeBase + 0x20) {
                b = static_cast<int>(ch - questionfile::ControlEscapeBase);
            } else {
                b = UnicodeToCp1251(ch);
            }
            out += b < 0 ? '?' : static_cast<char>(b);
        }
        return out;
    }

    // Accepts an optional sign and decimal digits, nothing else: +7 and 007 both give 7, while an
    // empty value, a lone sign or a blank before the digits is a fault.
    int32_t Integer(const xmlNode* node, const char* name) const
    {
        const std::string v = Value(node, name);
        bool ok = !v.empty();
        int64_t magnitude = 0;
        size_t at = !v.empty() && (v[0] == '+' || v[0] == '-') ? 1 : 0;
        ok = ok && at < v.size();
        for (; ok && at < v.size(); ++at) {
            ok = v[at] >= '0' && v[at] <= '9';
            magnitude = magnitude * 10 + (v[at] - '0');
            // Checking the bound after each digit ends the loop as soon as the number is too
            // large, so magnitude cannot overflow 64 bits however long the value is. The bound is
            // one above INT32_MAX to let -2147483648 through; 2147483648 without the minus passes
            // here and is refused by the test of value after the loop.
            ok = ok && magnitude <= int64_t(INT32_MAX) + 1;
        }
        const int64_t value = !v.empty() && v[0] == '-' ? -magnitude : magnitude;
        if (!ok || value > INT32_MAX) {
            Fail(QStringLiteral("значение «%1» атрибута «%2» не является целым числом")
                     .arg(Shown(v), QLatin1StringView(name)));
        }
        return static_cast<int32_t>(value);
    }

    bool Boolean(const xmlNode* node, const char* name) const
    {
        const std::string v = Value(node, name);
        const QString word = QString::fromStdString(v);
        // The byte length is checked as well because comparing without case folds some other
        // letters onto ASCII ones: the long s matches s, but takes two bytes in UTF-8, so such a
        // word is longer than the plain one.
        if (word.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0 && v.size() == 4) {
            return true;
        }
        if (word.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0 && v.size() == 5) {
            return false;
        }
        // Any signed run of digits is accepted, of whatever length, since no number is computed:
        // 10 and -3 are true, 000 and -0 are false, and a lone sign is a fault.
        size_t at = !v.empty() && (v[0] == '+' || v[0] == '-') ? 1 : 0;
        bool digits = at < v.size();
        bool zero = true;
        for (; digits && at < v.size(); ++at) {
            digits = v[at] >= '0' && v[at] <= '9';
            zero = zero && v[at] == '0';
        }
        if (!digits) {
            Fail(QStringLiteral("значение «%1» атрибута «%2» не является логическим (True, False "
                                "или число)")
                     .arg(Shown(v), QLatin1StringView(name)));
        }
        return !zero;
    }

    [[noreturn]] void Fail(const QString& what) const
    {
        QString where = QStringLiteral("раздел %1").arg(section_);
        if (question_ > 0) {
            where += QStringLiteral(", вопрос %1").arg(question_);
        }
        if (line_ > 0) {
            where += QStringLiteral(", строка %1").arg(line_);
        }
        throw Fault { QStringLiteral("Ошибка в файле опросов %1 (%2): %3.")
                          .arg(questionfile::Quoted(Path), where, what) };
    }

    int section_ = 0;
    int question_ = 0;
    int line_ = 0;
};

// Counts levels of elements with the node itself as level 1; text, comments and other nodes add
// none.
int Depth(const xmlNode* node)
{
    int deepest = 0;
    for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            deepest = std::max(deepest, Depth(c));
        }
    }
    return deepest + 1;
}

// The most attributes and namespace declarations an element of the tree carries.
int MostAttributes(const xmlNode* node)
{
    int own = 0;
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        ++own;
    }
    // libxml2 keeps namespace declarations in a list apart from the attributes, so both are added
    // up: an element with Name and one xmlns declaration counts as 2.
    for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
        ++own;
    }
    for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            own = std::max(own, MostAttributes(c));
        }
    }
    return own;
}

bool DeclaresEntitiesOrAttributes(const xmlDoc* doc)
{
    // Either subset may be null. Element and notation declarations do not count here, only those
    // of entities and attributes.
    for (const xmlDtd* dtd : { doc->intSubset, doc->extSubset }) {
        for (const xmlNode* d = dtd ? dtd->children : nullptr; d != nullptr; d = d->next) {
            if (d->type == XML_ENTITY_DECL || d->type == XML_ATTRIBUTE_DECL) {
                return true;
            }
        }
    }
    return false;
}

bool HasByteOrderMark(const std::uint8_t* data, std::size_t size)
{
    // The size is tested before each comparison, so an input of one or no bytes is not read past
    // its end.
    return (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        || (size >= 2
            && (std::memcmp(data, "\xFF\xFE", 2) == 0 || std::memcmp(data, "\xFE\xFF", 2) == 0));
}

// What the walk over the tree gives.
Outcome FromTree(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    // Errors are taken as the context reports them, as the reader takes them: the encoder's
    // own complaints (a byte its encoding lacks after the end of the root, say) reach only
    // libxml2's global handler, and the parse itself decides whether they matter.
    errorSeen = false;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        outcome.kind = Kind::OutOfMemory;
        return outcome;
    }
    // The handler is set on this context only, and before the parse starts, so that errors from
    // the first byte on are seen.
    ctxt->sax->serror = OnError;
    // NOBLANKS drops the whitespace between elements and HUGE lifts libxml2's own limits, leaving
    // the depth check below to decide. BIG_LINES keeps line numbers above 65535 exact, which the
    // messages need. With a byte order mark, the encoding named in the XML declaration is ignored.
    const int options = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_BIG_LINES
        | (HasByteOrderMark(data, size) ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, reinterpret_cast<const char*>(data),
        static_cast<int>(size), nullptr, nullptr, options);
    // Taken before the context is freed. The document is separate from the context and stays valid
    // until xmlFreeDoc, which is called on both ways out and accepts null.
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    if (doc == nullptr || !wellFormed || errorSeen) {
        xmlFreeDoc(doc);
        outcome.kind = Kind::NotWellFormed;
        return outcome;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    // A file may be refusable on several grounds, and the order of these tests picks the one
    // reported. The null test has to stand before Depth, which dereferences its argument.
    if (root != nullptr && MostAttributes(root) > questionfile::MaxAttributes) {
        outcome.kind = Kind::Crowded;
    } else if (DeclaresEntitiesOrAttributes(doc)) {
        outcome.kind = Kind::Declarations;
    } else if (root == nullptr) {
        outcome.kind = Kind::NoRoot;
    } else if (Depth(root) > 16) {
        // The root is level 1, so a file of 16 levels is read and one of 17 is too deep.
        outcome.kind = Kind::TooDeep;
    } else {
        try {
            // Read returns its own copy of every text, so the tree can be freed afterwards. On a
            // fault nothing is assigned and sections stays empty; catching the fault here also
            // lets control reach the xmlFreeDoc below.
            outcome.sections = Walk().Read(root);
        } catch (const Fault& fault) {
            outcome.kind = Kind::Fault;
            outcome.message = fault.message.toStdString();
        }
    }
    xmlFreeDoc(doc);
    return outcome;
}

// libxml2's global complaints (the encoder's) would only flood the fuzzer's output.
void Silent(void*, const char*, ...) { }

} // namespace

// libFuzzer calls this once, before the first input. The encoding has to be registered by then,
// because libxml2 looks it up while parsing.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCp1251XmlEncoding();
    xmlSetGenericErrorFunc(nullptr, Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Outcome reader = FromReader(data, size);
    if (reader.kind == Kind::OutOfMemory) {
        return 0;
    }
    const Outcome tree = FromTree(data, size);
    if (tree.kind == Kind::OutOfMemory) {
        return 0;
    }
    if (tree.kind == Kind::NotWellFormed) {
        // The reader stops at a declaration, a deep element or a crowded one before it sees
        // a later error.
        Require(reader.kind == Kind::NotWellFormed || reader.kind == Kind::TooDeep
                || reader.kind == Kind::Declarations || reader.kind == Kind::Crowded,
            "the tree builder refuses a file the reader does not find broken");
        return 0;
    }
    // From here on the tree was built without errors, so a crowded element the reader reports must
    // be in it too.
    if (reader.kind == Kind::Crowded) {
        Require(tree.kind == Kind::Crowded, "the reader finds a crowded element the tree lacks");
        return 0;
    }
    if (tree.kind == Kind::Crowded) {
        // In an encoding the look before the parse cannot read, the reader counts as libxml2
        // goes, and may stop at a declaration or a deep element first; a declared default
        // may also add to the tree what the file does not hold.
        Require(reader.kind == Kind::TooDeep || reader.kind == Kind::Declarations,
            "the tree has a crowded element the reader does not refuse");
        return 0;
    }
    // This also catches a file the reader calls broken although libxml2 built its tree without an
    // error. The numbers printed are positions in Kind, starting with 0 for Read.
    if (reader.kind != tree.kind) {
        std::fprintf(stderr, "treewalk_fuzz: reader %d (%s), tree %d (%s)\n",
            static_cast<int>(reader.kind), reader.message.c_str(), static_cast<int>(tree.kind),
            tree.message.c_str());
        Require(false, "the reader and the tree walk disagree on the file");
    }
    if (reader.kind == Kind::Fault && reader.message != tree.message) {
        std::fprintf(stderr, "treewalk_fuzz: reader: %s\ntreewalk_fuzz: tree:   %s\n",
            reader.message.c_str(), tree.message.c_str());
        Require(false, "the reader and the tree walk find other faults");
    }
    // After a refusal both catalogues are empty and equal, so this tests something only when both
    // sides read the file.
    Require(reader.sections == tree.sections, "the reader and the tree walk read other catalogues");
    return 0;
}
