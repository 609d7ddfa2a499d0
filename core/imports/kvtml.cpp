/*
 * Reads and writes KVTML vocabulary files. Reading starts in Parse, which gives a libxml2 tree or
 * throws; ReadKvtml then picks Kvtml2Reader or ReadKvtml1 by the root element, and both hand their
 * items to one ImportBuilder. The lookup helpers accept a null node, so a missing element ends as
 * an empty text, which the builder reports as a skipped item. Writing puts the XML together as
 * bytes, without libxml2, in the layout the version 2 reader takes.
 */
#include "core/imports/kvtml.h"

#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>

namespace memoral {

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

// False for a null node and for text or comment nodes, so callers may pass on whatever a lookup
// gave them. The name is compared with case and without regard to a namespace.
bool Named(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE
        && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The element children of node with this name.
std::vector<const xmlNode*> Children(const xmlNode* node, const char* name)
{
    // Looks at direct children only. A null node gives an empty list, which lets calls be nested,
    // as in Children(Child(root_, "entries"), "entry"), without a test in between.
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (Named(child, name))
            found.push_back(child);
    }
    return found;
}

// The first direct child with this name, or null when there is none or the node itself is null.
const xmlNode* Child(const xmlNode* node, const char* name)
{
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (Named(child, name))
            return child;
    }
    return nullptr;
}

// libxml2 hands out these strings to be released with xmlFree, so the default deleter of
// unique_ptr would not do.
struct XmlFreer
{
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// The text of a node and its descendants (no entity is expanded: none can be declared).
QString Text(const xmlNode* node)
{
    if (!node)
        return {};
    std::unique_ptr<xmlChar, XmlFreer> content(xmlNodeGetContent(node));
    return content ? QString::fromUtf8(reinterpret_cast<const char*>(content.get())) : QString();
}

// A missing attribute and an empty one both give an empty string. A null node does too, since
// xmlGetProp returns null for it; ReadKvtml1 relies on that when an "e" has no "t".
QString Attribute(const xmlNode* node, const char* name)
{
    std::unique_ptr<xmlChar, XmlFreer> value(
        xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value.get())) : QString();
}

// A grade of 0 to 7 as the score; anything else 0.
int32_t Score(const QString& grade)
{
    // "5" gives 5, while "8", "-1", "x" and an empty text all give 0.
    bool ok = false;
    const int value = grade.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= 7 ? value : 0;
}

// What the parser's callbacks leave for Parse. It lives on Parse's stack and is reached through
// the context's _private pointer, so it is valid only while Parse runs.
struct ParseState
{
    bool declarationRefused = false;
    QString error;
    int errorLine = 0;
};

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    // Stopping at the first declaration means that no declared entity is ever stored. The flag is
    // needed because the stopped parse would otherwise look like any other broken document.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<ParseState*>(ctxt->_private)->declarationRefused = true;
    xmlStopParser(ctxt);
}

// This callback has another signature than entityDecl but needs the same context alone, so the
// other arguments are dropped.
void RefuseUnparsedEntityDecl(
    void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    RefuseEntityDecl(ctx, nullptr, 0, nullptr, nullptr, nullptr);
}

void KeepFirstError(void* data, xmlErrorPtr error)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
    auto* state = static_cast<ParseState*>(ctxt->_private);
    // Keeps the first real error and passes over warnings: later errors are often only
    // consequences of the first, and its line is the useful one.
    if (error && error->level >= XML_ERR_ERROR && state->error.isEmpty()) {
        state->error = QString::fromUtf8(error->message ? error->message : "").trimmed();
        state->errorLine = error->line;
    }
}

struct DocDeleter
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextDeleter
{
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Sets up a context with restricted callbacks, runs it once and takes the tree out. It returns a
// well-formed document or throws, never null.
std::unique_ptr<xmlDoc, DocDeleter> Parse(QByteArrayView bytes)
{
    // Comes before the cast to int below, which is sound only because the limit lies within the
    // range of int.
    if (bytes.size() > MaxKvtmlFileSize)
        Fail(QStringLiteral("Файл KVTML слишком велик: %1 МБ при пределе %2 МБ.")
                 .arg(bytes.size() / (1024 * 1024))
                 .arg(MaxKvtmlFileSize / (1024 * 1024)));
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!ctxt)
        Fail(QStringLiteral("Не удалось прочитать файл KVTML: нехватка памяти."));
    ParseState state;
    // Must be set before parsing starts, as the callbacks read it without a test.
    ctxt->_private = &state;
    // The tree builder's handler, less what could reach outside the file or expand: no
    // entity may be declared, no external subset or entity is loaded.
    xmlSAXHandler* sax = ctxt->sax;
    sax->entityDecl = RefuseEntityDecl;
    sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
    sax->externalSubset = nullptr;
    sax->resolveEntity
        = [](void*, const xmlChar*, const xmlChar*) -> xmlParserInputPtr { return nullptr; };
    // Leaves just the entities predefined by XML, such as &amp; and &lt;. Any other name finds
    // nothing.
    sax->getEntity = [](void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); };
    sax->getParameterEntity = [](void*, const xmlChar*) -> xmlEntityPtr { return nullptr; };
    sax->serror = KeepFirstError; // its data is the context (userData)
    // No NOENT, DTDLOAD, DTDATTR or XINCLUDE; no HUGE, so libxml2's own limits on depth and
    // text sizes hold.
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOWARNING);
    xmlParseDocument(ctxt.get());
    // Freeing a parser context does not free its document. Taking the tree out here gives it an
    // owner before any Fail below can throw.
    std::unique_ptr<xmlDoc, DocDeleter> doc(std::exchange(ctxt->myDoc, nullptr));
    // Tested before well-formedness, because the stopped parse fails that test too and the reader
    // would get the vaguer message.
    if (state.declarationRefused)
        Fail(QStringLiteral("Файл KVTML объявляет сущности в DTD, а такие объявления не "
                            "поддерживаются."));
    // A tree may exist even after an error, holding what was read up to then, so having a document
    // does not suffice.
    if (!doc || !ctxt->wellFormed) {
        Fail(QStringLiteral("Файл не является правильным XML-документом%1: %2.")
                 .arg(state.errorLine > 0 ? QStringLiteral(" (строка %1)").arg(state.errorLine)
                                          : QString(),
                     state.error.isEmpty() ? QStringLiteral("документ не разобран") : state.error));
    }
    return doc;
}

// One pair of texts, kept from the reading of the entries until a lesson or the final pass places
// it. The taken flag makes sure it is handed to the builder once.
struct Entry
{
    QString question;
    QString answer;
    int32_t score = 0;
    QString place;
    bool taken = false;
};

// Reads version 2, where lessons refer to entries by id. All entries are therefore collected
// first, then the lessons claim theirs, and what is left goes to the chosen section. It holds the
// root and the builder without owning them, so both must outlive it.
class Kvtml2Reader
{
public:
    Kvtml2Reader(const xmlNode* root, ImportBuilder& builder)
        : root_(root)
        , builder_(builder)
    {
    }

    void Read()
    {
        // The first two identifiers, by number; without any, 0 and 1.
        std::vector<int> ids;
        for (const xmlNode* id : Children(Child(root_, "identifiers"), "identifier")) {
            bool ok = false;
            const int n = Attribute(id, "id").toInt(&ok);
            if (ok)
                ids.push_back(n);
        }
        // Sorted as numbers and freed of repeats: identifiers 2, 0, 1 make 0 the question and 1
        // the answer, whatever their order in the file.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        first_ = ids.size() > 0 ? QString::number(ids[0]) : QStringLiteral("0");
        second_ = ids.size() > 1 ? QString::number(ids[1]) : QStringLiteral("1");

        int position = 0;
        for (const xmlNode* node : Children(Child(root_, "entries"), "entry")) {
            Entry entry;
            entry.place = QStringLiteral("Запись %1").arg(++position);
            const xmlNode* question = nullptr;
            const xmlNode* answer = nullptr;
            for (const xmlNode* translation : Children(node, "translation")) {
                const QString id = Attribute(translation, "id");
                // The first translation with a given id counts and later ones with the same id are
                // ignored. Translations into further languages match neither id and are left out.
                if (id == first_ && !question)
                    question = translation;
                else if (id == second_ && !answer)
                    answer = translation;
            }
            // A missing translation or text leaves the string empty; the entry is still kept, so
            // that Add can report it with its place.
            entry.question = Text(Child(question, "text"));
            entry.answer = Text(Child(answer, "text"));
            entry.score = GradeOf(answer, first_, question, second_);
            const QString key = Attribute(node, "id");
            order_.push_back(key);
            // With a repeated id the first entry stays. The key is then in order_ twice, but the
            // second visit finds the entry taken.
            entries_.try_emplace(key, std::move(entry));
        }
        for (const xmlNode* lesson : Children(Child(root_, "lessons"), "container"))
            ReadLesson(lesson, {});
        // Entries that no lesson claimed, in the order of the file. Each key is in the map, since
        // both are filled together above.
        for (const QString& key : order_) {
            Entry& entry = entries_[key];
            if (!entry.taken) {
                entry.taken = true;
                builder_.Add(0, entry.question, entry.answer, entry.score, entry.place);
            }
        }
    }

private:
    // The grade of the pair: the answer's translation asked from the question's, else the
    // other way round.
    static int32_t GradeOf(
        const xmlNode* answer, const QString& from, const xmlNode* question, const QString& to)
    {
        // With ids 0 and 1, the answer's grade from "0" is looked for first, then the question's
        // grade from "1".
        for (const auto& [translation, fromId] :
            { std::pair { answer, from }, std::pair { question, to } }) {
            // A grade without "fromid" fits either direction. The first fitting grade decides,
            // even when it comes out as 0; the other direction is not tried after that.
            for (const xmlNode* grade : Children(translation, "grade")) {
                const QString id = Attribute(grade, "fromid");
                if (id.isEmpty() || id == fromId)
                    return Score(Text(Child(grade, "currentgrade")));
            }
        }
        return 0;
    }

    // The path is passed by value, so a name added for one lesson does not reach its siblings.
    void ReadLesson(const xmlNode* lesson, QStringList path)
    {
        // The size is the number of lessons above this one, so the first level past the limit is
        // refused. This also bounds the recursion.
        if (path.size() >= MaxKvtmlLessonDepth)
            Fail(QStringLiteral("Уроки файла KVTML вложены глубже %1 уровней.")
                     .arg(MaxKvtmlLessonDepth));
        path.push_back(Text(Child(lesson, "name")));
        // Made before any entry is looked at, so a lesson without entries becomes a section as
        // well.
        const size_t section = builder_.Section(path);
        for (const xmlNode* ref : Children(lesson, "entry")) {
            // A reference to an unknown id is passed over in silence. An entry listed in two
            // lessons goes to the one read first.
            const auto it = entries_.find(Attribute(ref, "id"));
            if (it == entries_.end() || it->second.taken)
                continue;
            // Set whether or not Add accepts the texts; otherwise a refused entry would be
            // reported again by the next lesson or the final pass.
            it->second.taken = true;
            builder_.Add(section, it->second.question, it->second.answer, it->second.score,
                it->second.place);
        }
        for (const xmlNode* child : Children(lesson, "container"))
            ReadLesson(child, path);
    }

    const xmlNode* root_;
    ImportBuilder& builder_;
    // The ids of the question's and the answer's translations, as text because they are compared
    // with attributes.
    QString first_;
    QString second_;
    // Ids in file order, which the map below loses by sorting its keys.
    std::vector<QString> order_;
    std::map<QString, Entry> entries_;
};

// KVTML 1.x: "lesson" names its lessons by number ("desc no"), each "e" names its own ("m").
void ReadKvtml1(const xmlNode* root, ImportBuilder& builder)
{
    // Lesson names by number. If a number is given twice, the later name replaces the earlier one.
    QHash<QString, QString> lessons;
    for (const xmlNode* desc : Children(Child(root, "lesson"), "desc"))
        lessons.insert(Attribute(desc, "no"), Text(desc));
    int position = 0;
    for (const xmlNode* e : Children(root, "e")) {
        const QString place = QStringLiteral("Запись %1").arg(++position);
        const xmlNode* translation = Child(e, "t");
        // The attribute may hold several values parted by ";", of which the first is taken: "3;5"
        // gives 3, and "4" stays 4.
        const QString grade = Attribute(translation, "g").section(u';', 0, 0);
        const auto lesson = lessons.constFind(Attribute(e, "m"));
        // An "e" with no known lesson goes to the chosen section. Sections are made as items ask
        // for them, so a lesson that no "e" uses does not appear.
        const size_t section
            = lesson == lessons.constEnd() ? 0 : builder.Section(QStringList { *lesson });
        builder.Add(section, Text(Child(e, "o")), Text(translation), Score(grade), place);
    }
}

// Converts to UTF-8 first and then works byte by byte. That is sound because the bytes of a
// multi-byte character are all 0x80 or above and cannot be mistaken for a markup character.
void AppendEscaped(QByteArray& out, const std::string& text)
{
    const std::string utf8 = Cp1251ToUtf8(text);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        switch (ch) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\r':
            // CR LF and a lone CR alike: XML reads both as LF.
            out.append('\n');
            // Skips the LF of a pair, so "a\r\nb" is written with one line break, not two.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            break;
        default:
            // XML 1.0 allows no control characters below 0x20 but tab, LF and CR, so the others
            // are dropped. Without the cast, bytes from 0x80 up could compare as negative and be
            // lost.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n')
                out.append(ch);
            break;
        }
    }
}

} // namespace

bool LooksLikeKvtml(QByteArrayView bytes)
{
    // The start as ASCII: the NUL bytes of UTF-16 and a byte-order mark left out.
    QByteArray start;
    for (const char ch : bytes.first(std::min<qsizetype>(bytes.size(), 4096))) {
        if (ch != 0)
            start.append(ch);
    }
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    else if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        start.remove(0, 2);
    // Past the declaration, comments and a document type, the first element is the root.
    qsizetype at = 0;
    // Each round passes one declaration, comment or document type and moves forward, so the loop
    // ends at the first thing that is none of these, or at the end of the sample.
    for (;;) {
        while (at < start.size() && static_cast<unsigned char>(start[at]) <= ' ')
            ++at;
        if (start.sliced(at).startsWith("<?")) {
            const qsizetype end = start.indexOf("?>", at);
            // The construct does not end within the sample, so the root cannot be seen and the
            // file is not taken for KVTML. The same holds for the two cases below.
            if (end < 0)
                return false;
            at = end + 2;
        } else if (start.sliced(at).startsWith("<!--")) {
            const qsizetype end = start.indexOf("-->", at);
            if (end < 0)
                return false;
            at = end + 3;
        } else if (start.sliced(at).startsWith("<!DOCTYPE")) {
            const qsizetype end = start.indexOf('>', at);
            if (end < 0)
                return false;
            at = end + 1;
        } else {
            break;
        }
    }
    const QByteArray root = start.sliced(at);
    // The name must end here: "<kvtml>" and "<kvtml version" match, "<kvtmlx" does not. A sample
    // that stops right after the name is accepted.
    return root.startsWith("<kvtml")
        && (root.size() == 6 || root[6] == '>' || root[6] == '/'
            || static_cast<unsigned char>(root[6]) <= ' ');
}

Imported ReadKvtml(QByteArrayView bytes)
{
    // Owns the tree for the whole function; the root and every node the readers hold point into
    // it.
    const auto doc = Parse(bytes);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Named(root, "kvtml"))
        Fail(QStringLiteral("Файл не является файлом KVTML: его корневой элемент не «kvtml»."));
    ImportBuilder builder(ImportFormat::Kvtml);
    // Either sign is enough: a file with "entries" but no version is read as version 2, and so is
    // one marked "2.0" without entries, which then yields no questions.
    if (Child(root, "entries") || Attribute(root, "version").startsWith(u'2'))
        Kvtml2Reader(root, builder).Read();
    else
        ReadKvtml1(root, builder);
    return builder.Take();
}

// The pointers must not be null, and the questions are only read. Read back by ReadKvtml, the
// result is one section named after the title, with the questions in the same order.
QByteArray WriteKvtml(const std::vector<const TTest*>& questions, const std::string& title)
{
    QByteArray out;
    // A rough guess that saves reallocations, 17024 bytes for 100 questions. Longer texts simply
    // make the array grow.
    out.reserve(static_cast<qsizetype>(questions.size()) * 160 + 1024);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
               "<kvtml version=\"2.0\">\n"
               " <information>\n"
               "  <generator>Memoral</generator>\n"
               "  <title>");
    AppendEscaped(out, title);
    out.append("</title>\n"
               " </information>\n"
               " <identifiers>\n");
    // Appended as they are, since AppendEscaped expects Windows-1251 and these are already in the
    // file's encoding.
    const char* const names[] = { "Вопрос", "Ответ" };
    // Id 0 is the question and 1 the answer. The translations and "fromid" below use the same
    // numbers, and the reader sorts them into the same roles.
    for (int id = 0; id < 2; ++id) {
        out.append("  <identifier id=\"").append(QByteArray::number(id)).append("\">\n");
        out.append("   <name>").append(names[id]).append("</name>\n");
        out.append("   <locale>ru</locale>\n  </identifier>\n");
    }
    out.append(" </identifiers>\n <entries>\n");
    for (size_t i = 0; i < questions.size(); ++i) {
        const TTest& question = *questions[i];
        // The index serves as the id, so equal questions remain separate entries and the lesson
        // below can refer to each.
        out.append("  <entry id=\"").append(QByteArray::number(static_cast<qulonglong>(i)));
        out.append("\">\n   <translation id=\"0\">\n    <text>");
        AppendEscaped(out, question.Que);
        out.append("</text>\n   </translation>\n   <translation id=\"1\">\n    <text>");
        AppendEscaped(out, question.Ans);
        out.append("</text>\n");
        // A score of 0 needs no grade, because the reader gives 0 when it finds none.
        if (question.Sco > 0) {
            out.append("    <grade fromid=\"0\">\n     <currentgrade>");
            // Capped because Score turns anything above 7 into 0: a score of 9 is written as 7 and
            // not lost on reading.
            out.append(QByteArray::number(std::min(question.Sco, 7)));
            out.append("</currentgrade>\n    </grade>\n");
        }
        out.append("   </translation>\n  </entry>\n");
    }
    out.append(" </entries>\n <lessons>\n  <container>\n   <name>");
    AppendEscaped(out, title);
    out.append("</name>\n   <inpractice>true</inpractice>\n");
    // The ids must run exactly as in the entries above; the reader passes over a reference it
    // cannot find.
    for (size_t i = 0; i < questions.size(); ++i) {
        out.append("   <entry id=\"")
            .append(QByteArray::number(static_cast<qulonglong>(i)))
            .append("\"/>\n");
    }
    out.append("  </container>\n </lessons>\n</kvtml>\n");
    return out;
}

bool WriteKvtmlFile(const QString& path, const std::vector<const TTest*>& questions,
    const std::string& title, QString* error)
{
    // The whole text is built in memory before the file is touched. Success and the error text are
    // those of WriteFileAtomically.
    return WriteFileAtomically(path, WriteKvtml(questions, title), error);
}

} // namespace memoral
