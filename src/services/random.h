// The game's one pseudo-random generator, the same draws from one seed on every machine.
#pragma once
#include <cstdint>

namespace shell {

// The seed the generator starts from and returns to on reset.
constexpr uint32_t StartSeed = 0;

void Randomize(uint32_t seed);
// A uniform integer from 0 to n-1; 0 when n is 0 or less.
int32_t Random(int32_t n);

void ResetRandomGlobals();

} // namespace shell
