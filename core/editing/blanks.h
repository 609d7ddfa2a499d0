#pragma once

#include <string>
#include <string_view>

namespace memoral {

// The text without leading and trailing blanks: characters of code 32 and below, as the
// input boxes, the search field and the editor trim them.
std::string TrimBlanks(std::string_view text);
// The same, as a view into text.
std::string_view TrimmedBlanks(std::string_view text);

} // namespace memoral
