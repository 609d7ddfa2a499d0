/*
 * Collects what the readers find into one Imported and words the message shown after an import.
 * ImportBuilder keeps the sections in a list and an index from path to position: Section hands out
 * positions, and Add stores converted questions under them or passes the item to Skip. Sections
 * are only appended, so a position holds until Take moves the result out and starts afresh. Tables
 * do not pass through the builder; FromTable puts their report into the same structure, and
 * ImportMessage chooses its wording by format.
 */
#include "core/imports/imported.h"

#include "core/system/cp1251.h"
#include "core/system/progress.h"
#include "core/table/questiontable.h"

namespace memoral {

namespace {

// The most sections the message names one by one.
constexpr size_t MaxListedSections = 20;

// Breaks and tabs are replaced one for one, so "\tD\r\nE" becomes " D  E" and is then trimmed to
// "D  E" with both inner blanks kept. Emptiness is tested after trimming, so a name of blanks
// alone gets the default name too.
std::string StoredName(const QString& name)
{
    QString flat = name;
    for (QChar& ch : flat) {
        if (ch == u'\r' || ch == u'\n' || ch == u'\t')
            ch = u' ';
    }
    std::string stored = ImportedText(ToCp1251(flat));
    return stored.empty() ? ToCp1251(QStringLiteral("Без названия")) : stored;
}

// Joins the stored names for display: { "Языки", "Французский" } reads "Языки › Французский".
QString PathText(const std::vector<std::string>& path)
{
    QStringList names;
    for (const std::string& name : path)
        names.push_back(FromCp1251(name));
    return names.join(QStringLiteral(" › "));
}

} // namespace

size_t Imported::QuestionCount() const
{
    size_t count = 0;
    for (const ImportedSection& section : sections)
        count += section.questions.size();
    return count;
}

ImportBuilder::ImportBuilder(ImportFormat format)
{
    result_.format = format;
    // Makes the chosen section at once, so position 0 is valid for Add before any call of Section.
    Section({});
}

size_t ImportBuilder::Section(const QStringList& path)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(path.size()));
    for (const QString& name : path)
        names.push_back(StoredName(name));
    // Parents first, so every path's parent is listed before it.
    size_t at = 0;
    // Runs from depth 0 up to the full length: { "A", "B" } looks up {}, { "A" } and { "A", "B" }
    // in turn, and the last one found or made is the result.
    for (size_t depth = 0; depth <= names.size(); ++depth) {
        std::vector<std::string> prefix(names.begin(), names.begin() + static_cast<long>(depth));
        // The size before the append is the position the new section will take. The map copies the
        // prefix as its key, which leaves the original free to be moved into the section.
        const auto [it, made] = index_.try_emplace(prefix, result_.sections.size());
        if (made)
            result_.sections.push_back({ std::move(prefix), {} });
        at = it->second;
    }
    return at;
}

// The section must be 0 or a position returned by Section since the last Take, because it indexes
// the list directly.
bool ImportBuilder::Add(size_t section, const QString& question, const QString& answer,
    int32_t score, const QString& place)
{
    // Every reader comes here for each item: a cancel of a long read is heard here.
    if (++items_ % 4096 == 0)
        CheckReadCancelled();
    // An exact conversion gives nothing when a character has no byte; the text is then converted
    // again with "?" in that place.
    std::optional<std::string> que = ToCp1251Exactly(question);
    std::optional<std::string> ans = ToCp1251Exactly(answer);
    // One flag for both texts, so a question that lost characters in both is counted once, and
    // only if it is added.
    const bool lost = !que || !ans;
    std::string storedQue = ImportedText(que ? std::move(*que) : ToCp1251(question));
    std::string storedAns = ImportedText(ans ? std::move(*ans) : ToCp1251(answer));
    // The question is tested first: an item with both texts empty is reported as having no
    // question.
    if (storedQue.empty()) {
        Skip(place, QStringLiteral("нет вопроса"));
        return false;
    }
    if (storedAns.empty()) {
        Skip(place, QStringLiteral("нет ответа"));
        return false;
    }
    result_.sections[section].questions.push_back(
        { std::move(storedQue), std::move(storedAns), score, true });
    ++questions_;
    if (lost)
        ++result_.replacedTexts;
    return true;
}

void ImportBuilder::Skip(const QString& place, const QString& reason)
{
    // The count goes on past the limit of the list, and the message works out from the difference
    // how many items it leaves unnamed.
    ++result_.skippedCount;
    if (result_.skipped.size() < static_cast<size_t>(Imported::MaxListedSkips))
        result_.skipped.push_back({ place, reason });
}

Imported ImportBuilder::Take()
{
    // The format is carried over so that the builder can be used again. The index must be cleared
    // before Section({}): an old entry for the empty path would be found there, and no chosen
    // section would be made.
    Imported taken = std::move(result_);
    result_ = Imported {};
    result_.format = taken.format;
    index_.clear();
    questions_ = 0;
    Section({});
    return taken;
}

Imported FromTable(TableImport table)
{
    Imported imported;
    imported.format = ImportFormat::Table;
    // The table is taken by value, so its questions can be moved rather than copied.
    imported.sections.push_back({ {}, std::move(table.questions) });
    for (const SkippedLine& line : table.skipped)
        imported.skipped.push_back(
            { QStringLiteral("Строка %1").arg(line.line), SkipReasonText(line.reason) });
    imported.skippedCount = table.skippedCount;
    imported.replacedTexts = table.replacedLines;
    return imported;
}

QString ImportMessage(const Imported& imported)
{
    QString text = QStringLiteral("Добавлено вопросов: %1.").arg(imported.QuestionCount());
    // The sections below the chosen one, each with what it got; a table has none.
    size_t listed = 0;
    // Counts every section below the chosen one, while listed stops at the limit: with 23
    // sections, 20 are named and the closing line says 3 more.
    size_t named = 0;
    for (const ImportedSection& section : imported.sections) {
        if (section.path.empty())
            continue;
        ++named;
        if (listed < MaxListedSections) {
            text += QStringLiteral("\rРаздел «%1»: %2.")
                        .arg(PathText(section.path))
                        .arg(section.questions.size());
            ++listed;
        }
    }
    if (named > listed)
        text += QStringLiteral("\r… и ещё разделов: %1.").arg(named - listed);
    // The chosen section gets a line only beside named ones and only when it received something;
    // otherwise the total already says it all.
    if (named > 0 && !imported.sections.empty() && imported.sections.front().path.empty()
        && !imported.sections.front().questions.empty()) {
        text += QStringLiteral("\rВ выбранный раздел: %1.")
                    .arg(imported.sections.front().questions.size());
    }
    if (imported.skippedCount > 0) {
        const bool lines
            = imported.format == ImportFormat::Table || imported.format == ImportFormat::AnkiText;
        text += lines ? QStringLiteral("\rПропущено строк: %1.").arg(imported.skippedCount)
                      : QStringLiteral("\rПропущено записей: %1.").arg(imported.skippedCount);
        for (const ImportedSkip& skipped : imported.skipped)
            text += QStringLiteral("\r%1: %2.").arg(skipped.place, skipped.reason);
        // With 12 items skipped and 10 in the list, this adds a line for the other 2.
        if (const int more = imported.skippedCount - static_cast<int>(imported.skipped.size());
            more > 0)
            text += QStringLiteral("\r… и ещё %1.").arg(more);
    }
    if (imported.notesWithMedia > 0) {
        text += QStringLiteral("\rЗаметок с картинками, звуками или видео: %1 (сами файлы не "
                               "переносятся).")
                    .arg(imported.notesWithMedia);
    }
    // A table counts lines here and the other formats count questions, hence the two wordings.
    if (imported.replacedTexts > 0) {
        text += imported.format == ImportFormat::Table
            ? QStringLiteral("\rСтрок со знаками, которых нет в кодировке Windows-1251 "
                             "(они заменены на «?»): %1.")
                  .arg(imported.replacedTexts)
            : QStringLiteral("\rВопросов со знаками, которых нет в кодировке Windows-1251 "
                             "(они заменены на «?»): %1.")
                  .arg(imported.replacedTexts);
    }
    return text;
}

} // namespace memoral
