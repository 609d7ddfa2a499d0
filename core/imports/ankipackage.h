#pragma once

#include "core/imports/imported.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace memoral {

// Anki's packages, ".apkg" and ".colpkg": a zip holding an SQLite collection (and media,
// which are not taken). The collection is "collection.anki21b" (zstd-compressed, decks and
// note types in tables of their own; chosen when the "meta" member says so or it is there)
// or "collection.anki21" or "collection.anki2" (decks and note types as JSON in "col"). Each
// note gives its first two fields (split at 0x1F, read as HTML), a cloze note one question
// per cloze number; a note's deck is its first card's (a filtered deck's card counts for its
// home deck), "::" making the tree. Nothing of the package is ever written to disk: the
// collection is read into memory and opened there, read-only.
//
// Hostile packages are refused in Russian, in bounded time and memory: a package over
// MaxAnkiPackageSize, a collection that unpacks to more than MaxAnkiCollectionSize or, past
// 32 MiB, more than MaxAnkiCompressionRatio times its packed size (the zip's own figures
// are not trusted: the unpacking stops there), a damaged zip or SQLite file, and a
// collection whose reading would take more than a bounded number of SQLite steps.

constexpr qint64 MaxAnkiPackageSize = qint64(1) << 30;
constexpr qint64 MaxAnkiCollectionSize = qint64(256) * 1024 * 1024;
constexpr int MaxAnkiCompressionRatio = 100;

// Throws Error when the file is no package that can be read.
Imported ReadAnkiPackageFile(const QString& path);
// The same from the package's bytes.
Imported ReadAnkiPackage(QByteArrayView bytes);

// Whether the bytes begin as a zip archive.
bool LooksLikeZip(QByteArrayView bytes);

} // namespace memoral
