// libFuzzer target for the table import: any bytes, read as a tab-separated and as a
// comma-separated file, give questions and skipped lines (or are refused as no text)
// without a crash, a leak or undefined behaviour; and what was read, exported as
// tab-separated and as comma-separated text, reads back as the same questions.

#include "core/system/error.h"
#include "core/table/questiontable.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "table_fuzz: %s\n", what);
        __builtin_trap();
    }
}

void Check(const QByteArray& bytes, const QString& suffix)
{
    using namespace memoral;
    TableImport import;
    try {
        import = ReadQuestionTable(bytes, suffix);
    } catch (const Error&) {
        Require(!DecodeTableText(bytes).refusal.isEmpty(), "an error that is no refusal");
        return;
    }
    Require(import.skipped.size() <= static_cast<size_t>(TableImport::MaxListedSkips),
        "more skipped lines listed than the message shows");
    Require(import.skippedCount >= static_cast<int>(import.skipped.size()), "skips miscounted");
    Require(import.replacedLines <= static_cast<int>(import.questions.size()),
        "more lines with replaced characters than questions");
    int lineBefore = 0;
    for (const SkippedLine& skipped : import.skipped) {
        Require(skipped.line > lineBefore, "skipped lines out of order");
        lineBefore = skipped.line;
    }
    std::vector<const TTest*> questions;
    for (const TTest& question : import.questions) {
        Require(question.Ena, "an imported question is not checked");
        Require(!question.Que.empty() && !question.Ans.empty(), "an empty text was imported");
        questions.push_back(&question);
    }
    (void)ImportMessage(import);

    for (const QString& kind : { QStringLiteral("tsv"), QStringLiteral("csv") }) {
        const QByteArray exported = WriteQuestionTable(questions, kind);
        const TableEncoding encoding = DecodeTableText(exported).encoding;
        if (encoding != TableEncoding::Utf8 && encoding != TableEncoding::Utf8WithMark) {
            // Texts of NUL characters in every second byte look like UTF-16 without a mark.
            Require(exported.count('\0') * 20 >= exported.size(), "the export is not UTF-8");
            continue;
        }
        TableImport back;
        try {
            back = ReadQuestionTable(exported, kind);
        } catch (const Error&) {
            // Only NUL characters, one in every second byte, make a table taken for UTF-16.
            Require(exported.count('\0') * 20 >= exported.size(), "the export is refused");
            continue;
        }
        Require(back.skippedCount == 0, "an exported line is skipped");
        Require(back.replacedLines == 0, "an exported character is lost");
        Require(back.questions == import.questions, "the questions changed through the export");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(bytes, QStringLiteral("tsv"));
    Check(bytes, QStringLiteral("csv"));
    return 0;
}
