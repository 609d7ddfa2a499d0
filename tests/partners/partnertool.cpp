// The program's import and KVTML export on the command line, for the partner checks:
//   memoral_partner_tool import FILE           -> one line per question, in UTF-8:
//                                                 path (names joined by "::"), question,
//                                                 answer, score, tab-separated (line breaks
//                                                 as "\n"), then "#media N" and "#skipped N"
//   memoral_partner_tool kvtml FILE TITLE N    -> N questions "вопрос i" / "ответ i" (score i
//                                                 mod 8) written as KVTML titled TITLE
//   memoral_partner_tool table FILE            -> the table export (by FILE's suffix) of
//                                                 texts a spreadsheet takes for formulas

#include "core/imports/importfile.h"
#include "core/imports/kvtml.h"
#include "core/system/atomicfile.h"
#include "core/system/cp1251.h"
#include "core/system/error.h"
#include "core/table/questiontable.h"

#include <QFileInfo>

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace memoral;

std::string Shown(const std::string& text)
{
    std::string utf8 = Cp1251ToUtf8(text);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        if (utf8[i] == '\n')
            out += "\\n";
        else if (utf8[i] == '\t')
            out += "\\t";
        else
            out += utf8[i];
    }
    return out;
}

int Import(const char* file)
{
    const Imported imported = ReadImportFile(QString::fromLocal8Bit(file));
    for (const ImportedSection& section : imported.sections) {
        std::string path;
        for (const std::string& name : section.path)
            path += (path.empty() ? "" : "::") + Shown(name);
        for (const TTest& question : section.questions)
            std::printf("%s\t%s\t%s\t%d\n", path.c_str(), Shown(question.Que).c_str(),
                Shown(question.Ans).c_str(), question.Sco);
    }
    std::printf("#media %d\n#skipped %d\n", imported.notesWithMedia, imported.skippedCount);
    return 0;
}

int Kvtml(const char* file, const char* title, int count)
{
    std::vector<TTest> questions;
    for (int i = 1; i <= count; ++i)
        questions.push_back({ Utf8ToCp1251("вопрос " + std::to_string(i)),
            Utf8ToCp1251("ответ " + std::to_string(i)), i % 8, true });
    std::vector<const TTest*> pointers;
    for (const TTest& question : questions)
        pointers.push_back(&question);
    QString error;
    if (!WriteKvtmlFile(QString::fromLocal8Bit(file), pointers, Utf8ToCp1251(title), &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}

int Table(const char* file)
{
    const char* const texts[][2] = { { "=1+2", "-минус" }, { "+7 999", "@дом" },
        { "'=уже с апострофом", "'просто" }, { "Две строки", "первая\r\nвторая" },
        { "Он сказал \"да\", потом; ушёл", "обычный" } };
    std::vector<TTest> questions;
    int score = -2;
    for (const auto& [que, ans] : texts)
        questions.push_back({ Utf8ToCp1251(que), Utf8ToCp1251(ans), score++, true });
    std::vector<const TTest*> pointers;
    for (const TTest& question : questions)
        pointers.push_back(&question);
    const QString path = QString::fromLocal8Bit(file);
    QString error;
    if (!WriteFileAtomically(
            path, WriteQuestionTable(pointers, QFileInfo(path).suffix()), &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "import")
            return Import(argv[2]);
        if (argc == 3 && std::string(argv[1]) == "table")
            return Table(argv[2]);
        if (argc == 5 && std::string(argv[1]) == "kvtml")
            return Kvtml(argv[2], argv[3], std::stoi(argv[4]));
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(
        stderr, "usage: memoral_partner_tool import FILE | kvtml FILE TITLE N | table FILE\n");
    return 2;
}
