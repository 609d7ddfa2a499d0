/*
 * Wraps the caller's generator by reference in a bounded draw, so the generator must outlive the
 * returned function.
 */
#include "core/quiz/chance.h"

namespace memoral {

Chance ChanceFrom(std::mt19937& generator)
{
    return [&generator](int32_t n) -> int32_t {
        if (n <= 0)
            return 0;
        return std::uniform_int_distribution<int32_t>(0, n - 1)(generator);
    };
}

} // namespace memoral
