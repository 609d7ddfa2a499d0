#pragma once

// Other writers' spellings of a question file: the same catalogue with the choices that
// carry no meaning in XML made otherwise than SaveBank makes them. For the fast reader's
// tests, its fuzz target and the start-up benchmarks; depends on the logic only.

#include "core/bank/questionbank.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace memoral::test {

// The program's own bytes of a file (as SaveBank writes them) with each element on a line
// of its own: lineEnd after the declaration and after every tag, and before each tag indent
// once for every element it is in.
std::string Relined(std::string_view ownBytes, std::string_view lineEnd, std::string_view indent);

// A spelling of sections drawn from seed, each choice on its own: white space between the
// declaration, the elements and after the root, and inside tags where XML allows it; the
// quote character of every value; the order of every element's attributes; every byte of a
// text raw, as a decimal or hexadecimal reference (with or without leading zeros) or as a
// predefined entity where one stands for it; integers with leading zeros or a plus sign;
// "Ena" as True or False in any letter case or a number; the declaration's quotes,
// spacing, letter case of the encoding and standalone; empty elements as an empty-element
// tag or as a start tag and an end tag. The same seed gives the same bytes.
std::string SpelledAtRandom(const Sections& sections, uint32_t seed);

} // namespace memoral::test
