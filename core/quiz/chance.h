#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace memoral {

// Random(n) of the quiz: a whole number from 0 to n-1, and 0 when n is 0 or less. The quiz
// takes it as a parameter so that tests can script or seed every draw.
using Chance = std::function<int32_t(int32_t n)>;

// Uniform draws from the given generator (the program passes its one generator).
Chance ChanceFrom(std::mt19937& generator);

} // namespace memoral
