#pragma once

// What the question file reader learns of a file's encoding before libxml2 reads it. Not
// for other users.

#include <QByteArray>
#include <QString>

namespace memoral::questionfile {

// UTF-8, UTF-16 LE or UTF-16 BE.
bool HasByteOrderMark(const QByteArray& data);

// The encoding an XML declaration right after a UTF-8 byte-order mark names, when it is
// not UTF-8 itself: the one the mark overrides. Empty otherwise.
QString EncodingUnderUtf8Mark(const QByteArray& data);

} // namespace memoral::questionfile
