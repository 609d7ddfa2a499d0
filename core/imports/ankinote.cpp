/*
 * Feeds one Anki note into the import. AddAnkiNote reports media, picks the section of the deck
 * and adds either one question per cloze number or the first field with the second.
 */
#include "core/imports/ankinote.h"

#include "core/imports/ankihtml.h"

namespace memoral {

namespace {

PlainField Plain(const QString& field, bool html)
{
    return html ? HtmlToPlainText(field) : AnkiPlainText(field);
}

} // namespace

QStringList AnkiDeckPath(const QString& name)
{
    QString unified = name;
    unified.replace(QChar(0x1F), QStringLiteral("::"));
    QStringList parts;
    for (const QString& part : unified.split(QStringLiteral("::"))) {
        // Blank parts are dropped, but the others keep their outer blanks.
        if (!part.trimmed().isEmpty())
            parts.push_back(part);
    }
    return parts;
}

void AddAnkiNote(ImportBuilder& builder, const AnkiNote& note)
{
    bool media = false;
    // All fields are searched, also those not imported, and the note is counted once.
    for (const QString& field : note.fields)
        media = media || Plain(field, note.html).media;
    if (media)
        builder.NoteWithMedia();
    const size_t section = builder.Section(note.deck);
    const QString first = note.fields.value(0);
    if (note.cloze) {
        const std::vector<int> numbers = ClozeNumbers(first);
        if (numbers.empty()) {
            builder.Skip(note.place, QStringLiteral("в заметке с пропусками нет пропусков"));
            return;
        }
        // Clozes are cut from the stored field first; each side becomes plain text afterwards.
        for (const int number : numbers) {
            const ClozeCard card = ClozeFor(first, number);
            builder.Add(section, Plain(card.question, note.html).text,
                Plain(card.answer, note.html).text, 0, note.place);
        }
        return;
    }
    // value() gives an empty string for a missing field.
    builder.Add(section, Plain(first, note.html).text, Plain(note.fields.value(1), note.html).text,
        0, note.place);
}

} // namespace memoral
