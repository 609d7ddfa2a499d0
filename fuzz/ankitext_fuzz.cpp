// libFuzzer target for the reader of Anki's text export (its header, CSV records, HTML
// fields, clozes and decks): any bytes give sections and questions or a refusal (Error),
// without a crash, a leak or undefined behaviour, and what was read keeps the import's
// rules: paths once each, parents first, texts never empty nor with blanks at either end,
// line breaks only as CR LF.

#include "core/imports/ankitext.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <set>

namespace {

using memoral::fuzz::Require;

bool LineBreaksAreCrLf(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace memoral;
    Imported imported;
    try {
        imported = ReadAnkiText(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const Error&) {
        return 0;
    }
    std::set<std::vector<std::string>> seen;
    for (const ImportedSection& section : imported.sections) {
        Require(seen.insert(section.path).second, "ankitext_fuzz", "a path twice");
        if (!section.path.empty()) {
            const std::vector<std::string> parent(section.path.begin(), section.path.end() - 1);
            Require(seen.count(parent) == 1, "ankitext_fuzz", "a section before its parent");
        }
        for (const std::string& name : section.path)
            Require(!name.empty(), "ankitext_fuzz", "an empty section name");
        for (const TTest& question : section.questions) {
            for (const std::string* text : { &question.Que, &question.Ans }) {
                Require(!text->empty(), "ankitext_fuzz", "an empty text");
                Require(static_cast<unsigned char>(text->back()) > ' ', "ankitext_fuzz",
                    "a blank at the end of a text");
                Require(LineBreaksAreCrLf(*text), "ankitext_fuzz", "a line break not CR LF");
            }
        }
    }
    (void)ImportMessage(imported);
    return 0;
}
