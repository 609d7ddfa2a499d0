// libFuzzer target for the KVTML reader: any bytes give sections and questions or a refusal
// (Error), without a crash, a leak, undefined behaviour or a read outside the file; what was
// read keeps the import's rules (paths once each, parents first, texts never empty), and a
// section's questions written as KVTML read back the same (scores as grades up to 7).

#include "core/imports/kvtml.h"
#include "core/system/error.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

namespace {

using memoral::fuzz::Require;

void Check(const QByteArray& bytes)
{
    using namespace memoral;
    Imported imported;
    try {
        imported = ReadKvtml(bytes);
    } catch (const Error&) {
        return;
    }
    Require(!imported.sections.empty() && imported.sections.front().path.empty(), "kvtml_fuzz",
        "the chosen section is not first");
    std::set<std::vector<std::string>> seen;
    for (const ImportedSection& section : imported.sections) {
        Require(seen.insert(section.path).second, "kvtml_fuzz", "a path twice");
        if (!section.path.empty()) {
            const std::vector<std::string> parent(section.path.begin(), section.path.end() - 1);
            Require(seen.count(parent) == 1, "kvtml_fuzz", "a section before its parent");
        }
        std::vector<const TTest*> questions;
        for (const TTest& question : section.questions) {
            Require(question.Ena && !question.Que.empty() && !question.Ans.empty(), "kvtml_fuzz",
                "an empty or unchecked question");
            Require(question.Sco >= 0 && question.Sco <= 7, "kvtml_fuzz", "a score no grade gives");
            questions.push_back(&question);
        }
        if (questions.empty())
            continue;
        const Imported back = ReadKvtml(WriteKvtml(questions, "t"));
        Require(back.sections.size() == 2 && back.sections[1].questions.size() == questions.size(),
            "kvtml_fuzz", "the written questions did not come back");
        for (size_t i = 0; i < questions.size(); ++i) {
            const TTest& again = back.sections[1].questions[i];
            // Control characters XML cannot hold are left out of the written file.
            const auto strip = [](std::string text) {
                text.erase(std::remove_if(text.begin(), text.end(),
                               [](char c) {
                                   return static_cast<unsigned char>(c) < 0x20 && c != '\t'
                                       && c != '\r' && c != '\n';
                               }),
                    text.end());
                return text;
            };
            Require(again.Que == strip(questions[i]->Que) && again.Ans == strip(questions[i]->Ans),
                "kvtml_fuzz", "a text changed through the writer");
            Require(again.Sco == questions[i]->Sco, "kvtml_fuzz", "a score changed");
        }
    }
    Require(imported.skipped.size() <= static_cast<size_t>(Imported::MaxListedSkips)
            && imported.skippedCount >= static_cast<int>(imported.skipped.size()),
        "kvtml_fuzz", "skips miscounted");
    (void)ImportMessage(imported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Check(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
