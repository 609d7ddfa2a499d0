#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace memoral {

// Texts inside the program are std::string of Windows-1251 bytes; this is the one place
// where they meet Unicode. Every byte 0..255 has a Unicode partner (0x98, unassigned in
// Windows-1251, maps to U+0098), so bytes -> Unicode -> bytes is lossless. Unicode
// characters without a Windows-1251 byte become '?'.

char32_t Cp1251ToUnicode(unsigned char byte);
// Returns -1 when the character has no Windows-1251 byte.
int UnicodeToCp1251(char32_t ch);

QString FromCp1251(std::string_view text);
std::string ToCp1251(const QString& text);
// nullopt when a character of the text has no Windows-1251 byte.
std::optional<std::string> ToCp1251Exactly(const QString& text);

std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view utf8);

} // namespace memoral
