/*
 * Draws from one function-local mt19937, so both seeding calls restart the sequence that
 * RandomBelow reads.
 */
#include "core/system/random.h"

#include <chrono>

namespace memoral {

std::mt19937& RandomGenerator()
{
    static std::mt19937 generator;
    return generator;
}

void SeedRandom(uint32_t seed)
{
    RandomGenerator().seed(seed);
}

void SeedRandomFromClock()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Folds the high 32 bits into the low ones, which the cast keeps.
    SeedRandom(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

int32_t RandomBelow(int32_t range)
{
    if (range <= 0)
        return 0;
    return std::uniform_int_distribution<int32_t>(0, range - 1)(RandomGenerator());
}

} // namespace memoral
