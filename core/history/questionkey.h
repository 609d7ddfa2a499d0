#pragma once

#include "core/bank/questionbank.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace memoral {

// What the history knows a question by: its stored question and answer texts. The hash is
// the first eight bytes of SHA-256 over the question's length (8 bytes, little-endian), the
// question and the answer, read as a little-endian signed integer; it only finds the
// question, the texts decide.
int64_t QuestionHash(std::string_view question, std::string_view answer);

// A section's path as the history keeps it: the names from the root's child down to the
// section, joined by " / " (Windows-1251); the root itself is its own name.
std::string SectionPath(const Sections& sections, int32_t section);

} // namespace memoral
