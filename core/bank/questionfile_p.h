#pragma once

// Shared by the question file's entry points, reader and writer; not for other users.

#include "core/bank/questionbank.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

// How texts travel through the file
// ---------------------------------
// Texts are Windows-1251 bytes and the file is windows-1251, so most bytes are written as
// they are. XML 1.0 cannot carry most control characters at all (not even as character
// references), and attribute-value normalisation turns literal TAB, LF and CR into spaces.
// So, per byte of a text:
//   - TAB, LF, CR: the references &#9; &#10; &#13;, so every line break style comes back
//     intact;
//   - the other control bytes 0x00..0x1F: a reference to the private-use character
//     U+E000 + byte (&#57345; for 0x01); the reader maps U+E000..U+E01F back to 0x00..0x1F;
//   - 0x98, unassigned in Windows-1251: &#152; (U+0098), which the reader maps back; a raw
//     0x98 byte would be refused by most windows-1251 decoders;
//   - "&", "<", ">", '"': &amp; &lt; &gt; &quot;; every other byte as it is.
// On reading, the declared encoding is honoured (libxml2 converts to UTF-8) and characters
// without a Windows-1251 byte become '?'.
//
// The reader refuses any entity or attribute-list declaration: the program never writes a
// document type declaration, and refusing them rules out entity expansion bombs, external
// entities and attribute defaults multiplied over thousands of elements in one stroke.

namespace memoral::questionfile {

// The reader maps U+E000 + b back to the control byte b (0x00..0x1F).
constexpr char32_t ControlEscapeBase = 0xE000;

// Takes the file's bytes a block at a time; false stops the writing.
using BlockSink = std::function<bool(std::string_view block)>;

// Writes the whole file for sections, declaration and all, to sink in blocks; false when
// the sink refused one (nothing more is written then). In the background the sink is
// called on a thread of its own (one call at a time), while the next block is made.
bool Serialise(const Sections& sections, const BlockSink& sink, bool background);
// The same bytes in one string.
std::string Serialise(const Sections& sections);

// Parses the bytes of the file at path (named in messages) into loadBuffer; takes the
// bytes over so that they can be freed before the parse. Throws Error.
void Parse(QByteArray data, const QString& path, Sections& loadBuffer);

// A file name for a message: «/folder/name».
QString Quoted(const QString& path);
[[noreturn]] void Fail(const QString& message);

} // namespace memoral::questionfile
