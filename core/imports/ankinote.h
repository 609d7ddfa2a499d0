#pragma once

#include "core/imports/imported.h"

#include <QString>
#include <QStringList>

namespace memoral {

// What the Anki readers share: a note's first two fields into the import.

struct AnkiNote
{
    QStringList fields; // as stored: HTML unless html is false
    QStringList deck; // the deck's names, from the top
    bool cloze = false;
    bool html = true;
    QString place; // for the report: "Строка 4", "Заметка 12"
};

// Adds the note: a cloze note as one question per cloze number, any other note as its first
// field and its second; counts it among the notes with media when a field refers to some.
void AddAnkiNote(ImportBuilder& builder, const AnkiNote& note);

// A deck name's parts: "::" separates them (or the unit separator 0x1F, as newer
// collections store them); empty parts are dropped.
QStringList AnkiDeckPath(const QString& name);

} // namespace memoral
