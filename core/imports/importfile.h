#pragma once

#include "core/imports/imported.h"

#include <QByteArrayView>
#include <QString>

namespace memoral {

// The kind of a file to import, told by its first bytes: a zip archive is an Anki package,
// XML whose root element is "kvtml" is KVTML, a text whose first line is a header of Anki's
// text export is that export, and anything else is a plain table.
ImportFormat ImportFormatOf(QByteArrayView start);

// Reads the file the import command was given, whatever its kind (ImportFormatOf; the
// suffix only tells a table's separator, as "tsv"). Throws Error naming the file when it
// cannot be read or is refused; nothing of it is kept then.
Imported ReadImportFile(const QString& path);

} // namespace memoral
