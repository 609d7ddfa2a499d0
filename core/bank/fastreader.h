#pragma once

// The fast path of the question file reader; not for other users.

#include "core/bank/questionbank.h"

#include <cstddef>
#include <functional>
#include <string_view>

class QFile;

namespace memoral::questionfile {

// Reads exactly what SaveBank writes, straight from the Windows-1251 bytes: the declaration,
// the root, every section and question with their attributes in the writer's order and
// form, the writer's entities and character references, not a byte more or less. Anything
// else (a comment, a DOCTYPE, CDATA, a byte-order mark, another encoding, spaces, other
// attributes or another order, a question count that does not match, any error) declines:
// the reader returns false and leaves loadBuffer as it was, for the libxml2 reader to read
// the whole file as before. On success loadBuffer holds what that reader would give.

// Reads from the file's current position to its end, in blocks, so the file never stays
// whole in memory beside the catalogue. A read error declines too (the libxml2 reader's
// read reports it).
bool ReadOwnFile(QFile& file, Sections& loadBuffer);

// The same on bytes in memory.
bool ReadOwnBytes(std::string_view bytes, Sections& loadBuffer);

} // namespace memoral::questionfile
