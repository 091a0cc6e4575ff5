// The game's one pseudo-random generator.
#include "services/random.h"

#include <random>

namespace shell {

namespace {

// The Mersenne Twister's output is fixed by the C++ standard for every library;
// the distributions of <random> are not, so Random maps the output itself.
struct TRandomState {
    std::mt19937 Generator{StartSeed};
};

TRandomState State;

} // namespace

void Randomize(uint32_t seed) { State.Generator.seed(seed); }

// A rejection draw: the lowest 2^32 mod n outputs would make the low results more likely
// than the others, so they are drawn again; every other output maps by its remainder.
int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    const uint32_t range = static_cast<uint32_t>(n);
    const uint32_t rejectBelow = (0u - range) % range; // 2^32 mod range
    uint32_t drawn = 0;
    do {
        drawn = static_cast<uint32_t>(State.Generator());
    } while (drawn < rejectBelow);
    return static_cast<int32_t>(drawn % range);
}

void ResetRandomGlobals() { State = TRandomState{}; }

} // namespace shell
