#pragma once

// The fast path of the question file reader; not for other users.

#include "core/bank/questionbank.h"

#include <cstddef>
#include <functional>
#include <string_view>

class QFile;

namespace memoral::questionfile {

// Reads a question file straight from its Windows-1251 bytes, in any spelling XML allows
// for the format's own elements, attributes and texts: whitespace between the declaration,
// the elements and after the root, either quote character, the attributes of a section or
// a question in any order, decimal and hexadecimal character references, the five
// predefined entities, the declaration with or without standalone, and a start and end
// tag for an empty element. At the first construct outside this (a comment, a DOCTYPE,
// CDATA, a processing instruction, a byte-order mark, another encoding, an element or
// attribute the format does not have, an attribute twice or missing, a question count that
// does not match, any error) it declines: the reader returns false and leaves loadBuffer as
// it was, for the libxml2 reader to read the whole file as before. On success loadBuffer
// holds what that reader would give.

// Reads from the file's current position to its end, in blocks, so the file never stays
// whole in memory beside the catalogue. A read error declines too (the libxml2 reader's
// read reports it).
bool FastRead(QFile& file, Sections& loadBuffer);

// The same on bytes in memory.
bool FastRead(std::string_view bytes, Sections& loadBuffer);

} // namespace memoral::questionfile
