#pragma once
#include <cstdint>

namespace shell {

// The game's one pseudo-random generator.
void Randomize(uint32_t seed);
// A uniform integer from 0 to n-1; 0 when n is 0 or less.
int32_t Random(int32_t n);

} // namespace shell
