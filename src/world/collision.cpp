// UNBUILT: placeholder bodies so the world links.
#include "world/collision.h"

namespace world {

bool RectsOverlap(double, double, double, double, double, double, double, double) { return false; }
uint8_t GetCollisionSide(double, double, double, double, double, double, double, double, double, double) {
    return 0;
}

} // namespace world
