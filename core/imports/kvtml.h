#pragma once

#include "core/bank/questionbank.h"
#include "core/imports/imported.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace memoral {

// KVTML, the KDE vocabulary trainers' XML.
//
// Reading: an entry's first translation is the question, its second the answer (2.0: the
// two lowest identifiers; 1.x: "o" and the first "t"); lessons become sections below the
// chosen one, their tree kept (an entry listed in several lessons goes to the first), and
// entries in no lesson go to the chosen section. The grade of the answer's translation
// (currentgrade 0 to 7, the Leitner box of the pair; 1.x: the "g" attribute of "t") becomes
// the score; other values and entries without a grade get 0. No DTD, external entity or
// network is ever loaded, entity declarations are refused, lessons may nest 64 deep.

// The largest KVTML file read; its tree is built whole in memory.
constexpr qint64 MaxKvtmlFileSize = qint64(64) * 1024 * 1024;
constexpr int MaxKvtmlLessonDepth = 64;

// Throws Error (in Russian) when the bytes are no KVTML document.
Imported ReadKvtml(QByteArrayView bytes);

// Whether the bytes begin as XML whose root element is "kvtml".
bool LooksLikeKvtml(QByteArrayView bytes);

// KVTML 2.0 of the questions, titled with title (a section's name, Windows-1251): the
// identifiers "Вопрос" and "Ответ", one entry per question, all in one lesson of that name;
// a score of 1 to 7 is written as the answer's grade (above 7 as 7; 0 and below as none).
// Line breaks are written as LF (XML reads CR LF as LF anyway); control characters XML
// cannot hold are left out.
QByteArray WriteKvtml(const std::vector<const TTest*>& questions, const std::string& title);

// The same written to path through the atomic writer; false with *error when it failed.
[[nodiscard]] bool WriteKvtmlFile(const QString& path, const std::vector<const TTest*>& questions,
    const std::string& title, QString* error = nullptr);

} // namespace memoral
