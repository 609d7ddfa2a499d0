#pragma once

#include <cstdint>
#include <random>

namespace memoral {

// The one pseudo-random generator of the program (user-interface thread only).
std::mt19937& RandomGenerator();
// Seeded once at start from the clock; tests seed it with a fixed value.
void SeedRandom(uint32_t seed);
void SeedRandomFromClock();
// A whole number in 0 .. range-1 (0 when range is not positive).
int32_t RandomBelow(int32_t range);

} // namespace memoral
