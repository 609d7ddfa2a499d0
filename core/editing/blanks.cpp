/*
 * Strips leading and trailing blanks by moving two ends inwards over a view; TrimBlanks copies the
 * result, while TrimmedBlanks still points into the caller's text.
 */
#include "core/editing/blanks.h"

namespace memoral {

namespace {

bool IsBlank(char c)
{
    // Where char is signed, codes above 127 are negative and, without the cast, would count as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string TrimBlanks(std::string_view text)
{
    return std::string(TrimmedBlanks(text));
}

std::string_view TrimmedBlanks(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

} // namespace memoral
