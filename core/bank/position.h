#pragma once

#include <cstdint>

namespace memoral {

// A question's place in the catalogue.
struct Position
{
    int32_t Section = 0;
    int32_t Question = 0;

    friend bool operator==(const Position&, const Position&) = default;
};

} // namespace memoral
