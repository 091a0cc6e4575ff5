/*
 * Draws integers from one shared Mersenne Twister, seeded 0 until Randomize reseeds it.
 */
#include "shell/random.h"

#include <random>

namespace shell {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(0);
    return generator;
}
} // namespace

void Randomize(uint32_t seed) { Generator().seed(seed); }

int32_t Random(int32_t n) {
    // The distribution below requires n - 1 to be at least 0.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, n - 1)(Generator());
}

} // namespace shell
