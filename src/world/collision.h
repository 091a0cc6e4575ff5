// The two geometric tests every collision of the game rests on.
#pragma once
#include <cstdint>

namespace world {

// Closed test: boxes whose edges only touch overlap.
// Inline: the collision scans call it for every pair of a bullet or monster and a wall.
inline bool RectsOverlap(double x1, double y1, double w1, double h1, double x2, double y2,
                         double w2, double h2) {
    return x1 <= x2 + w2 && x2 <= x1 + w1 && y1 <= y2 + h2 && y2 <= y1 + h1;
}

// The face of an obstacle that a moving box touches.
enum TCollisionSide : uint8_t { csNone = 0, csLeft = 1, csRight = 2, csTop = 3, csBottom = 4 };

// Which face of obstacle B the moving box A touches, with one tick of movement as tolerance.
// Speeds are A's, per second.
TCollisionSide GetCollisionSide(double aLeft, double aRight, double aTop, double aBottom,
                                double bLeft, double bRight, double bTop, double bBottom,
                                double hSpeed, double vSpeed);

} // namespace world
