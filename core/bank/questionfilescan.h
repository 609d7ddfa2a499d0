#pragma once

// A look at a question file's tags before libxml2 parses it. Not for other users.

#include <QByteArray>

namespace memoral::questionfile {

// The most attributes (namespace declarations among them) an element of a question file
// carries: the four of a section or a question, and the four XML itself defines (xml:space,
// xml:lang, xml:id, xml:base). libxml2 compares each attribute of an element with all those
// before it, so an element with millions of them would take minutes; one with more than
// this is refused before.
constexpr int MaxAttributes = 8;

// The line of the first element in data with more than MaxAttributes attributes, or 0
// when there is none. One pass, linear in the size: comments, CDATA sections, processing
// instructions and the document type declaration are passed over as XML has them, so a
// well-formed file is judged exactly. The file's characters are read as the first bytes
// tell (UTF-16 and UCS-4 by their mark or the "<?" they start with, any other encoding as
// bytes, in which the characters of the markup are ASCII); a file in EBCDIC or another
// byte order of UCS-4 is not looked at (0), and the reader counts its attributes as
// libxml2 hands them over.
int LineOfCrowdedElement(const QByteArray& data);

} // namespace memoral::questionfile
