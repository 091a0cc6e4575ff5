// The two geometric tests every collision of the game rests on.
#include "world/collision.h"

#include <cmath>

#include "services/input_flags.h"

namespace world {

uint8_t GetCollisionSide(double aLeft, double aRight, double aTop, double aBottom, double bLeft,
                         double bRight, double bTop, double bBottom, double hSpeed, double vSpeed) {
    // One tick of movement either way is the tolerance; the sign of the speed does not matter.
    const double dy = std::fabs(vSpeed) / shell::SpeedDivisor;
    const double dx = std::fabs(hSpeed) / shell::SpeedDivisor;
    // Every test runs and a later match wins: right face, left face, top, bottom.
    uint8_t side = 0;
    if (bBottom - dy <= aTop && aTop <= bBottom) side = 4;
    if (bTop <= aBottom && aBottom <= bTop + dy) side = 3;
    if (bLeft <= aRight && aRight <= bLeft + dx) side = 1;
    if (bRight - dx <= aLeft && aLeft <= bRight) side = 2;
    return side;
}

} // namespace world
