// libFuzzer target for the table import: any bytes, read as a tab-separated and as a
// comma-separated file, give questions and skipped lines without a crash, a leak or
// undefined behaviour; and what was read, exported, reads back as the same questions.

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
    const TableImport import = ReadQuestionTable(bytes, suffix);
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

    const TableImport back
        = ReadQuestionTable(WriteQuestionTable(questions), QStringLiteral("tsv"));
    Require(back.skippedCount == 0, "an exported line is skipped");
    Require(back.replacedLines == 0, "an exported character is lost");
    Require(back.questions == import.questions, "the questions changed through the export");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(bytes, QStringLiteral("tsv"));
    Check(bytes, QStringLiteral("csv"));
    return 0;
}
