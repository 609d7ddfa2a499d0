#pragma once

// The question file reader's Russian texts of libxml2's errors. Not for other users.

#include <QString>

#include <libxml/xmlerror.h>

namespace memoral::questionfile {

// The Russian text of a libxml2 error, by its code; rare errors keep libxml2's own text.
// One code can stand for several faults, told apart by libxml2's message. markedOver: the
// encoding the declaration names where a UTF-8 byte-order mark overrides it, else empty.
QString XmlErrorText(const xmlError& e, const QString& markedOver);

} // namespace memoral::questionfile
