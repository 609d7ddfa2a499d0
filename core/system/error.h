#pragma once

#include <stdexcept>
#include <string>

namespace memoral {

// The one error type that stops a command. The message is UTF-8 and is shown as it
// stands in the error box (caption: the application title), caught in one place.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace memoral
