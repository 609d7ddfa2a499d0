#pragma once

#include "core/bank/questionbank.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace memoral {

struct TableImport;

// What an import read, before anything of it reaches the catalogue: sections as a tree of
// names below the section the user chose, each with its questions, and the report the
// import's message is made of.

enum class ImportFormat
{
    Table,
    AnkiText,
    AnkiPackage,
    Kvtml,
};

struct ImportedSection
{
    // The names on the way from the chosen section, in Windows-1251; empty for the chosen
    // section itself.
    std::vector<std::string> path;
    // Checked, texts in their imported form (ImportedText), never empty.
    std::vector<TTest> questions;
};

struct ImportedSkip
{
    QString place; // "Строка 12", "Запись 3", "Заметка 5"
    QString reason; // "нет ответа"
};

struct Imported
{
    ImportFormat format = ImportFormat::Table;
    // Each path once, a parent before its children, in the order the file gives them; the
    // first is the chosen section itself (its path empty), even when it gets nothing.
    std::vector<ImportedSection> sections;
    // The first skipped items (at most MaxListedSkips), and how many were skipped in all.
    std::vector<ImportedSkip> skipped;
    int skippedCount = 0;
    // Questions (for a table: lines) with characters Windows-1251 has no byte for.
    int replacedTexts = 0;
    // Notes that referred to pictures, sounds or videos, which are not taken.
    int notesWithMedia = 0;

    static constexpr int MaxListedSkips = 10;

    size_t QuestionCount() const;
};

// Builds an Imported as a reader goes: sections are made on first use, with their parents.
class ImportBuilder
{
public:
    explicit ImportBuilder(ImportFormat format);

    // The section at this path of names (each trimmed, line breaks as blanks; an empty name
    // becomes "Без названия"), made with its parents where missing; {} is the chosen section.
    size_t Section(const QStringList& path);
    // Adds a checked question in its imported form, or skips the item at place ("нет
    // вопроса", "нет ответа") when a text is empty. True when it was added.
    bool Add(size_t section, const QString& question, const QString& answer, int32_t score,
        const QString& place);
    void Skip(const QString& place, const QString& reason);
    void NoteWithMedia() { ++result_.notesWithMedia; }
    size_t QuestionCount() const { return questions_; }

    // The result; the builder is left empty.
    Imported Take();

private:
    Imported result_;
    std::map<std::vector<std::string>, size_t> index_;
    size_t questions_ = 0;
    size_t items_ = 0;
};

// A table's import as the same result: one section, the chosen one.
Imported FromTable(TableImport table);

// The message after an import: how many questions were added, into which sections, what was
// skipped and why (the first ten), the notes whose media were left behind, and the texts
// that lost characters to "?". For a table it is the table import's message.
QString ImportMessage(const Imported& imported);

} // namespace memoral
