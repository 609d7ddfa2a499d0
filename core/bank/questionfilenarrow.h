#pragma once

// The question file reader's texts: attribute values from libxml2 (UTF-8) narrowed to the
// program's Windows-1251 bytes. Not for other users.

#include <string>
#include <string_view>

namespace memoral::questionfile {

// An ampersand in an attribute value reaches the reader as these five characters, so
// that a tree builder can parse the value again; see questionfilereader.cpp.
constexpr std::string_view AmpersandReference = "&#38;";

// Sets out to the Windows-1251 form of an attribute value from libxml2: valid UTF-8 in
// which "&#38;" stands for "&".
void AssignReaderText(const unsigned char* p, const unsigned char* end, std::string& out);

} // namespace memoral::questionfile
