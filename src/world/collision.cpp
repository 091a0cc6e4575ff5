// Which face of an obstacle a moving box meets.
#include "world/collision.h"

#include <cmath>

#include "services/input_flags.h"

namespace world {

TCollisionSide GetCollisionSide(double aLeft, double aRight, double aTop, double aBottom,
                                double bLeft, double bRight, double bTop, double bBottom,
                                double hSpeed, double vSpeed) {
    // One tick of movement either way is the tolerance; the sign of the speed does not matter.
    const double dy = std::fabs(vSpeed) / shell::SpeedDivisor;
    const double dx = std::fabs(hSpeed) / shell::SpeedDivisor;
    // Every test runs and a later match wins: right face, left face, top, bottom.
    TCollisionSide side = csNone;
    if (bBottom - dy <= aTop && aTop <= bBottom) side = csBottom;
    if (bTop <= aBottom && aBottom <= bTop + dy) side = csTop;
    if (bLeft <= aRight && aRight <= bLeft + dx) side = csLeft;
    if (bRight - dx <= aLeft && aLeft <= bRight) side = csRight;
    return side;
}

} // namespace world
