#pragma once

#include "core/imports/imported.h"

#include <QByteArrayView>
#include <QStringView>

namespace memoral {

// Anki's plain-text export of notes: header lines first ("#separator:tab", "#html:true",
// "#columns:…", "#notetype column:2", "#deck column:3", "#tags column:4", "#guid column:1",
// "#deck:…"), then one note a record, quoted as CSV. The note's fields are the columns that
// are none of guid, note type, deck or tags; the first two are the question and the
// answer, read as HTML unless "#html:false". A cloze note (its note type's name holds
// "Cloze", or without a note-type column its first field holds deletions) gives one
// question per cloze number. The deck column (or "#deck:") makes sections, "::" as the
// tree. Throws Error when the bytes are no text (see DecodeTableText).
Imported ReadAnkiText(QByteArrayView bytes);

// Whether the text begins with one of the export's header lines.
bool LooksLikeAnkiText(QStringView text);

} // namespace memoral
